/*
 * Checks the app's AES-128 wrapper against a known answer and against libcrypto's ECB with PKCS#7
 * padding. Each test calls the static encrypt or decrypt entry points, which return an empty
 * optional on failure, and compares their bytes with the reference helpers. The tests pin down
 * that the mode is ECB, that any IV is ignored, and that only the first 16 key bytes are used.
 * They also list which keys, ciphertexts and operation values get no answer.
 */
#include "app/NSDataAES.h"

#include "tests/app/OpenSslReference.h"

#include <gtest/gtest.h>

namespace {

using reference::Bytes;
using reference::fromHex;

const Bytes key16 = fromHex("000102030405060708090a0b0c0d0e0f");

TEST(NSDataAES, MatchesTheFips197KnownAnswer)
{
    const auto cipher = NSDataAES::AES128EncryptedDataWithKey(fromHex("00112233445566778899aabbccddeeff"), key16);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u); // the block, then a whole block of padding
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), fromHex("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(NSDataAES, EncryptsEqualBlocksAlikeAsEcbDoes)
{
    const Bytes twoBlocks(32, 0x41);
    const auto cipher = NSDataAES::AES128EncryptedDataWithKey(twoBlocks, key16);
    ASSERT_TRUE(cipher);
    // Under ECB, two equal 16-byte plain blocks give equal cipher blocks; a chaining mode would
    // make them differ.
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), Bytes(cipher->begin() + 16, cipher->begin() + 32));
}

TEST(NSDataAES, RoundTripsEveryLengthWithPkcs7Padding)
{
    // The lengths sit around the block edges, including the empty input.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        SCOPED_TRACE(length);
        Bytes input(length);
        for (std::size_t i = 0; i < length; ++i)
            input[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const auto cipher = NSDataAES::AES128EncryptedDataWithKey(input, key16);
        ASSERT_TRUE(cipher);
        // PKCS#7 always adds 1 to 16 bytes, so 0 gives 16, 15 gives 16, 16 gives 32 and 100 gives
        // 112.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        // An empty IV makes the reference pass plain ECB.
        EXPECT_EQ(*cipher, reference::crypt(EVP_aes_128_ecb(), true, key16, {}, input));
        EXPECT_EQ(NSDataAES::AES128DecryptedDataWithKey(*cipher, key16), input);
    }
}

TEST(NSDataAES, IgnoresTheIv)
{
    const Bytes input = reference::bytes("the same text either way");
    const auto withoutIv = NSDataAES::AES128EncryptedDataWithKey(input, key16);
    const auto withIv = NSDataAES::AES128EncryptedDataWithKeyIv(input, key16, Bytes(16, 0x11));
    const auto withOtherIv = NSDataAES::AES128EncryptedDataWithKeyIv(input, key16, Bytes(16, 0xEE));
    // A 3-byte IV could never serve a chaining mode, yet it gives the same output as no IV at all.
    const auto withShortIv = NSDataAES::AES128EncryptedDataWithKeyIv(input, key16, Bytes(3, 0x01));
    ASSERT_TRUE(withoutIv);
    EXPECT_EQ(withIv, withoutIv);
    EXPECT_EQ(withOtherIv, withoutIv);
    EXPECT_EQ(withShortIv, withoutIv);
    // Decryption ignores the IV too: a different one still recovers the input.
    EXPECT_EQ(NSDataAES::AES128DecryptedDataWithKeyIv(*withoutIv, key16, Bytes(16, 0x99)), input);
}

TEST(NSDataAES, UsesOnlyTheFirstSixteenKeyBytes)
{
    Bytes longKey = key16;
    // Sixteen more bytes make the key 32 bytes long. The equal results show the extra bytes are
    // dropped rather than taken as a longer key.
    longKey.insert(longKey.end(),
                   {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99});
    const Bytes input = reference::bytes("key length");
    EXPECT_EQ(NSDataAES::AES128EncryptedDataWithKey(input, longKey),
              NSDataAES::AES128EncryptedDataWithKey(input, key16));
}

TEST(NSDataAES, AnswersNothingForAShortKey)
{
    // Lengths from zero up to one byte short of 16 are refused in both directions.
    for (std::size_t length : {0u, 8u, 15u}) {
        SCOPED_TRACE(length);
        const Bytes shortKey(length, 0x01);
        EXPECT_FALSE(NSDataAES::AES128EncryptedDataWithKey(reference::bytes("x"), shortKey));
        EXPECT_FALSE(NSDataAES::AES128DecryptedDataWithKey(Bytes(16, 0), shortKey));
    }
}

TEST(NSDataAES, AnswersNothingForCiphertextThatDoesNotDecrypt)
{
    // The text is 19 bytes, so its ciphertext is 32 bytes, and dropping one byte below leaves 31.
    const auto valid = NSDataAES::AES128EncryptedDataWithKey(reference::bytes("twenty bytes of txt"), key16);
    ASSERT_TRUE(valid);
    // A final block whose last byte is zero is never valid padding.
    const Bytes badPadding = reference::crypt(EVP_aes_128_ecb(), true, key16, {}, Bytes(16, 0), false);
    struct Row {
        const char* name;
        Bytes cipher;
    };
    const Row rows[] = {
        {"Empty", {}},
        {"NotWholeBlocks", Bytes(valid->begin(), valid->end() - 1)},
        {"OneByte", Bytes(1, 0x00)},
        {"BadPadding", badPadding},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A zero IV is passed, so each refusal comes from the ciphertext alone.
        EXPECT_FALSE(NSDataAES::AES128DecryptedDataWithKeyIv(row.cipher, key16, Bytes(16, 0)));
    }
}

TEST(NSDataAES, AnswersNothingForAnUnknownOperation)
{
    EXPECT_FALSE(
        NSDataAES::AES128OperationKeyIv(Bytes(16, 0), static_cast<NSDataAES::CCOperation>(7), key16, std::nullopt));
    EXPECT_TRUE(NSDataAES::AES128OperationKeyIv(Bytes(16, 0), NSDataAES::CCOperation::kCCEncrypt, key16, std::nullopt));
}

} // namespace
