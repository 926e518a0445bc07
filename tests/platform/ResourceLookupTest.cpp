/*
 * Tests resource lookup in a bundle folder, how the user data folder is chosen from the
 * environment, and how configuration is read from a JSON file. The fixture rebuilds a small bundle
 * under the user data folder before each test. It also writes one file just outside that bundle,
 * so a lookup that strayed out of the root would find something real.
 */
#include "platform/core/Bundle.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name pointer is kept as given, so it
    // must outlive the object.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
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

class ResourceLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::userDataFolder() / "bundle";
        fs::remove_all(root);
        fs::create_directories(root / "Main");
        std::ofstream(root / "HelpPage.html") << "<html></html>";
        std::ofstream(root / "Main" / "Main.json") << "{}";
        // Written beside the root: "../outside" with type "dat" names this file, so a lookup that
        // could leave the bundle would find it.
        std::ofstream(root.parent_path() / "outside.dat") << "secret";
    }
    fs::path root;
};

TEST_F(ResourceLookupTest, FindsResourcesByNameAndType)
{
    platform::Bundle bundle(root);
    EXPECT_EQ(bundle.pathForResource("HelpPage", "html"), root / "HelpPage.html");
    EXPECT_EQ(bundle.pathForResource("HelpPage", "htm"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("Missing", "html"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("Main", ""), std::nullopt) << "a folder is not a resource file";
}

TEST_F(ResourceLookupTest, ANameNeverLeavesTheBundle)
{
    platform::Bundle bundle(root);
    // For ".." alone the type is empty, so the query names the parent folder itself. Every other
    // name, the empty one included, is asked with type "dat".
    for (const char* name : {"../outside", "Main/Main", "..", "/etc/passwd", ""})
        EXPECT_EQ(bundle.pathForResource(name, name[0] == '.' && name[1] == '.' && !name[2] ? "" : "dat"), std::nullopt)
            << name;
    EXPECT_EQ(bundle.pathForResource("Main", "/Main.json"), std::nullopt);
}

// Each block removes the variables that come first. The order is: the data-dir variable, then
// XDG_DATA_HOME with the program folder added, then HOME/.local/share.
TEST(DataFolderTest, EnvironmentRedirectsAndXdgIsTheDefault)
{
    const fs::path base = fs::temp_directory_path() / "tarvolen-datafolder-test";
    fs::remove_all(base);
    {
        ScopedEnv data("TARVOLEN_DATA_DIR", (base / "redirected").c_str());
        EXPECT_EQ(platform::userDataFolder(), base / "redirected");
        EXPECT_TRUE(fs::is_directory(base / "redirected")) << "the folder is made when missing";
    }
    {
        ScopedEnv data("TARVOLEN_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        EXPECT_EQ(platform::userDataFolder(), base / "xdg" / "tarvolen");
    }
    {
        ScopedEnv data("TARVOLEN_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (base / "home").c_str());
        EXPECT_EQ(platform::userDataFolder(), base / "home" / ".local" / "share" / "tarvolen");
    }
    fs::remove_all(base);
}

TEST(ConfigurationTest, DefaultsFromTheFileAndOverridesFromTheEnvironment)
{
    const fs::path file = platform::userDataFolder() / "Configuration.json";
    std::ofstream(file) << R"({"lookupHost":"https://lookup.example","ratesKey":"abc","number":5})";
    const auto config = platform::Configuration::fromFile(file.string());
    EXPECT_EQ(config.lookupHost(), "https://lookup.example");
    EXPECT_EQ(config.value("number"), "") << "only texts are settings";
    {
        // The override is read on each call, so it reaches a configuration built before it was set
        // and stops once it is restored.
        ScopedEnv env("TARVOLEN_LOOKUPHOST", "http://127.0.0.1:8080");
        EXPECT_EQ(config.lookupHost(), "http://127.0.0.1:8080");
    }
    EXPECT_EQ(config.lookupHost(), "https://lookup.example");

    std::ofstream(file) << "not json";
    // Made before the bad file is read, so it counts the one message that the parsing failure
    // writes.
    platform::ConsoleCapture console;
    EXPECT_EQ(platform::Configuration::fromFile(file.string()).ratesKey(), "");
    EXPECT_EQ(console.lines().size(), 1u);
}

} // namespace
