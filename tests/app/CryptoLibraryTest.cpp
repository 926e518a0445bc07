/*
 * Checks CryptoLibrary::load, which opens a crypto library by its soname and binds the routines it
 * needs. It answers null and fills the error text when the library cannot be opened or lacks a
 * routine. The working case calls the bound routines and checks their results.
 */
#include "app/CryptoLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CryptoLibrary, LoadsTheBuildsLibraryWithWorkingRoutines)
{
    std::string error;
    const auto library = CryptoLibrary::load(CryptoLibrary::buildSoname(), error);
    ASSERT_NE(library, nullptr) << error;

    const std::string text = "abc";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A SHA-256 of "abc" gives 32 bytes starting 0xBA and ending 0xAD, the digest CryptLibTest
    // also expects.
    ASSERT_EQ(library->digest(text.data(), text.size(), digest, &length, library->sha256(), nullptr), 1);
    ASSERT_EQ(length, 32u);
    EXPECT_EQ(digest[0], 0xBA);
    EXPECT_EQ(digest[31], 0xAD);
    // The lengths come back through the bound routines: 16 for the AES-128-ECB key and 16 for the
    // AES-256-CBC IV.
    EXPECT_EQ(library->cipherKeyLength(library->aes128Ecb()), 16);
    EXPECT_EQ(library->cipherIvLength(library->aes256Cbc()), 16);
}

struct UnusableCase {
    const char* name;
    std::string soname;
    // A part of the reason the library is refused.
    std::string reason;
};

class CryptoLibraryUnusable : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(CryptoLibraryUnusable, AnswersNothingWithTheReason)
{
    const auto& c = GetParam();
    std::string error;
    EXPECT_EQ(CryptoLibrary::load(c.soname, error), nullptr);
    // The reason is matched as a fragment, so the error text may carry more detail around it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Libraries, CryptoLibraryUnusable,
                         ::testing::Values(UnusableCase{"missing", "libtarvolen-absent.so.0",
                                                        "libtarvolen-absent.so.0"},
                                           // Opens, but holds none of the routines.
                                           UnusableCase{"without_the_routines", "libc.so.6", "EVP_aes_128_ecb"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
