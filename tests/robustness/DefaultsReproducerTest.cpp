// Inputs the user-defaults fuzzer found, kept as plain tests so that every
// build checks them, sanitizers or not.
#include "platform/core/Console.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path testFolder()
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    auto folder = std::filesystem::path(base && *base ? base : "/tmp") / "DefaultsReproducerTest";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A binary property list of one dictionary, its keys and values objects as
// encoded: 0x5L and L bytes an ASCII string (bytes as they stand), 0x6L and
// 2L bytes a UTF-16 string, 0x10 n the integer n.
Bytes dictionaryFile(const std::vector<std::pair<Bytes, Bytes>>& entries)
{
    const auto count = static_cast<std::uint8_t>(entries.size());
    Bytes file{0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30}; // bplist00
    std::vector<std::uint8_t> starts{static_cast<std::uint8_t>(file.size())};
    file.push_back(static_cast<std::uint8_t>(0xd0 | count));
    for (std::uint8_t i = 0; i < 2 * count; ++i)
        file.push_back(static_cast<std::uint8_t>(1 + i)); // keys, then values
    for (const auto& [key, value] : entries) {
        starts.push_back(static_cast<std::uint8_t>(file.size()));
        file.insert(file.end(), key.begin(), key.end());
    }
    for (const auto& [key, value] : entries) {
        starts.push_back(static_cast<std::uint8_t>(file.size()));
        file.insert(file.end(), value.begin(), value.end());
    }
    const auto tableAt = static_cast<std::uint8_t>(file.size());
    file.insert(file.end(), starts.begin(), starts.end());
    file.insert(file.end(), {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(starts.size()),
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, tableAt});
    return file;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct KeyCase {
    const char* name;
    Bytes key;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

class DefaultsKeyReproducerTest : public ::testing::TestWithParam<KeyCase> {};

// Keys that are not plain UTF-8 (user_defaults_fuzzer). libplist reads them,
// but writes "\xEB" back as a key no start can read, so the next start set
// the whole file aside and lost every value written since; it writes
// "k\xDBz" back cut to "k", so the next start read the old entry in place of
// the value written to "k"; and reading a key with a NUL inside stops the
// program.
TEST_P(DefaultsKeyReproducerTest, ValuesWrittenOverAFileWithTheKeyReadBackNextStart)
{
    const Bytes file = dictionaryFile({{GetParam().key, {0x10, 1}}});
    const auto folder = testFolder();
    const auto path = folder / "UserDefaults.plist";
    writeFile(path, file);
    {
        platform::ConsoleCapture console;
        platform::UserDefaults defaults(path);
        ASSERT_TRUE(defaults.setDouble("lastDate", 1700000000.5));
        ASSERT_TRUE(defaults.setString("k", "v"));
    }

    platform::ConsoleCapture console;
    const platform::UserDefaults again(path);
    EXPECT_EQ(again.realForKey("lastDate"), 1700000000.5) << "the values written are lost";
    EXPECT_EQ(again.stringForKey("k"), "v");
    EXPECT_TRUE(console.lines().empty()) << "the file written could not be read: " << console.lines().front();
    // The file as it was is kept beside.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept = kept || readFile(entry.path()) == file;
    EXPECT_TRUE(kept) << "the original file is gone";
}

INSTANTIATE_TEST_SUITE_P(NotPlainUtf8, DefaultsKeyReproducerTest,
                         ::testing::Values(KeyCase{"OneStrayByte", {0x51, 0xeb}},
                                           KeyCase{"CutOntoAnotherKey", {0x53, 0x6b, 0xdb, 0x7a}},
                                           KeyCase{"NulInside", {0x63, 0, 'k', 0, 0, 0, 'z'}}),
                         [](const auto& info) { return std::string(info.param.name); });

// user_defaults_fuzzer: a file naming "currencyExchange" twice. A removal took
// away the entry a read finds and the next read found the other one; a write
// changed one entry and a later start could read the other.
TEST(DefaultsReproducerTest, AKeyNamedTwiceKeepsTheValueItReadsAsAndEachChangeHolds)
{
    const Bytes k{0x51, 'k'};
    const Bytes other{0x51, 'o'};
    const auto path = testFolder() / "UserDefaults.plist";
    writeFile(path, dictionaryFile({{k, {0x10, 1}}, {other, {0x10, 5}}, {k, {0x10, 2}}}));
    {
        platform::ConsoleCapture console;
        platform::UserDefaults defaults(path);
        EXPECT_EQ(defaults.integerForKey("k"), 1);
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_NE(console.lines().front().find("names a key more than once"), std::string::npos);
        ASSERT_TRUE(defaults.removeObject("k"));
        EXPECT_FALSE(defaults.contains("k")) << "the removal left the other entry";
    }
    {
        platform::ConsoleCapture console;
        platform::UserDefaults defaults(path);
        EXPECT_FALSE(defaults.contains("k"));
        EXPECT_EQ(defaults.integerForKey("o"), 5);
        EXPECT_TRUE(console.lines().empty()) << console.lines().front();
    }

    writeFile(path, dictionaryFile({{k, {0x10, 1}}, {k, {0x10, 2}}}));
    {
        platform::ConsoleCapture console;
        platform::UserDefaults defaults(path);
        ASSERT_TRUE(defaults.setInteger("k", 7));
    }
    platform::ConsoleCapture console;
    const platform::UserDefaults again(path);
    EXPECT_EQ(again.integerForKey("k"), 7);
}

// user_defaults_fuzzer: a UTF-16 text with a NUL inside, in a file that names
// a key twice. libplist's copy of such a text is shorter than the length it keeps,
// so reading it read past its end. The application never writes such a text;
// the file is set aside like any other it cannot carry.
TEST(DefaultsReproducerTest, ATextWithANulInsideSetsTheFileAside)
{
    const Bytes k{0x51, 'k'};
    const Bytes s{0x51, 's'};
    const Bytes file = dictionaryFile({{k, {0x10, 1}}, {s, {0x63, 0, 'a', 0, 0, 0, 'b'}}, {k, {0x10, 2}}});
    const auto folder = testFolder();
    const auto path = folder / "UserDefaults.plist";
    writeFile(path, file);

    platform::ConsoleCapture console;
    const platform::UserDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("s"));
    EXPECT_FALSE(defaults.contains("k"));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines().front().find("set aside"), std::string::npos) << console.lines().front();
    EXPECT_EQ(readFile(folder / "UserDefaults.plist.unreadable-1"), file);
}

} // namespace
