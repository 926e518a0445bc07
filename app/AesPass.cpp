#include "app/AesPass.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

constexpr std::size_t blockSize = 16;

} // namespace

std::optional<std::vector<std::uint8_t>> AesPass::run(Cipher cipher, Direction direction,
                                                      std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv,
                                                      std::span<const std::uint8_t> input)
{
    const EVP_CIPHER* algorithm = cipher == Cipher::aes128Ecb ? EVP_aes_128_ecb() : EVP_aes_256_cbc();
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(algorithm));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(algorithm));
    if (key.size() < keyLength || iv.size() < ivLength)
        return std::nullopt;
    if (input.size() > static_cast<std::size_t>(INT_MAX) - blockSize)
        return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    const int encrypting = direction == Direction::encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(context.get(), algorithm, nullptr, key.data(), ivLength ? iv.data() : nullptr, encrypting) !=
        1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(context.get(), 1);

    std::vector<std::uint8_t> output(input.size() + blockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}
