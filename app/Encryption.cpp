/*
 * Splits the key file into its fixed 16-byte key and 16-byte IV and the ciphertext after them, and
 * has NSDataAES decrypt that ciphertext.
 */
#include "app/Encryption.h"

#include "app/NSDataAES.h"

#include "platform/core/Console.h"

#include <string>

namespace {
constexpr std::size_t keyLength = 16;
constexpr std::size_t ivLength = 16;
} // namespace

std::optional<std::vector<std::uint8_t>> Encryption::decryptKeyFile(const std::vector<std::uint8_t>& data)
{
    // For example, a 48-byte file yields bytes 0-15, bytes 16-31 and a 16-byte ciphertext, while a
    // file of exactly 32 bytes passes an empty ciphertext on.
    if (data.size() < keyLength + ivLength)
        return std::nullopt;
    const std::vector<std::uint8_t> key(data.begin(), data.begin() + keyLength);
    platform::Console::log("keydata count: " + std::to_string(key.size()));
    const std::vector<std::uint8_t> iv(data.begin() + keyLength, data.begin() + keyLength + ivLength);
    const std::vector<std::uint8_t> cipherText(data.begin() + keyLength + ivLength, data.end());
    return NSDataAES::AES128DecryptedDataWithKeyIv(cipherText, key, iv);
}
