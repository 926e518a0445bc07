/*
 * Checks HelpPage::load, which looks for HelpPage.html in a bundle folder and reports Loaded,
 * Missing or Unreadable, logging one console line for each failure, and the UTF-8 check it relies
 * on. Each fixture test gets a fresh folder named after the test, under TARVOLEN_DATA_DIR when
 * that is set and non-empty, otherwise under the system temporary folder. A parameterised table of
 * byte sequences pins down isValidUtf8 case by case.
 */
#include "app/HelpPage.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class HelpPageLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            (base && *base ? fs::path(base) : fs::temp_directory_path()) / (std::string("HelpPage.") + info->name());
        // Removing and recreating the folder keeps files from an earlier run of the same test from
        // changing its outcome.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode writes the bytes exactly, so invalid UTF-8 reaches the file unchanged.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    fs::path folder;
    platform::ConsoleCapture console;
};

TEST_F(HelpPageLoad, APresentUtf8PageIsLoadedWhole)
{
    const std::string html = "<html><body><h1>Hilfe \xC3\xBC\xE2\x82\xAC \xF0\x9F\x92\xB3</h1></body></html>";
    write("HelpPage.html", html);
    const HelpPage page = HelpPage::load(platform::Bundle(folder));
    EXPECT_EQ(page.outcome(), HelpPage::Outcome::Loaded);
    EXPECT_EQ(page.html(), html);
    EXPECT_EQ(page.path(), folder / "HelpPage.html");
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(HelpPageLoad, AMissingPageWritesFileReadingError)
{
    // Only the exact name HelpPage.html counts; a file with another extension still leaves the
    // outcome Missing with empty html.
    write("HelpPage.htm", "<p>wrong type</p>");
    const HelpPage page = HelpPage::load(platform::Bundle(folder));
    EXPECT_EQ(page.outcome(), HelpPage::Outcome::Missing);
    EXPECT_TRUE(page.html().empty());
    EXPECT_EQ(console.lines(), std::vector<std::string>{"File reading error"});
}

TEST_F(HelpPageLoad, APageThatIsNotUtf8WritesFileHtmlErrorAndKeepsItsLocation)
{
    write("HelpPage.html", "<p>Caf\xE9 cr\xE8me</p>"); // Latin-1
    const HelpPage page = HelpPage::load(platform::Bundle(folder));
    // Unreadable empties html but keeps the path, so a caller can still tell which file failed.
    EXPECT_EQ(page.outcome(), HelpPage::Outcome::Unreadable);
    EXPECT_TRUE(page.html().empty());
    EXPECT_EQ(page.path(), folder / "HelpPage.html");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"File HTML error"});
}

TEST_F(HelpPageLoad, TheShippedPageIsUtf8AndTellsWhereTheDataIs)
{
    // Reads from the main bundle, so this test depends on the installed resources; each needle is
    // text the shipped page must contain.
    const HelpPage page = HelpPage::load(platform::Bundle::main());
    ASSERT_EQ(page.outcome(), HelpPage::Outcome::Loaded);
    for (const char* needle : {"<title>Tarvolen Help</title>", "XDG_DATA_HOME/tarvolen", "TARVOLEN_DATA_DIR",
                               "Clear History", "Loading...", "Luhn", "24 hours", "49 units", "72 currencies"})
        EXPECT_NE(page.html().find(needle), std::string::npos) << needle;
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, FollowsTheUnicodeDefinition)
{
    EXPECT_EQ(HelpPage::isValidUtf8(GetParam().bytes), GetParam().valid);
}

// Valid cases include an empty string, a byte-order mark and an embedded NUL; invalid ones cover
// stray continuation bytes, overlong forms, surrogates, values above the highest code point, a
// 0xF5 lead byte, truncated ends, bad continuation bytes and Latin-1 text. Each case's name also
// names its test.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    ::testing::Values(Utf8Case{"empty", "", true}, Utf8Case{"ascii", "plain <b>text</b>", true},
                      Utf8Case{"two_bytes", "\xC3\xA9", true}, Utf8Case{"three_bytes", "\xE2\x82\xAC", true},
                      Utf8Case{"four_bytes", "\xF0\x9F\x92\xB3", true}, Utf8Case{"highest", "\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"bom", "\xEF\xBB\xBFtext", true}, Utf8Case{"nul_inside", std::string("a\0b", 3), true},
                      Utf8Case{"lone_continuation", "\x80", false}, Utf8Case{"overlong_slash", "\xC0\xAF", false},
                      Utf8Case{"overlong_three", "\xE0\x80\xAF", false}, Utf8Case{"surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"above_max", "\xF4\x90\x80\x80", false}, Utf8Case{"f5_lead", "\xF5\x80\x80\x80", false},
                      Utf8Case{"truncated_end", "ok\xE2\x82", false}, Utf8Case{"bad_second", "\xE2\x28\xA1", false},
                      Utf8Case{"bad_last", "\xF0\x9F\x92\x28", false}, Utf8Case{"latin1", "caf\xE9", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
