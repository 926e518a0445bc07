/*
 * Checks which service addresses are accepted, how an accepted address is written back out, and
 * how configuration filters its host settings through the same check. isAllowed takes https to any
 * host but plain http only to a literal loopback address. parse gives an object with a normalised
 * host, path and string form that can append paths. Configuration applies the check to the file
 * value and to any environment override; when an override is refused, it keeps the file value and
 * logs a line naming the variable.
 */
#include "platform/core/ServiceUrl.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

struct UrlCase {
    const char* name;
    const char* url;
    bool allowed;
};

class ServiceUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ServiceUrlTest, HttpsAnywherePlainHttpOnlyToALiteralLoopbackAddress)
{
    EXPECT_EQ(platform::ServiceUrl::isAllowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

// Loopback means a literal address: a 127 address in four plain decimal parts, or the IPv6
// loopback in short or long form. Names, short, hex and zero-padded forms, mapped addresses and
// text joined to the host are refused. So are user info, spaces, queries, fragments, percent signs
// in the host, non-ASCII bytes, an empty port, ports 0 and 65536, and malformed escapes.
INSTANTIATE_TEST_SUITE_P(
    Urls, ServiceUrlTest,
    ::testing::Values(
        UrlCase{"Https", "https://lookup.example", true},
        UrlCase{"HttpsUpperCase", "HTTPS://Lookup.Example/path", true},
        UrlCase{"HttpsWithPort", "https://lookup.example:8443/v6/", true},
        UrlCase{"LoopbackV4", "http://127.0.0.1:8080", true}, UrlCase{"LoopbackV4Range", "http://127.8.9.10/x", true},
        UrlCase{"LoopbackV6", "http://[::1]:9000", true}, UrlCase{"LoopbackV6Long", "http://[0:0:0:0:0:0:0:1]/", true},
        UrlCase{"PlainHttpElsewhere", "http://lookup.example", false},
        UrlCase{"LocalhostIsAName", "http://localhost/x", false},
        UrlCase{"LoopbackLookAlikeName", "http://127.0.0.1.evil.example", false},
        UrlCase{"OctalLookingPart", "http://127.0.081.0/", false},
        UrlCase{"LeadingZeroPart", "http://127.08.0.1/", false}, UrlCase{"ShortForm", "http://127.1/", false},
        UrlCase{"HexForm", "http://0x7f.0.0.1/", false}, UrlCase{"TextAfterV6Literal", "http://[::1]evil.com/", false},
        UrlCase{"OtherV6", "http://[::2]/", false}, UrlCase{"MappedV4", "http://[::ffff:127.0.0.1]/", false},
        UrlCase{"UserInfoBeforeEvilHost", "http://localhost@evil.example", false},
        UrlCase{"UserInfoBeforeLoopback", "http://evil.example@127.0.0.1", false},
        UrlCase{"UserInfoOnHttps", "https://user:pw@lookup.example", false},
        UrlCase{"Backslash", "http://127.0.0.1\\@evil.example/", false},
        UrlCase{"Space", "https://lookup.example/a b", false}, UrlCase{"Query", "https://lookup.example/?a=1", false},
        UrlCase{"Fragment", "https://lookup.example/#x", false},
        UrlCase{"PercentInHost", "https://lookup%2eexample/", false},
        UrlCase{"NonAscii", "https://l\xC3\xB6okup.example/", false}, UrlCase{"OtherScheme", "ftp://127.0.0.1", false},
        UrlCase{"NoHost", "https://", false}, UrlCase{"EmptyPort", "http://127.0.0.1:/", false},
        UrlCase{"PortZero", "http://127.0.0.1:0/", false}, UrlCase{"PortTooLarge", "http://127.0.0.1:65536/", false},
        UrlCase{"BadEscapeInPath", "https://lookup.example/%zz", false}, UrlCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceUrlTest, WritesTheAddressInOneFormAndAppendsPaths)
{
    // Parsing lowercases the scheme and host and writes the IPv6 loopback in its short form, so
    // the long spelling prints as [::1].
    auto v6 = platform::ServiceUrl::parse("HTTP://[0:0:0:0:0:0:0:1]:8080");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host(), "::1");
    EXPECT_EQ(v6->toString(), "http://[::1]:8080");
    EXPECT_EQ(v6->appendingPath("/bin-lookup").toString(), "http://[::1]:8080/bin-lookup");

    auto https = platform::ServiceUrl::parse("https://Lookup.Example/api/");
    ASSERT_TRUE(https);
    EXPECT_FALSE(https->isLoopback());
    // The base path and the appended path join with exactly one slash whether or not either has
    // one: /api/ plus /bin-lookup gives /api/bin-lookup.
    EXPECT_EQ(https->appendingPath("/bin-lookup").toString(), "https://lookup.example/api/bin-lookup");
    EXPECT_EQ(https->appendingPath("bin-lookup").path(), "/api/bin-lookup");
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Keeps the earlier value so the destructor can restore it, or removes the variable if there
    // was none.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ServiceUrlTest, ConfigurationTakesOnlyServiceAddressesAndSaysWhichItRefused)
{
    const auto file = platform::userDataFolder() / "ServiceUrlConfiguration.json";
    std::ofstream(file) << R"({"lookupHost":"https://lookup.example","ratesHost":"http://rates.example"})";
    const auto config = platform::Configuration::fromFile(file.string());
    // Made after the configuration is built, so it counts only messages from the lookups below.
    platform::ConsoleCapture console;

    EXPECT_EQ(config.lookupHost(), "https://lookup.example");
    {
        ScopedEnv env("TARVOLEN_LOOKUPHOST", "http://127.0.0.1:8080");
        EXPECT_EQ(config.lookupHost(), "http://127.0.0.1:8080");
    }
    EXPECT_TRUE(console.lines().empty());
    {
        // The override is checked each time it is read. This one has a zero-padded part, so it is
        // refused, the file value stays, and one console line names the variable.
        ScopedEnv env("TARVOLEN_LOOKUPHOST", "http://127.0.081.0/");
        EXPECT_EQ(config.lookupHost(), "https://lookup.example") << "a refused override leaves the default";
    }
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("TARVOLEN_LOOKUPHOST"), std::string::npos);
    EXPECT_EQ(config.ratesHost(), "") << "a default that is no service address is not used either";
}

} // namespace
