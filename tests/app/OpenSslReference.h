/*
 * Inline helpers over libcrypto's EVP interface that tests use as an independent yardstick. crypt
 * runs one whole encrypt or decrypt pass and throws on any failure. base64 encodes with
 * EVP_EncodeBlock. bytes, text and fromHex convert between strings and byte vectors.
 */
#pragma once

// Independent answers straight from libcrypto, to check the routines under
// test against rather than against themselves.

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline std::string text(const Bytes& data)
{
    return std::string(data.begin(), data.end());
}

// One cipher pass; `padding` off lets a test build blocks that are not
// validly padded.
inline Bytes crypt(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& input,
                   bool padding = true)
{
    // The unique_ptr frees the context on every path, including the throws below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // An empty IV is passed as null, as ECB takes none.
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                          encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher init");
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Update and final together write at most one block more than the input, so this size is
    // enough; the vector is cut to the true count afterwards. For example, 16 padded bytes in give
    // 32 out.
    Bytes output(input.size() + 16);
    int written = 0;
    int finalWritten = 0;
    // A decryption with bad padding fails in EVP_CipherFinal_ex and throws here instead of
    // returning bytes.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        throw std::runtime_error("cipher pass");
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

inline std::string base64(const Bytes& data)
{
    // EVP_EncodeBlock writes four characters for each started 3-byte group, then a NUL. For 5
    // bytes that is 8 + 1 = 9, and the resize drops the NUL.
    std::string encoded(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), data.data(), static_cast<int>(data.size()));
    encoded.resize(static_cast<std::size_t>(written));
    return encoded;
}

inline Bytes fromHex(const std::string& hexText)
{
    Bytes data;
    // Reads two digits at a time, so an odd last digit is left out.
    for (std::size_t i = 0; i + 1 < hexText.size(); i += 2)
        data.push_back(static_cast<std::uint8_t>(std::stoi(hexText.substr(i, 2), nullptr, 16)));
    return data;
}

} // namespace reference
