/*
 * Checks CryptLib's hashing, random IV texts and AES-256-CBC routines, mostly against OpenSSL
 * called directly through the reference helpers. Digests come back as lowercase hex text, and md5
 * and sha256Length both stop at a zero byte in the input. The key and IV texts are turned into 32
 * and 16 bytes by zero padding or cutting. A console capture records when a long key is reported.
 * The text routines hash the key with sha256Length, encrypt, and carry the cipher as base64; the
 * random-IV pair must round trip and differ on every call.
 */
#include "app/CryptLib.h"

#include "platform/core/Console.h"
#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using reference::Bytes;

// AES-256-CBC as the key and IV texts should turn out: each zero-padded to its
// size (32 and 16 bytes).
Bytes referenceEncrypt(const std::string& plainText, std::string keyBytes, std::string ivBytes)
{
    // resize pads a short text with zero bytes and cuts a long one. A 6-byte key such as "secret"
    // becomes those six bytes followed by 26 zero bytes.
    keyBytes.resize(32, '\0');
    ivBytes.resize(16, '\0');
    return reference::crypt(EVP_aes_256_cbc(), true, reference::bytes(keyBytes), reference::bytes(ivBytes),
                            reference::bytes(plainText));
}

class CryptLibTest : public testing::Test {
protected:
    CryptLib lib;
    // Collects the lines the library prints, so a test can compare exactly what was reported.
    platform::ConsoleCapture console;
};

TEST_F(CryptLibTest, Md5AnswersThePublishedDigests)
{
    // The last row puts a zero byte after "abc" and expects the digest of "abc" alone, so hashing
    // stops at the first zero byte.
    const std::pair<std::string, std::string> rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("abc\0ignored", 11), "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& [input, digest] : rows) {
        SCOPED_TRACE(input);
        EXPECT_EQ(lib.md5(input), digest);
    }
}

TEST_F(CryptLibTest, Sha256AnswersThePublishedDigestCutToTheCount)
{
    const std::string emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::string abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    struct Row {
        const char* name;
        std::string input;
        std::size_t count;
        std::string expected;
    };
    // count is the number of hex characters kept: 8 keeps the first four digest bytes, 0 keeps
    // nothing, and any count past 64 yields the whole 64-character digest.
    const Row rows[] = {
        {"Empty", "", 64, emptyDigest},
        {"Abc", "abc", 64, abcDigest},
        {"CountAboveDigest", "abc", 100, abcDigest},
        {"CountEight", "abc", 8, "ba7816bf"},
        {"CountThirtyTwo", "abc", 32, abcDigest.substr(0, 32)},
        {"CountZero", "abc", 0, ""},
        {"StopsAtZeroByte", std::string("abc\0def", 7), 64, abcDigest},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lib.sha256Length(row.input, row.count), row.expected);
    }
    // A text with a byte above 127 gets no hash at all, not a hash of its bytes.
    EXPECT_EQ(lib.sha256Length("cl\xC3\xA9", 64), std::nullopt) << "only ASCII texts are hashed";
}

TEST_F(CryptLibTest, RandomIvIsBase64TextOfTheAskedLength)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Each length must come back exact, including 0 and lengths that are not a multiple of 4. No
    // character may fall outside the 64-character alphabet, which leaves out '='.
    for (std::size_t length : {0u, 1u, 5u, 16u, 33u}) {
        SCOPED_TRACE(length);
        const auto iv = lib.generateRandomIV(length);
        ASSERT_TRUE(iv);
        EXPECT_EQ(iv->size(), length);
        EXPECT_EQ(iv->find_first_not_of(alphabet), std::string::npos) << *iv;
    }
    const auto first = lib.generateRandomIV16();
    const auto second = lib.generateRandomIV16();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 16u);
    EXPECT_EQ(first->find_first_not_of(alphabet), std::string::npos);
    // Two IVs made in a row must differ, both through the 16-character helper and through
    // generateRandomIV(16).
    EXPECT_NE(*first, *second);
    EXPECT_NE(lib.generateRandomIV(16), lib.generateRandomIV(16));
}

// The bytes the key and IV texts become, checked against AES-256-CBC computed
// directly.
TEST_F(CryptLibTest, PreparesKeyAndIvBytes)
{
    const std::string text = "the data";
    const std::string key33 = "0123456789abcdefghijklmnopqrstuvw";
    const std::string key34 = key33 + "x";
    struct Row {
        const char* name;
        std::string key;
        std::string iv;
        std::string effectiveKey;
        std::string effectiveIv;
        bool logsLongKey;
    };
    // The rows trace the key rules. Up to 32 bytes the key is zero-padded, and 33 bytes are cut to
    // 32 with no line printed. From 34 bytes on, the key is cut to its first 32 bytes with the
    // first byte set to zero, and a line is printed. The IV keeps its first 16 bytes when given 17
    // and is zero-padded when shorter. Non-ASCII keys are taken as their UTF-8 bytes.
    const Row rows[] = {
        {"ShortKeyZeroPadded", "secret", "1234567890abcdef", "secret", "1234567890abcdef", false},
        {"EmptyKey", "", "1234567890abcdef", "", "1234567890abcdef", false},
        {"KeyOf32", key33.substr(0, 32), "1234567890abcdef", key33.substr(0, 32), "1234567890abcdef", false},
        {"KeyOf33NotCut", key33, "1234567890abcdef", key33.substr(0, 32), "1234567890abcdef", false},
        {"KeyOf34CutWithFirstByteZero", key34, "1234567890abcdef", std::string(1, '\0') + key34.substr(1, 31),
         "1234567890abcdef", true},
        {"KeyOf40LikeItsFirst32", key34 + "yz0123", "1234567890abcdef", std::string(1, '\0') + key34.substr(1, 31),
         "1234567890abcdef", true},
        {"IvOf17UsesFirst16", "secret", "1234567890abcdefZ", "secret", "1234567890abcdef", false},
        {"ShortIvZeroPadded", "secret", "abc", "secret", "abc", false},
        {"NonAsciiKey", "cl\xC3\xA9", "1234567890abcdef", "cl\xC3\xA9", "1234567890abcdef", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        console.clear();
        const auto cipher = lib.encryptKeyIv(reference::bytes(text), row.key, row.iv);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(*cipher, referenceEncrypt(text, row.effectiveKey, row.effectiveIv));
        EXPECT_EQ(lib.decryptKeyIv(*cipher, row.key, row.iv), reference::bytes(text));
        // Two lines are expected for a long key because the row calls both encryptKeyIv and
        // decryptKeyIv with it.
        const std::vector<std::string> expectedLines =
            row.logsLongKey ? std::vector<std::string>{"Key length is longer 32", "Key length is longer 32"}
                            : std::vector<std::string>{};
        EXPECT_EQ(console.lines(), expectedLines);
    }
}

TEST_F(CryptLibTest, AnswersNothingForKeysAndIvsThatDoNotFit)
{
    struct Row {
        const char* name;
        std::string key;
        std::string iv;
    };
    std::string wideKey; // 20 characters, but 40 bytes in UTF-8: more than the key buffer holds
    for (int i = 0; i < 20; ++i)
        wideKey += "\xC3\xA9";
    // An IV of 17 bytes is cut, but one of 18 gives nothing. A non-ASCII key of 40 UTF-8 bytes
    // also gives nothing, although PreparesKeyAndIvBytes accepts a 40-byte ASCII key, and bytes
    // that are not UTF-8 fail as well.
    const Row rows[] = {
        {"KeyTooLongInUtf8", wideKey, "1234567890abcdef"},
        {"IvOf18", "secret", "1234567890abcdefgh"},
        {"KeyNotUtf8", "\xFF\xFE", "1234567890abcdef"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(lib.encryptKeyIv(reference::bytes("x"), row.key, row.iv));
    }
}

TEST_F(CryptLibTest, DecryptAnswersNothingForBrokenCiphertext)
{
    const auto cipher = lib.encryptKeyIv(reference::bytes("twenty bytes of text"), "secret", "1234567890abcdef");
    ASSERT_TRUE(cipher);
    // Dropping the last byte leaves a length that is not a multiple of 16. An empty ciphertext
    // fails too.
    EXPECT_FALSE(lib.decryptKeyIv(Bytes(cipher->begin(), cipher->end() - 1), "secret", "1234567890abcdef"));
    EXPECT_FALSE(lib.decryptKeyIv({}, "secret", "1234567890abcdef"));
    // The empty key and IV texts zero-pad to the same bytes this block was made with, so the keys
    // match and any refusal comes from the decrypted block itself.
    const Bytes zeroBlock = reference::crypt(EVP_aes_256_cbc(), true, Bytes(32, 0), Bytes(16, 0), Bytes(16, 0), false);
    EXPECT_FALSE(lib.decryptKeyIv(zeroBlock, "", ""));
}

TEST_F(CryptLibTest, PlainTextUsesTheHashedKeyAndBase64)
{
    const std::string key = "my key";
    const std::string iv = "fedcba9876543210";
    // The key actually used is the first 32 hex characters of the SHA-256 digest of the key text.
    // Being exactly 32 characters, it is never cut.
    const auto hashedKey = lib.sha256Length(key, 32);
    ASSERT_TRUE(hashedKey);
    const auto cipherText = lib.encryptPlainTextKeyIv("hello", key, iv);
    ASSERT_TRUE(cipherText);
    EXPECT_EQ(*cipherText, reference::base64(referenceEncrypt("hello", *hashedKey, iv)));
    EXPECT_TRUE(console.lines().empty()) << "a hashed key is 32 characters and never cut";
}

TEST_F(CryptLibTest, PlainTextRoundTrips)
{
    // The empty text, a text of multi-byte UTF-8 characters including a four-byte one, and 100
    // bytes spanning several blocks.
    const std::string texts[] = {"", "hello",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e \xF0\x9F\x8C\x8D",
                                 std::string(100, 'z')};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto cipherText = lib.encryptPlainTextKeyIv(text, "pass phrase", "0000111122223333");
        ASSERT_TRUE(cipherText);
        EXPECT_EQ(lib.decryptCipherTextKeyIv(*cipherText, "pass phrase", "0000111122223333"), text);
    }
}

TEST_F(CryptLibTest, DecodingSkipsCharactersOutsideTheAlphabet)
{
    const auto cipherText = lib.encryptPlainTextKeyIv("line breaks are fine", "k", "0000111122223333");
    ASSERT_TRUE(cipherText);
    std::string wrapped;
    // Inserts a CRLF and a space after every 10 characters, as wrapped base64 would have; decoding
    // must skip them.
    for (std::size_t i = 0; i < cipherText->size(); ++i) {
        wrapped += (*cipherText)[i];
        if (i % 10 == 9)
            wrapped += "\r\n ";
    }
    EXPECT_EQ(lib.decryptCipherTextKeyIv(wrapped, "k", "0000111122223333"), "line breaks are fine");
}

TEST_F(CryptLibTest, DecryptCipherTextAnswersNothingForBadInput)
{
    const auto hashedKey = lib.sha256Length("k", 32);
    ASSERT_TRUE(hashedKey);
    // A valid ciphertext under the right hashed key whose plain bytes are not UTF-8, so only the
    // final text check can refuse it.
    const Bytes notUtf8 = referenceEncrypt(std::string("\xFF\xFE\xFD"), *hashedKey, "0000111122223333");
    struct Row {
        const char* name;
        std::string cipherText;
    };
    // For LoneTrailingCharacter, 16 bytes encode as 24 base64 characters. Keeping 21 leaves one
    // character in the last group of four, which holds only 6 bits and cannot make a byte.
    const Row rows[] = {
        {"NotUtf8", reference::base64(notUtf8)},
        {"NotWholeBlocks", reference::base64(Bytes(15, 1))},
        {"LoneTrailingCharacter", reference::base64(Bytes(16, 1)).substr(0, 21)},
        {"Empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lib.decryptCipherTextKeyIv(row.cipherText, "k", "0000111122223333"), std::nullopt);
    }
}

TEST_F(CryptLibTest, RandomIvRoundTripsEveryTime)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e, the text after the random prefix";
    std::set<std::string> cipherTexts;
    // Twenty round trips; every ciphertext is collected so the set size can show that none
    // repeats.
    for (int i = 0; i < 20; ++i) {
        const auto cipherText = lib.encryptPlainTextRandomIVWithPlainTextKey(text, "shared key");
        ASSERT_TRUE(cipherText);
        cipherTexts.insert(*cipherText);
        EXPECT_EQ(lib.decryptCipherTextRandomIVWithCipherTextKey(*cipherText, "shared key"), text);
    }
    EXPECT_EQ(cipherTexts.size(), 20u) << "each encryption has its own prefix and IV";
}

TEST_F(CryptLibTest, RandomIvDecryptAnswersNothingWithoutAPrefixBlock)
{
    const auto hashedKey = lib.sha256Length("shared key", 32);
    ASSERT_TRUE(hashedKey);
    // "too short" is 9 bytes, one 16-byte block after padding, so nothing is left after the prefix
    // block.
    const std::string shortCipher = reference::base64(referenceEncrypt("too short", *hashedKey, "0000111122223333"));
    EXPECT_EQ(lib.decryptCipherTextRandomIVWithCipherTextKey(shortCipher, "shared key"), std::nullopt);
}

} // namespace
