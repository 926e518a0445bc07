/*
 * Encrypts and decrypts text with AES-256 in CBC mode through AesPass. Text keys go through
 * sha256Length, which hashes them and keeps 32 hex characters. crypt copies the key and IV into
 * zero-filled buffers under length rules measured in UTF-16 units, and ciphertext travels as
 * base64. The random-IV pair prepends a random 16-character prefix on encryption and drops the
 * first decrypted block. Decrypted text is answered only when it is valid UTF-8.
 */
#include "app/CryptLib.h"

#include "app/AesPass.h"
#include "app/CryptoLibrary.h"

#include "platform/core/Console.h"

#include <array>
#include <climits>
#include <cstring>

namespace {

using Bytes = CryptLib::Bytes;

constexpr std::size_t kCCKeySizeAES256 = 32;
constexpr std::size_t kCCBlockSizeAES128 = 16;
// Both buffers leave room for a terminating zero and one byte more.
constexpr std::size_t keyBufferSize = kCCKeySizeAES256 + 2;
constexpr std::size_t ivBufferSize = kCCBlockSizeAES128 + 2;
// A key of 34 or more UTF-16 units is cut to 32 units before use.
constexpr std::size_t longKeyCharacters = kCCKeySizeAES256 + 2;
constexpr std::size_t md5HexLength = 32;

// The code points of a UTF-8 text, or nothing when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> codePoints;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        // The lead byte gives the sequence length and its payload bits; minimum is the smallest
        // value that length may encode.
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        // For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is accepted; C0 80 decodes to 0,
        // below 0x80, so it is refused as overlong.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        codePoints.push_back(value);
        i += length;
    }
    return codePoints;
}

bool isValidUtf8(std::string_view text)
{
    return decodeUtf8(text).has_value();
}

std::string encodeUtf8(const std::vector<char32_t>& codePoints)
{
    // Expects code points such as decodeUtf8 gives; none are checked here.
    std::string text;
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Text lengths count UTF-16 units, as the platform's strings do: a character
// outside the Basic Multilingual Plane counts twice.
std::size_t utf16Length(const std::vector<char32_t>& codePoints)
{
    // For "a" followed by an emoji this gives 1 + 2 = 3.
    std::size_t units = 0;
    for (char32_t c : codePoints)
        units += c > 0xFFFF ? 2 : 1;
    return units;
}

// The first `units` UTF-16 units, or nothing when the cut would split a
// surrogate pair (such a text has no UTF-8 form).
std::optional<std::string> utf16Prefix(const std::vector<char32_t>& codePoints, std::size_t units)
{
    std::vector<char32_t> kept;
    std::size_t taken = 0;
    for (char32_t c : codePoints) {
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        // With 32 units asked and 31 taken, a following two-unit character would end halfway, so
        // nothing is answered; with exactly 32 taken the loop just stops.
        if (taken + width > units) {
            if (taken < units)
                return std::nullopt;
            break;
        }
        kept.push_back(c);
        taken += width;
    }
    return encodeUtf8(kept);
}

// Nothing only when libcrypto cannot be loaded.
std::optional<std::string> base64Encode(const Bytes& data)
{
    // An empty input gives an empty text without loading the library.
    if (data.empty())
        return std::string();
    const CryptoLibrary* crypto = CryptoLibrary::shared();
    if (!crypto)
        return std::nullopt;
    // Four characters for each started group of three bytes, plus one for the zero the encoder
    // writes: 5 bytes give 9, of which 8 are kept.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written =
        crypto->encodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

// Characters outside the alphabet (line breaks, spaces, padding) are skipped.
// A lone trailing character cannot hold a byte, so such a text has no bytes.
std::optional<Bytes> base64Decode(std::string_view text)
{
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    Bytes data;
    std::uint32_t accumulator = 0;
    int bits = 0;
    std::size_t count = 0;
    for (char c : text) {
        const int value = sextet(c);
        if (value < 0)
            continue;
        ++count;
        // Only the low bits matter: each full byte is taken from the top of the bits still
        // pending, and bits shifted past the top are never read.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    // "TWE=" holds 3 alphabet characters, 18 bits, which give 2 bytes with 2 bits left over and
    // dropped; 5 characters would leave 6 bits and no byte, so that count is refused.
    if (count % 4 == 1)
        return std::nullopt;
    return data;
}

std::string hex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string_view upToFirstZero(const std::string& text)
{
    // strlen stops at the first zero byte, so anything after an embedded zero is ignored.
    return std::string_view(text.data(), std::strlen(text.c_str()));
}

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string textOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::optional<Bytes> crypt(AesPass::Direction direction, const Bytes& data, const std::string& keyText,
                           const std::string& ivText)
{
    const auto keyCharacters = decodeUtf8(keyText);
    if (!keyCharacters)
        return std::nullopt;

    std::string key = keyText;
    bool cut = false;
    if (utf16Length(*keyCharacters) >= longKeyCharacters) {
        // The number logged is the length of an MD5 hex text, always 32.
        platform::Console::log("Key length is longer " + std::to_string(md5HexLength));
        auto prefix = utf16Prefix(*keyCharacters, kCCKeySizeAES256);
        if (!prefix)
            return std::nullopt;
        key = std::move(*prefix);
        cut = true;
    }

    std::array<std::uint8_t, keyBufferSize> keyBuffer{};
    // The key's bytes plus a terminating zero must fit the 34-byte buffer, so twenty two-byte
    // characters, 40 bytes, fail. Only the first 32 bytes reach AES, and a shorter key leaves
    // zeros after it.
    if (key.size() + 1 > keyBuffer.size())
        return std::nullopt;
    std::memcpy(keyBuffer.data(), key.c_str(), key.size() + 1);
    if (cut)
        keyBuffer[0] = 0;

    if (!isValidUtf8(ivText))
        return std::nullopt;
    // Zero-filled, so an IV text under 16 bytes gives a settled IV.
    std::array<std::uint8_t, ivBufferSize> ivBuffer{};
    // An IV of more than 17 bytes is refused; a 17th byte is copied, but only 16 reach AES.
    if (ivText.size() + 1 > ivBuffer.size())
        return std::nullopt;
    std::memcpy(ivBuffer.data(), ivText.c_str(), ivText.size() + 1);

    return AesPass::run(AesPass::Cipher::aes256Cbc, direction, std::span(keyBuffer).first(kCCKeySizeAES256),
                        std::span(ivBuffer).first(kCCBlockSizeAES128), data);
}

} // namespace

std::optional<Bytes> CryptLib::encryptKeyIv(const Bytes& data, const std::string& key, const std::string& iv) const
{
    return crypt(AesPass::Direction::encrypt, data, key, iv);
}

std::optional<Bytes> CryptLib::decryptKeyIv(const Bytes& data, const std::string& key, const std::string& iv) const
{
    return crypt(AesPass::Direction::decrypt, data, key, iv);
}

std::optional<std::string> CryptLib::encryptPlainTextKeyIv(const std::string& plainText, const std::string& key,
                                                           const std::string& iv) const
{
    // The hash gives 32 ASCII hex characters, which fill the AES-256 key exactly and stay under
    // the cut in crypt.
    const auto hashedKey = sha256Length(key, kCCKeySizeAES256);
    if (!hashedKey)
        return std::nullopt;
    const auto cipher = encryptKeyIv(bytesOf(plainText), *hashedKey, iv);
    if (!cipher)
        return std::nullopt;
    return base64Encode(*cipher);
}

std::optional<std::string> CryptLib::decryptCipherTextKeyIv(const std::string& cipherText, const std::string& key,
                                                            const std::string& iv) const
{
    const auto hashedKey = sha256Length(key, kCCKeySizeAES256);
    const auto cipher = base64Decode(cipherText);
    // Both inputs are prepared before either is checked; a failure of either answers nothing.
    if (!hashedKey || !cipher)
        return std::nullopt;
    const auto plain = decryptKeyIv(*cipher, *hashedKey, iv);
    if (!plain)
        return std::nullopt;
    std::string text = textOf(*plain);
    // Decrypted bytes that are not valid UTF-8 give nothing rather than a text.
    if (!isValidUtf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::string> CryptLib::encryptPlainTextRandomIVWithPlainTextKey(const std::string& plainText,
                                                                              const std::string& key) const
{
    const auto prefix = generateRandomIV16();
    const auto iv = generateRandomIV16();
    const auto hashedKey = sha256Length(key, kCCKeySizeAES256);
    if (!prefix || !iv || !hashedKey)
        return std::nullopt;
    // Neither the IV nor the prefix is kept in the output; the matching decrypt uses a fresh IV
    // and drops the first block instead.
    const auto cipher = encryptKeyIv(bytesOf(*prefix + plainText), *hashedKey, *iv);
    if (!cipher)
        return std::nullopt;
    return base64Encode(*cipher);
}

std::optional<std::string> CryptLib::decryptCipherTextRandomIVWithCipherTextKey(const std::string& cipherText,
                                                                                const std::string& key) const
{
    const auto iv = generateRandomIV16();
    const auto hashedKey = sha256Length(key, kCCKeySizeAES256);
    const auto cipher = base64Decode(cipherText);
    if (!iv || !hashedKey || !cipher)
        return std::nullopt;
    const auto plain = decryptKeyIv(*cipher, *hashedKey, *iv);
    // The wrong IV garbles exactly the first block, which holds the 16-byte
    // random prefix. Dropping it before reading the text keeps the round trip
    // working whatever the garbled bytes are.
    if (!plain || plain->size() < kCCBlockSizeAES128)
        return std::nullopt;
    std::string text(plain->begin() + kCCBlockSizeAES128, plain->end());
    if (!isValidUtf8(text))
        return std::nullopt;
    return text;
}

std::string CryptLib::md5(const std::string& input) const
{
    // Hashes only the bytes before the first zero. Without the library the answer is an empty
    // string; otherwise it is 32 lowercase hex characters.
    const std::string_view bytes = upToFirstZero(input);
    const CryptoLibrary* crypto = CryptoLibrary::shared();
    if (!crypto)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto->digest(bytes.data(), bytes.size(), digest, &length, crypto->md5(), nullptr);
    return hex(digest, length);
}

std::optional<std::string> CryptLib::generateRandomIV(std::size_t length) const
{
    // The cap keeps both the byte count and its base64 length, about four thirds of it, within int
    // for the library calls.
    if (length > static_cast<std::size_t>(INT_MAX) / 2)
        return std::nullopt;
    Bytes random(length);
    if (length > 0) {
        const CryptoLibrary* crypto = CryptoLibrary::shared();
        if (!crypto || crypto->randomBytes(random.data(), static_cast<int>(length)) != 1)
            return std::nullopt;
    }
    // The base64 text is cut to the byte count. For example, 16 random bytes give 24 characters
    // ending in padding, and the first 16, all from the alphabet, are kept. A length of 0 gives an
    // empty text.
    auto text = base64Encode(random);
    if (text)
        text->resize(length);
    return text;
}

std::optional<std::string> CryptLib::generateRandomIV16() const
{
    return generateRandomIV(kCCBlockSizeAES128);
}

std::optional<std::string> CryptLib::sha256Length(const std::string& key, std::size_t length) const
{
    const std::string_view bytes = upToFirstZero(key);
    // Any byte above 0x7F refuses the key, so non-ASCII keys give nothing.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return std::nullopt;
    }
    const CryptoLibrary* crypto = CryptoLibrary::shared();
    if (!crypto)
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int written = 0;
    if (crypto->digest(bytes.data(), bytes.size(), digest, &written, crypto->sha256(), nullptr) != 1)
        return std::nullopt;
    std::string text = hex(digest, written);
    // The 32-byte digest gives 64 hex characters: a length of 32 keeps the first 32, and a length
    // of 64 or more keeps all of them.
    if (length < text.size())
        text.resize(length);
    return text;
}
