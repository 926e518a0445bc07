#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// AES-256-CBC text encryption with keys and IVs given as texts, MD5 and
// SHA-256 hex digests and random IV texts. Offered for integrations; nothing
// in the application calls it. Texts are UTF-8; each operation answers nothing
// when it cannot do its work.
class CryptLib {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The key text fills a 32-byte key (zero-padded); an IV text fills the
    // 16-byte IV (zero-padded). A key of 34 characters or more is cut to 32
    // characters and its first byte zeroed, as the existing ciphertexts expect.
    std::optional<Bytes> encryptKeyIv(const Bytes& data, const std::string& key, const std::string& iv) const;
    std::optional<Bytes> decryptKeyIv(const Bytes& data, const std::string& key, const std::string& iv) const;

    // Base64 of the ciphertext under the SHA-256 hex prefix of the key text.
    std::optional<std::string> encryptPlainTextKeyIv(const std::string& plainText, const std::string& key,
                                                     const std::string& iv) const;
    std::optional<std::string> decryptCipherTextKeyIv(const std::string& cipherText, const std::string& key,
                                                      const std::string& iv) const;

    // Puts 16 random characters before the text and encrypts under a random IV
    // that is not kept. Decrypting with any IV garbles only the first block,
    // which is exactly that prefix.
    std::optional<std::string> encryptPlainTextRandomIVWithPlainTextKey(const std::string& plainText,
                                                                        const std::string& key) const;
    std::optional<std::string> decryptCipherTextRandomIVWithCipherTextKey(const std::string& cipherText,
                                                                          const std::string& key) const;

    // 32 lowercase hex digits of the MD5 of the text up to its first zero byte;
    // empty when libcrypto cannot be loaded.
    std::string md5(const std::string& input) const;
    // `length` random characters of the Base64 alphabet.
    std::optional<std::string> generateRandomIV(std::size_t length) const;
    std::optional<std::string> generateRandomIV16() const;
    // The lowercase hex SHA-256 of an ASCII text up to its first zero byte, cut
    // to `length` digits when that is under 64.
    std::optional<std::string> sha256Length(const std::string& key, std::size_t length) const;
};
