// Runs the application and its card screen with a known lookup service key
// (in a key file made by the build's own tool) and a known rates key (in the
// environment), then searches everything they left for either key: the
// console output, every file of the data folder, and the logs of this test
// and of earlier ctest runs. A key may show in clear, in Base64 at any
// alignment, or in hex.
#include "app/Encryption.h"
#include "tests/robustness/AppProcess.h"
#include "tests/robustness/RobustnessFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using robustness::AppProcess;
using robustness::RobustnessFolders;
using Bytes = RobustnessFolders::Bytes;
using namespace std::chrono_literals;

const std::string kServiceKey = "svc7Qm2ZpL9xW4tKc8Rj3HdN6bVf1Ys5";
const std::string kRatesKey = "rts4Hk8PzX2mQw7Lc9Tn5Bv3Jd6Fg1Sa";

std::string base64(const std::string& bytes, bool url)
{
    const char* alphabet = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                               : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(alphabet[(group >> shift) & 63]);
    }
    return text;
}

std::string hex(const std::string& bytes, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (const unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

struct Form {
    std::string name;
    std::string text;
};

// The key as it would show in a text: in clear, in hex, and in Base64 (both
// alphabets) at each of the three alignments it can have inside a longer
// encoded stream, cut to the whole groups that depend on the key alone.
std::vector<Form> formsOf(const std::string& label, const std::string& key)
{
    std::vector<Form> forms{
        {label + " in clear", key}, {label + " in hex", hex(key, false)}, {label + " in HEX", hex(key, true)}};
    for (std::size_t skip = 0; skip < 3; ++skip) {
        const std::string aligned = key.substr(skip, (key.size() - skip) / 3 * 3);
        forms.push_back({label + " in Base64 (alignment " + std::to_string(skip) + ")", base64(aligned, false)});
        forms.push_back({label + " in Base64url (alignment " + std::to_string(skip) + ")", base64(aligned, true)});
    }
    return forms;
}

// The forms of either key found in the bytes, by name.
std::vector<std::string> secretsIn(const Bytes& bytes)
{
    std::vector<std::string> found;
    for (const auto& key : {std::pair{"the service key", kServiceKey}, std::pair{"the rates key", kRatesKey}})
        for (const Form& form : formsOf(key.first, key.second))
            if (std::search(bytes.begin(), bytes.end(), form.text.begin(), form.text.end()) != bytes.end())
                found.push_back(form.name);
    return found;
}

void expectNoSecret(const std::filesystem::path& where, const Bytes& bytes)
{
    for (const auto& name : secretsIn(bytes))
        ADD_FAILURE() << name << " is in " << where;
}

TEST(SecretsScan, NeitherKeyShowsInTheConsoleTheDataFolderOrTheLogs)
{
    RobustnessFolders folders("SecretsScan");
    const std::string make = std::string("TARVOLEN_LOOKUP_SERVICE_KEY='") + kServiceKey + "' '" +
                             TARVOLEN_MAKE_KEY_FILE + "' --output '" + folders.keyFile().string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The scan proves something only when the application has the key to leak.
    const auto plain = Encryption::decryptKeyFile(RobustnessFolders::read(folders.keyFile()));
    ASSERT_TRUE(plain.has_value());
    ASSERT_NE(std::string(plain->begin(), plain->end()).find(kServiceKey), std::string::npos);

    for (const auto& [program, log] : {std::pair<std::filesystem::path, std::string>{TARVOLEN_APP, "start.log"},
                                       {TARVOLEN_CARD_SCREEN_PROBE, "card-screen.log"}}) {
        AppProcess::Options options;
        options.program = program;
        options.dataFolder = folders.data();
        options.resourceFolder = folders.resources();
        options.consoleFile = folders.logs() / log;
        options.environment["TARVOLEN_RATESKEY"] = kRatesKey;
        AppProcess app(options);
        ASSERT_TRUE(app.started());
        if (log == "card-screen.log")
            EXPECT_TRUE(app.waitForConsole("card-screen-open", 20s)) << app.console();
        else
            EXPECT_TRUE(app.waitForFile(folders.data() / "events.log", 20s)) << app.console();
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(app.terminate().has_value());
    }
    EXPECT_NE(RobustnessFolders::read(folders.logs() / "card-screen.log").size(), 0u) << "the card screen said nothing";

    std::vector<std::filesystem::path> scanned;
    for (const auto& folder : {folders.data(), folders.logs()})
        for (const auto& [path, bytes] : RobustnessFolders::filesUnder(folder)) {
            expectNoSecret(path, bytes);
            scanned.push_back(path);
        }
    // The logs ctest kept of earlier runs of this build's tests.
    if (const char* logs = std::getenv("TARVOLEN_TEST_LOGS"); logs && std::filesystem::is_directory(logs))
        for (const auto& [path, bytes] : RobustnessFolders::filesUnder(logs)) {
            expectNoSecret(path, bytes);
            scanned.push_back(path);
        }
    EXPECT_GE(scanned.size(), 4u) << "the store, the events, and the two consoles at least";
}

// The search itself: each form is found where it is written.
TEST(SecretsScan, FindsEveryFormOfAKey)
{
    for (const Form& form : formsOf("the rates key", kRatesKey)) {
        const std::string text = "x{" + form.text + "}y";
        EXPECT_THAT(secretsIn(Bytes(text.begin(), text.end())), ::testing::Contains(form.name));
    }
    // Base64 of a longer text holding the key, at every alignment.
    for (const std::string prefix : {"", "a", "ab"}) {
        const std::string encoded = base64(prefix + kServiceKey + "tail..", false);
        const auto found = secretsIn(Bytes(encoded.begin(), encoded.end()));
        EXPECT_THAT(found, ::testing::Contains(::testing::StartsWith("the service key in Base64 "))) << prefix;
    }
    EXPECT_TRUE(secretsIn(Bytes(kServiceKey.begin(), kServiceKey.end() - 1)).empty()) << "a cut key is no key";
}

} // namespace
