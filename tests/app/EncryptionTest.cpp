/*
 * Checks Encryption::decryptKeyFile against files built with the reference AES-128-ECB cipher. The
 * plaintext must come back byte for byte, the 16 bytes after the key must not change the result,
 * each call must log the key length once, and malformed files must give no value. A last test
 * opens the key file shipped among the built resources, when TARVOLEN_RESOURCE_DIR names their
 * folder, and checks only the shape of the JSON it holds.
 */
#include "app/Encryption.h"

#include "platform/core/Console.h"
#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using reference::Bytes;

// The service-key file's layout: key, IV, AES-128-ECB/PKCS#7 ciphertext.
Bytes keyFile(const Bytes& key, const Bytes& iv, const std::string& plainText)
{
    // Key first, then IV, then ciphertext; ECB takes no IV, so the IV bytes sit in the file
    // without entering the cipher.
    Bytes file = key;
    file.insert(file.end(), iv.begin(), iv.end());
    const Bytes cipher = reference::crypt(EVP_aes_128_ecb(), true, key, {}, reference::bytes(plainText));
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

class EncryptionKeyFile : public testing::Test {
protected:
    const Bytes key = reference::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = Bytes(16, 0x5A);
    const std::string plainText = R"({"ooqcMksp": "k3y-\u00e9 value"})";
    platform::ConsoleCapture console;
};

TEST_F(EncryptionKeyFile, AnswersThePlaintextUnchanged)
{
    EXPECT_EQ(Encryption::decryptKeyFile(keyFile(key, iv, plainText)), reference::bytes(plainText));
}

TEST_F(EncryptionKeyFile, DoesNotDependOnTheIvBytes)
{
    EXPECT_EQ(Encryption::decryptKeyFile(keyFile(key, Bytes(16, 0x00), plainText)),
              Encryption::decryptKeyFile(keyFile(key, Bytes(16, 0xFF), plainText)));
}

TEST_F(EncryptionKeyFile, LogsTheKeyLengthOncePerFile)
{
    Encryption::decryptKeyFile(keyFile(key, iv, plainText));
    // One line per call, "keydata count: 16" for the 16-byte key, and nothing about the plaintext.
    EXPECT_EQ(console.lines(), std::vector<std::string>{"keydata count: 16"});
    Encryption::decryptKeyFile(keyFile(key, iv, "{}"));
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"keydata count: 16", "keydata count: 16"}));
}

TEST_F(EncryptionKeyFile, AnswersNothingForFilesThatDoNotDecrypt)
{
    const Bytes good = keyFile(key, iv, plainText);
    Bytes badPadding = key;
    badPadding.insert(badPadding.end(), iv.begin(), iv.end());
    // A zero block encrypted with padding turned off (the last argument false) is one whole block
    // whose plaintext ends in a 0 byte, which is no valid PKCS#7 count, so only the padding check
    // can reject it.
    const Bytes zeroBlock = reference::crypt(EVP_aes_128_ecb(), true, key, {}, Bytes(16, 0), false);
    badPadding.insert(badPadding.end(), zeroBlock.begin(), zeroBlock.end());
    struct Row {
        const char* name;
        Bytes file;
    };
    // The lengths cover each boundary: 0 and 16 bytes lack the head, 31 falls one short of key
    // plus IV, 32 has the head but no ciphertext, and trimming 5 bytes leaves a partial final
    // block.
    const Row rows[] = {
        {"Empty", {}},
        {"KeyOnly", Bytes(16, 0x01)},
        {"OneShortOfTheHead", Bytes(31, 0x01)},
        {"HeadWithoutCiphertext", Bytes(32, 0x01)},
        {"CiphertextNotWholeBlocks", Bytes(good.begin(), good.end() - 5)},
        {"BadPadding", badPadding},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Encryption::decryptKeyFile(row.file));
    }
}

// The file the build lays out among the resources opens to a JSON object
// whose "ooqcMksp" member is a text. Its value is configuration, so it is
// neither compared nor printed.
TEST(EncryptionBuiltResource, OpensToAnObjectWithTheServiceKey)
{
    const char* resourceDir = std::getenv("TARVOLEN_RESOURCE_DIR");
    if (!resourceDir)
        GTEST_SKIP() << "TARVOLEN_RESOURCE_DIR is not set";
    std::ifstream in(std::filesystem::path(resourceDir) / "RedevirUrez_iOS.dat", std::ios::binary);
    ASSERT_TRUE(in) << "the service-key file is missing from the resources";
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::ConsoleCapture console;
    const auto plain = Encryption::decryptKeyFile(file);
    ASSERT_TRUE(plain);
    // With exceptions off, bad JSON parses to a discarded value that is_object rejects, so
    // malformed plaintext fails the assertion instead of throwing.
    const auto object = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
    ASSERT_TRUE(object.is_object());
    ASSERT_TRUE(object.contains("ooqcMksp"));
    EXPECT_TRUE(object["ooqcMksp"].is_string());
}

} // namespace
