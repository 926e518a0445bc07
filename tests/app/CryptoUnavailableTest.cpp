// Run with TARVOLEN_CRYPTO_LIBRARY naming a library that does not exist, as
// on a system without libcrypto: every routine over it fails through its
// usual failure path.
#include "app/CryptLib.h"
#include "app/NSDataAES.h"
#include "app/ServiceKeyFile.h"

#include "platform/core/Console.h"
#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>

namespace {

using reference::Bytes;

// The file is built like a real one, 16 key bytes, 16 further bytes, then AES-128-ECB ciphertext
// from the reference cipher, which the test process can still run. read must give no key, its last
// log line must start with the unavailable-library message and name the library the test expects,
// and no line may carry the plaintext value.
TEST(CryptoUnavailable, TheKeyFileGivesNoKeyAndSaysWhy)
{
    // A well-formed file: only the missing library keeps it from being read.
    const Bytes key(16, 0x2B);
    Bytes file = key;
    file.insert(file.end(), 16, 0x5A);
    const Bytes cipher =
        reference::crypt(EVP_aes_128_ecb(), true, key, {}, reference::bytes(R"({"ooqcMksp":"SECRET"})"));
    file.insert(file.end(), cipher.begin(), cipher.end());

    platform::ConsoleCapture console;
    EXPECT_EQ(ServiceKeyFile::read(file), std::nullopt);
    ASSERT_FALSE(console.lines().empty());
    const std::string& last = console.lines().back();
    EXPECT_EQ(last.rfind("Failed to decrypt: the cryptography library is unavailable: ", 0), 0u) << last;
    EXPECT_NE(last.find("libtarvolen-absent.so.0"), std::string::npos) << last;
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(CryptoUnavailable, NoKeyFileIsMade)
{
    std::string error;
    // make reports failure only through the error text, which must start with the same unavailable
    // message.
    EXPECT_EQ(ServiceKeyFile::make("a-key", error), std::nullopt);
    EXPECT_EQ(error.rfind("the cryptography library is unavailable: ", 0), 0u) << error;
}

// Every routine answers its empty result: std::nullopt for most of them and an empty string for
// md5.
TEST(CryptoUnavailable, EveryCipherAndDigestAnswersNothing)
{
    const Bytes key(16, 0x01);
    EXPECT_EQ(NSDataAES::AES128EncryptedDataWithKey(reference::bytes("plain"), key), std::nullopt);
    EXPECT_EQ(NSDataAES::AES128DecryptedDataWithKey(Bytes(16, 0x00), key), std::nullopt);

    const CryptLib crypt;
    EXPECT_EQ(crypt.sha256Length("key", 32), std::nullopt);
    EXPECT_EQ(crypt.md5("text"), "");
    EXPECT_EQ(crypt.generateRandomIV16(), std::nullopt);
    EXPECT_EQ(crypt.encryptPlainTextKeyIv("plain", "key", "0123456789abcdef"), std::nullopt);
    // The ciphertext is well-formed Base64 of one 16-byte block, so a decoding failure cannot
    // account for the empty answer.
    EXPECT_EQ(crypt.decryptCipherTextKeyIv("AAAAAAAAAAAAAAAAAAAAAA==", "key", "0123456789abcdef"), std::nullopt);
    EXPECT_EQ(crypt.encryptPlainTextRandomIVWithPlainTextKey("plain", "key"), std::nullopt);
    EXPECT_EQ(crypt.decryptCipherTextRandomIVWithCipherTextKey("AAAAAAAAAAAAAAAAAAAAAA==", "key"), std::nullopt);
    EXPECT_EQ(crypt.encryptKeyIv(reference::bytes("plain"), std::string(32, 'k'), "0123456789abcdef"), std::nullopt);
}

} // namespace
