/*
 * Tests the app's service-key file reader and writer against files built here with libcrypto.
 * keyFile wraps a chosen plain text in the file's layout, so read can be fed both valid and
 * malformed JSON. Console captures check what read prints: that the key is masked and that errors
 * never echo the file. Further tests cover files that do not decrypt, the nesting and size bounds,
 * load from disk, and make, whose output must read back.
 */
#include "app/ServiceKeyFile.h"

#include "platform/core/Console.h"
#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using reference::Bytes;

// One key for every built file, so only the plain text differs between cases.
const Bytes fileKey = reference::fromHex("2b7e151628aed2a6abf7158809cf4f3c");

// The service-key file's layout: key, IV, AES-128-ECB/PKCS#7 ciphertext.
Bytes keyFile(const std::string& plainText)
{
    Bytes file = fileKey;
    // Sixteen filler bytes sit where the IV goes; ECB never uses them.
    file.insert(file.end(), 16, 0x5A);
    const Bytes cipher = reference::crypt(EVP_aes_128_ecb(), true, fileKey, {}, reference::bytes(plainText));
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

std::string nested(std::size_t depth)
{
    // For example, nested(3) is "[[[]]]".
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ServiceKeyFile, ReadsTheKeyAndWritesTheObjectWithTheKeyMasked)
{
    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::read(keyFile(R"({"ooqcMksp":"s3cr3t-key","other":[1,{"a":null}]})")), "s3cr3t-key");
    // read prints two lines: the fixed count line, then the decrypted object written compactly
    // with only the key member replaced.
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"keydata count: 16", R"({"ooqcMksp":"<redacted>","other":[1,{"a":null}]})"}));
}

struct PlainTextCase {
    const char* name;
    std::string plainText;
    // The start of the last console line; empty when only the decryption's line is written.
    std::string lastLinePrefix;
};

class ServiceKeyFilePlainText : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(ServiceKeyFilePlainText, GivesNoKeyAndNeverQuotesTheFile)
{
    const auto& c = GetParam();
    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::read(keyFile(c.plainText)), std::nullopt);
    ASSERT_FALSE(console.lines().empty());
    EXPECT_EQ(console.lines().front(), "keydata count: 16");
    // An empty prefix marks cases that parse. Object-shaped text still gets its masked-object
    // line, making two lines, while an array gets one. front() is safe here because the empty case
    // carries a prefix.
    if (c.lastLinePrefix.empty()) {
        EXPECT_EQ(console.lines().size(), c.plainText.front() == '{' ? 2u : 1u);
    } else {
        EXPECT_EQ(console.lines().size(), 2u);
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(console.lines().back().rfind(c.lastLinePrefix, 0), 0u) << console.lines().back();
    }
    // No line may quote the planted "SECRET" or the out-of-range number. The 200-character cap
    // rules out any line that carries the nested input.
    for (const auto& line : console.lines()) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("1e400"), std::string::npos) << line;
        EXPECT_LT(line.size(), 200u) << "a diagnostic, not the file";
    }
}

// The first eight cases fail to parse: bad syntax, a number out of range, nesting past the bound,
// ill-formed UTF-8 and empty text. The last three parse but have no usable string member.
INSTANTIATE_TEST_SUITE_P(
    Files, ServiceKeyFilePlainText,
    ::testing::Values(PlainTextCase{"not_json", "not json at all",
                                    "Failed to load: The given data was not valid JSON: a syntax error at byte "},
                      PlainTextCase{"unterminated_key", R"({"ooqcMksp":"SECRET-KEY)", "Failed to load: "},
                      PlainTextCase{"garbage_after_the_key", R"({"ooqcMksp":"SECRET-KEY"SECRET})", "Failed to load: "},
                      PlainTextCase{"number_out_of_range", R"({"ooqcMksp":"SECRET","n":1e400})",
                                    "Failed to load: The given data was not valid JSON: a number out of range"},
                      PlainTextCase{
                          "deep_arrays_in_the_object", R"({"ooqcMksp":"SECRET","n":)" + nested(100000) + "}",
                          "Failed to load: The given data was not valid JSON: nesting deeper than 64 levels."},
                      PlainTextCase{"deep_arrays", nested(100000),
                                    "Failed to load: The given data was not valid JSON: nesting deeper"},
                      PlainTextCase{"ill_formed_utf8", "{\"ooqcMksp\":\"SECRET\xff\"}", "Failed to load: "},
                      PlainTextCase{"empty", "", "Failed to load: "},
                      PlainTextCase{"not_an_object", R"(["SECRET"])", ""},
                      PlainTextCase{"no_member", R"({"other":"x"})", ""},
                      PlainTextCase{"member_not_text", R"({"ooqcMksp":["SECRET"]})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceKeyFile, NestingUpToTheBoundIsRead)
{
    // Counting the enclosing object, the innermost array sits at level maximumDepth, which must
    // still be read.
    const std::string within = nested(ServiceKeyFile::maximumDepth - 1);
    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::read(keyFile(R"({"ooqcMksp":"k","n":)" + within + "}")), "k");
}

TEST(ServiceKeyFile, FilesThatDoNotDecryptSaySo)
{
    Bytes wholeBlocksBadPadding = fileKey;
    wholeBlocksBadPadding.insert(wholeBlocksBadPadding.end(), 16, 0x00);
    // A block that decrypts to sixteen zero bytes; a final byte of 0 is never a valid pad length.
    const Bytes zero = reference::crypt(EVP_aes_128_ecb(), true, fileKey, {}, Bytes(16, 0), false);
    wholeBlocksBadPadding.insert(wholeBlocksBadPadding.end(), zero.begin(), zero.end());
    Bytes cut = keyFile(R"({"ooqcMksp":"k"})");
    // Dropping one byte leaves a partial cipher block.
    cut.pop_back();
    const std::pair<const char*, Bytes> files[] = {
        {"Empty", {}},           {"HeadOnly", Bytes(32, 0x01)},         {"ShortOfTheHead", Bytes(20, 0x01)},
        {"NotWholeBlocks", cut}, {"BadPadding", wholeBlocksBadPadding},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        platform::ConsoleCapture console;
        EXPECT_EQ(ServiceKeyFile::read(file), std::nullopt);
        ASSERT_FALSE(console.lines().empty());
        // Whatever else is printed, the last line must be the decrypt failure.
        EXPECT_EQ(console.lines().back().rfind("Failed to decrypt: the key file", 0), 0u) << console.lines().back();
    }
}

class ServiceKeyFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* dataDir = std::getenv("TARVOLEN_DATA_DIR");
        // The folder is per test, under the data-folder variable or the temp directory, and is
        // emptied first.
        dir = std::filesystem::path(dataDir ? dataDir : std::filesystem::temp_directory_path().string()) /
              ("service-key-file-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ServiceKeyFileOnDisk, ReadsAFileAndRefusesWhatIsNoKeyFile)
{
    const Bytes file = keyFile(R"({"ooqcMksp":"on-disk"})");
    std::ofstream(dir / "key.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::filesystem::create_directory(dir / "folder.dat");
    std::ofstream(dir / "huge.dat", std::ios::binary).close();
    // resize_file makes the file one byte over the bound without writing any data.
    std::filesystem::resize_file(dir / "huge.dat", ServiceKeyFile::maximumFileSize + 1);

    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::load(dir / "key.dat"), "on-disk");
    for (const char* name : {"missing.dat", "folder.dat", "huge.dat"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so each refused path must print exactly one line of its own.
        console.clear();
        EXPECT_EQ(ServiceKeyFile::load(dir / name), std::nullopt);
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_EQ(console.lines().front().rfind("Unable to load data: ", 0), 0u) << console.lines().front();
    }
}

TEST(ServiceKeyFile, MadeFilesReadBackWithAFreshKeyEachTime)
{
    std::string error;
    // The key has quotes, a slash, a plus and a non-ASCII letter, so make must escape and encode
    // them losslessly.
    const auto first = ServiceKeyFile::make("svc-Key/+=\"quoted\" \u00e9", error);
    const auto second = ServiceKeyFile::make("svc-Key/+=\"quoted\" \u00e9", error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ((first->size() - 32) % 16, 0u);
    // Two makes of the same key differ in their first 16 bytes, because each draws a new AES key.
    EXPECT_NE(Bytes(first->begin(), first->begin() + 16), Bytes(second->begin(), second->begin() + 16));
    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::read(*first), "svc-Key/+=\"quoted\" \u00e9");
    EXPECT_EQ(ServiceKeyFile::read(*second), "svc-Key/+=\"quoted\" \u00e9");

    // 0xff is never valid UTF-8, so make refuses and sets error.
    EXPECT_EQ(ServiceKeyFile::make("not \xff text", error), std::nullopt);
    EXPECT_EQ(error, "the lookup service key is not valid UTF-8");
}

} // namespace
