/*
 * Tests the plist-backed UserDefaults store, each test against a fresh temporary folder. Values of
 * every kind survive a reopen as a binary plist, getters give nothing for a different kind, and
 * plist kinds without setters survive a rewrite. Unreadable files are moved aside to numbered
 * ".unreadable-N" names, and failed writes keep the value in memory and report on the console
 * until synchronize succeeds. ConsoleCapture collects console lines, so tests can assert exactly
 * what was reported. The last test forks writers and kills them mid-write to check that the file
 * always reads back whole.
 */
#include "platform/core/UserDefaults.h"
#include "platform/core/Console.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::UserDefaults;

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from parsing as a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream writes and closes at the end of the statement.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces XXXXXX in place and creates the folder, so it needs the string's
        // writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvolen-defaults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing if removal fails.
        std::filesystem::remove_all(m_folder, ec);
    }

    std::filesystem::path file() const { return m_folder / "UserDefaults.plist"; }
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Sorted, so results do not depend on directory iteration order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_folder;
    platform::ConsoleCapture m_console;
};

TEST_F(UserDefaultsTest, MissingFileGivesEmptyDefaultsQuietly)
{
    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.contains("lastDate"));
    EXPECT_TRUE(m_console.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing is written before a value is set";
}

TEST_F(UserDefaultsTest, EveryKindReadsBackAfterARestart)
{
    // Zero bytes inside and at the end check that data is stored by length, not as a C string.
    const UserDefaults::Data blob = {0, 1, 2, 0xFF, 0};
    {
        UserDefaults defaults(file());
        EXPECT_TRUE(defaults.setData("blob", blob));
        EXPECT_TRUE(defaults.setDouble("real", 1700006400.125));
        EXPECT_TRUE(defaults.setString("text", "Col\xC3\xB3n"));
        EXPECT_TRUE(defaults.setInteger("negative", -42));
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it reads back equal
        // only if it is stored as an integer.
        EXPECT_TRUE(defaults.setInteger("large", 9007199254740993));
        EXPECT_TRUE(defaults.setData("empty", {}));
    }
    // The first 8 bytes are the binary plist header.
    EXPECT_EQ(readFile(file()).substr(0, 8), "bplist00");

    const UserDefaults defaults(file());
    EXPECT_EQ(defaults.dataForKey("blob"), blob);
    EXPECT_EQ(defaults.realForKey("real"), 1700006400.125);
    EXPECT_EQ(defaults.stringForKey("text"), "Col\xC3\xB3n");
    EXPECT_EQ(defaults.integerForKey("negative"), -42);
    EXPECT_EQ(defaults.integerForKey("large"), 9007199254740993);
    EXPECT_EQ(defaults.dataForKey("empty"), UserDefaults::Data{});
    EXPECT_TRUE(m_console.lines().empty());
}

TEST_F(UserDefaultsTest, GettersGiveNothingForAnotherKind)
{
    UserDefaults defaults(file());
    defaults.setString("text", "1.5");
    defaults.setInteger("integer", 7);
    defaults.setDouble("real", 2.5);
    EXPECT_FALSE(defaults.dataForKey("text"));
    EXPECT_FALSE(defaults.realForKey("text"));
    EXPECT_FALSE(defaults.numberForKey("text"));
    EXPECT_FALSE(defaults.stringForKey("integer"));
    EXPECT_FALSE(defaults.realForKey("integer"));
    // numberForKey accepts both integer and real, so 7 comes back as 7.0, while the text "1.5" is
    // not parsed as a number.
    EXPECT_EQ(defaults.numberForKey("integer"), 7.0);
    EXPECT_FALSE(defaults.integerForKey("real"));
    EXPECT_EQ(defaults.numberForKey("real"), 2.5);
    EXPECT_FALSE(defaults.dataForKey("absent"));
}

TEST_F(UserDefaultsTest, SettingReplacesAndRemovingDeletesOnDisk)
{
    {
        UserDefaults defaults(file());
        defaults.setDouble("lastDate", 1.0);
        defaults.setString("lastDate", "now");
        defaults.setData("currencyExchange", {1});
        EXPECT_TRUE(defaults.removeObject("currencyExchange"));
        // Removing a key that was never set still reports success.
        EXPECT_TRUE(defaults.removeObject("neverSet"));
    }
    const UserDefaults defaults(file());
    // The later setString replaced the double under the same key.
    EXPECT_EQ(defaults.stringForKey("lastDate"), "now");
    EXPECT_FALSE(defaults.contains("currencyExchange"));
}

TEST_F(UserDefaultsTest, ValuesOfOtherKindsSurviveARewrite)
{
    // Writes an XML plist holding a boolean and an array, kinds with no setter here, to check that
    // a rewrite keeps them next to the new real value.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "flag", plist_new_bool(1));
    plist_dict_set_item(root, "list", plist_new_array());
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    writeFile(file(), std::string(xml, length));
    plist_to_xml_free(xml);
    plist_free(root);

    {
        UserDefaults defaults(file());
        EXPECT_TRUE(defaults.contains("flag"));
        defaults.setDouble("lastDate", 3.0);
    }
    const std::string bytes = readFile(file());
    plist_t reread = nullptr;
    // plist_from_memory reads binary and XML alike, so the check does not depend on which format
    // the rewrite used.
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &reread);
    ASSERT_TRUE(PLIST_IS_DICT(reread));
    EXPECT_TRUE(PLIST_IS_BOOLEAN(plist_dict_get_item(reread, "flag")));
    EXPECT_TRUE(PLIST_IS_ARRAY(plist_dict_get_item(reread, "list")));
    EXPECT_TRUE(PLIST_IS_REAL(plist_dict_get_item(reread, "lastDate")));
    plist_free(reread);
}

struct BrokenFile {
    const char* name;
    std::string bytes;
};

class UserDefaultsBrokenFile : public UserDefaultsTest, public testing::WithParamInterface<BrokenFile> {};

TEST_P(UserDefaultsBrokenFile, IsSetAsideAndTheDefaultsStartEmpty)
{
    writeFile(file(), GetParam().bytes);
    {
        UserDefaults defaults(file());
        EXPECT_FALSE(defaults.contains("lastDate"));
        // Exactly one console line, and it must mention that the file was set aside.
        ASSERT_EQ(m_console.lines().size(), 1u);
        EXPECT_NE(m_console.lines()[0].find("set aside"), std::string::npos) << m_console.lines()[0];
        EXPECT_FALSE(std::filesystem::exists(file()));
        // The first set-aside copy gets suffix -1 and holds the original bytes unchanged.
        EXPECT_EQ(readFile(file().string() + ".unreadable-1"), GetParam().bytes) << "nothing of it is lost";

        // After setting the file aside the store writes a fresh file, which reopens without any
        // report.
        EXPECT_TRUE(defaults.setDouble("lastDate", 5.0));
    }
    m_console.clear();
    const UserDefaults reread(file());
    EXPECT_EQ(reread.realForKey("lastDate"), 5.0);
    EXPECT_TRUE(m_console.lines().empty());
}

const std::string kTruncatedBinary = [] {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "lastDate", plist_new_real(1.0));
    plist_dict_set_item(root, "currencyExchange", plist_new_data("0123456789", 10));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // Keeps only the first half of a valid binary plist, so the header is right but the rest is
    // missing.
    std::string out(bytes, length / 2);
    plist_to_bin_free(bytes);
    plist_free(root);
    return out;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsBrokenFile,
    testing::Values(BrokenFile{"Empty", ""}, BrokenFile{"Text", "lastDate = 3"},
                    BrokenFile{"TruncatedBinary", kTruncatedBinary}, BrokenFile{"BinaryMagicOnly", "bplist00"},
                    BrokenFile{"XmlCutShort", "<?xml version=\"1.0\"?><plist><dict><key>lastDate</key>"},
                    BrokenFile{"ArrayAtTheTop",
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array></plist>"},
                    BrokenFile{"RandomBytes", std::string("\x00\xFF\x13\x37\x00\x01", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultsTest, EachBrokenFileIsKeptUnderItsOwnName)
{
    // Each open of an unreadable file takes the next free suffix, so the second one does not
    // overwrite the first.
    writeFile(file(), "first");
    {
        UserDefaults defaults(file());
    }
    writeFile(file(), "second");
    {
        UserDefaults defaults(file());
    }
    EXPECT_EQ(readFile(file().string() + ".unreadable-1"), "first");
    EXPECT_EQ(readFile(file().string() + ".unreadable-2"), "second");
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheValueAndSaysSo)
{
    // A regular file where the folder should be makes every write to the path below it fail.
    writeFile(m_folder / "notAFolder", "x");
    UserDefaults defaults(m_folder / "notAFolder" / "UserDefaults.plist");
    EXPECT_FALSE(defaults.setDouble("lastDate", 9.0));
    ASSERT_EQ(m_console.lines().size(), 1u);
    EXPECT_NE(m_console.lines()[0].find("not written"), std::string::npos) << m_console.lines()[0];
    // The value stays readable from memory although it was not written, and synchronize keeps
    // failing while the path is blocked.
    EXPECT_EQ(defaults.realForKey("lastDate"), 9.0);
    EXPECT_FALSE(defaults.synchronize());
}

TEST_F(UserDefaultsTest, SynchronizeWritesWhatAnEarlierWriteMissed)
{
    std::filesystem::create_directory(m_folder / "sub");
    UserDefaults defaults(m_folder / "sub" / "UserDefaults.plist");
    // The folder is removed after construction and recreated after the failed set, so only
    // synchronize can have written the value read back below.
    std::filesystem::remove_all(m_folder / "sub");
    EXPECT_FALSE(defaults.setDouble("lastDate", 9.0));
    std::filesystem::create_directory(m_folder / "sub");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(m_folder / "sub" / "UserDefaults.plist").realForKey("lastDate"), 9.0);
}

// A writer killed at any moment leaves a file that reads back whole: the
// previous version or the new one, never a mix and never a broken file.
TEST_F(UserDefaultsTest, KillDuringWritesLeavesOldOrNewFile)
{
    // A 256 KiB blob makes each write long enough for kills to land inside it.
    constexpr std::size_t kBlobSize = 256 * 1024;
    // A fixed seed repeats the same delays on every run.
    std::mt19937 random(20231115);
    // With a flush per write, about half of the kills land between creating
    // the temporary file and renaming it.
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int previousVersion = -1;
    for (int round = 0; round < 25; ++round) {
        // The pipe makes the parent wait until the child has finished one full round of both
        // writes before the random delay starts.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child silences its console and writes until killed, continuing from the version
            // stored in the file, so versions keep rising from round to round.
            platform::Console::setSink([](const std::string&) {});
            UserDefaults defaults(file());
            int version = defaults.integerForKey("version").value_or(0);
            for (bool first = true;; first = false) {
                ++version;
                // The fill byte is version % 251, which always fits in 0..250.
                defaults.setData("blob", UserDefaults::Data(kBlobSize, static_cast<std::uint8_t>(version % 251)));
                defaults.setInteger("version", version);
                if (first) {
                    // Tells the parent that this writer is under way.
                    [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // If the child dies before writing its byte, read returns 0 and the assertion fails.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        m_console.clear();
        const UserDefaults defaults(file());
        EXPECT_TRUE(m_console.lines().empty()) << "round " << round << ": " << m_console.lines().front();
        const auto blob = defaults.dataForKey("blob");
        const auto version = defaults.integerForKey("version");
        ASSERT_TRUE(blob && version) << "round " << round;
        ASSERT_EQ(blob->size(), kBlobSize) << "round " << round;
        // Every byte equals the first, so the blob is not a mix of two writes.
        EXPECT_EQ(std::count(blob->begin(), blob->end(), blob->front()), static_cast<long>(kBlobSize));
        // The blob is written before the version, so the file holds either
        // both of one round or the blob one step ahead.
        EXPECT_TRUE(blob->front() == *version % 251 || blob->front() == (*version + 1) % 251) << "round " << round;
        // Each child completes at least one version beyond the file it found, so versions strictly
        // rise from round to round.
        EXPECT_GT(*version, previousVersion) << "round " << round;
        previousVersion = static_cast<int>(*version);
    }
    // The temporary files of killed writers are cleared on the next start.
    UserDefaults cleanup(file());
    // Only the plist itself may remain once the cleanup instance has started.
    for (const auto& name : folderNames())
        EXPECT_EQ(name, "UserDefaults.plist");
}

} // namespace
