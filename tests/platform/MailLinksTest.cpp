/*
 * Tests two parts of mail support: building mailto URLs from a MailMessage, and deciding whether
 * the desktop has an application for a MIME type. The mailto cases form a parameterized table in
 * which each row names its test and pairs a message (recipients, subject, body) with the exact URL
 * expected. The association tests build a fake desktop of user and system configuration and data
 * folders under a per-test directory. They write mimeapps lists, caches and desktop entries into
 * it, then ask a freshly constructed MimeAssociations whether a mailto handler exists.
 */
#include "platform/core/MailMessage.h"
#include "platform/core/MimeAssociations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// --- mailto: links ---------------------------------------------------------

struct MailtoCase {
    const char* name;
    platform::MailMessage message;
    std::string url;
};

class MailtoLinks : public ::testing::TestWithParam<MailtoCase> {};

TEST_P(MailtoLinks, EncodeEveryFieldSoThatNoneCanEndEarly)
{
    // Exact string comparison, so the upper-case percent escapes and the subject-before-body order
    // are part of what is checked.
    EXPECT_EQ(GetParam().message.mailtoURL(), GetParam().url);
}

// Rows: an empty subject and body add no query; reserved characters in subject and body are
// percent-encoded, so the body's &cc=... stays inside the body instead of adding a cc field; every
// line-break form becomes CRLF (%0D%0A); multi-byte text is encoded byte by byte; recipients are
// joined with a comma; and in an address '?' and '=' are encoded while '@' is kept. The last
// argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Messages, MailtoLinks,
    ::testing::Values(
        MailtoCase{"address_only", {{"a@example.org"}, "", ""}, "mailto:a@example.org"},
        MailtoCase{"subject",
                   {{"a@example.org"}, "Feedback: Tarvolen", ""},
                   "mailto:a@example.org?subject=Feedback%3A%20Tarvolen"},
        MailtoCase{"body_only", {{"a@example.org"}, "", "Hi"}, "mailto:a@example.org?body=Hi"},
        MailtoCase{"separators_in_fields",
                   {{"a@example.org"}, "a&b=c?d#e+f%", "x&cc=evil@example.org"},
                   "mailto:a@example.org?subject=a%26b%3Dc%3Fd%23e%2Bf%25&body=x%26cc%3Devil%40example.org"},
        MailtoCase{"line_breaks_become_crlf",
                   {{"a@example.org"}, "", "one\ntwo\r\nthree\rfour"},
                   "mailto:a@example.org?body=one%0D%0Atwo%0D%0Athree%0D%0Afour"},
        MailtoCase{"utf8_text",
                   {{"a@example.org"},
                    "Gr\xC3\xBC\xC3\x9F"
                    "e \xE2\x82\xAC",
                    ""},
                   "mailto:a@example.org?subject=Gr%C3%BC%C3%9Fe%20%E2%82%AC"},
        MailtoCase{
            "two_recipients", {{"a@example.org", "b@example.org"}, "", ""}, "mailto:a@example.org,b@example.org"},
        MailtoCase{"address_with_query_characters",
                   {{"a?subject=x@example.org"}, "", ""},
                   "mailto:a%3Fsubject%3Dx@example.org"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- desktop associations --------------------------------------------------

// A desktop laid out in a temporary folder: user and system configuration and data.
class MimeAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An environment variable can choose the base directory; if it is unset or empty, the
        // system temporary directory is used.
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder named after it, so tests never see each other's files.
        root = (base && *base ? fs::path(base) : fs::temp_directory_path()) / "MimeAssociations" / info->name();
        // Removes whatever an earlier run left behind before the folders are recreated.
        fs::remove_all(root);
        // Index 0 is the user's folder and index 1 the system's; the accessors below depend on
        // this order.
        folders.configDirs = {root / "config-home", root / "etc-xdg"};
        folders.dataDirs = {root / "data-home", root / "usr-share"};
        for (const auto& dir : folders.configDirs)
            fs::create_directories(dir);
        for (const auto& dir : folders.dataDirs)
            fs::create_directories(dir / "applications");
    }

    void write(const fs::path& path, const std::string& text) const
    {
        // Creating the parent first lets callers write into folders that do not exist yet, such as
        // a subfolder of applications.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void install(const fs::path& dataDir, const std::string& file, bool hidden = false) const
    {
        // Writes a minimal application entry that declares the mailto scheme handler, and adds
        // Hidden=true when asked.
        write(dataDir / "applications" / file, std::string("[Desktop Entry]\nType=Application\nName=Mail\nExec=mail "
                                                           "%u\nMimeType=x-scheme-handler/mailto;\n") +
                                                   (hidden ? "Hidden=true\n" : ""));
    }
    bool hasMailHandler() const
    {
        // A new MimeAssociations is built for every query, so tests can change files between two
        // calls and see the change.
        return platform::MimeAssociations(folders).hasApplicationFor("x-scheme-handler/mailto");
    }

    const fs::path& userConfig() const { return folders.configDirs[0]; }
    const fs::path& userData() const { return folders.dataDirs[0]; }
    const fs::path& systemData() const { return folders.dataDirs[1]; }

    fs::path root;
    platform::MimeAssociations::Folders folders;
};

TEST_F(MimeAssociationsTest, NoAssociationAtAllMeansNoHandler)
{
    install(systemData(), "mail.desktop");
    EXPECT_FALSE(hasMailHandler()) << "an installed application that nothing associates does not count";
}

TEST_F(MimeAssociationsTest, TheUsersDefaultCountsWhenItsApplicationIsInstalled)
{
    write(userConfig() / "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n");
    EXPECT_FALSE(hasMailHandler()) << "named but not installed";
    // Installing the named entry afterwards makes the same default count.
    install(systemData(), "mail.desktop");
    EXPECT_TRUE(hasMailHandler());
}

TEST_F(MimeAssociationsTest, TheSystemsCacheOfAssociationsCounts)
{
    install(systemData(), "thunderbird.desktop");
    write(systemData() / "applications" / "mimeinfo.cache",
          "[MIME Cache]\ntext/html=browser.desktop;\nx-scheme-handler/mailto=thunderbird.desktop;\n");
    EXPECT_TRUE(hasMailHandler());
    // Only types listed in the cache count, and news has no entry there.
    EXPECT_FALSE(platform::MimeAssociations(folders).hasApplicationFor("x-scheme-handler/news"));
}

TEST_F(MimeAssociationsTest, AnAssociationTheUserRemovedDoesNotCount)
{
    install(systemData(), "thunderbird.desktop");
    write(systemData() / "applications" / "mimeinfo.cache",
          "[MIME Cache]\nx-scheme-handler/mailto=thunderbird.desktop;\n");
    // The user's removed association overrides the system cache's entry for the same application.
    write(userConfig() / "mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=thunderbird.desktop;\n");
    EXPECT_FALSE(hasMailHandler());
}

TEST_F(MimeAssociationsTest, AHiddenApplicationDoesNotCountAndTheUsersCopyHidesTheSystems)
{
    install(systemData(), "mail.desktop");
    // The user's copy has the same id and is hidden, so it shadows the system's visible copy and
    // no handler remains.
    install(userData(), "mail.desktop", true);
    write(userConfig() / "mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=mail.desktop;\n");
    EXPECT_FALSE(hasMailHandler());
}

TEST_F(MimeAssociationsTest, DesktopSpecificListsAndApplicationsInSubfoldersCount)
{
    // With a desktop name set, the desktop-prefixed list in the user's configuration is read as
    // well.
    folders.desktops = {"gnome"};
    // An entry in a subfolder gets an id with a dash in place of the slash: org/mail.desktop
    // becomes org-mail.desktop, the id the list below names.
    install(systemData(), "org/mail.desktop");
    write(userConfig() / "gnome-mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=org-mail.desktop\n");
    EXPECT_TRUE(hasMailHandler());
}

TEST_F(MimeAssociationsTest, IdsThatLeaveTheApplicationsFolderAreRefused)
{
    write(root / "outside.desktop", "[Desktop Entry]\nType=Application\n");
    // The id climbs out of the applications folder to a file that really exists at the test root;
    // it still must not be found.
    write(userConfig() / "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=../../outside.desktop\n");
    EXPECT_FALSE(hasMailHandler());
}

} // namespace
