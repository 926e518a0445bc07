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

// user_defaults_fuzzer: a binary property list { "\xEB": 1 }, its key an
// ASCII string holding a byte that is not ASCII (then the 32-byte trailer).
// libplist reads it, but the file it writes back holds a key no start can
// read: after the first write the next start set the whole file aside and
// lost every value written since.
TEST(DefaultsReproducerTest, AKeyThatIsNotUtf8NeverMakesTheFileUnreadable)
{
    const Bytes file{0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, // bplist00
                     0xd1, 0x01, 0x02,                               // a dictionary of one entry
                     0x51, 0xeb,                                     // the key: one byte
                     0x10, 0x01,                                     // the value: 1
                     0x08, 0x0b, 0x0d,                               // where the three objects start
                     0,    0,    0,    0,    0,    0,    1,    1,    0, 0, 0, 0, 0, 0, 0, 3,
                     0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0x0f};
    const auto folder = testFolder();
    const auto path = folder / "UserDefaults.plist";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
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

} // namespace
