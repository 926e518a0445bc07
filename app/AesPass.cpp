/*
 * Runs one AES pass through libcrypto functions reached via CryptoLibrary::shared(). It picks the
 * cipher and checks the key and IV spans against that cipher's lengths. It then initialises a
 * context, turns padding on, and runs update and final into one buffer, which it trims to the
 * bytes written. Any refusal along the way answers nothing.
 */
#include "app/AesPass.h"

#include "app/CryptoLibrary.h"

#include <climits>
#include <memory>

namespace {

// Frees the context through the same loaded library that made it, so every early return below
// releases it.
struct ContextDeleter {
    decltype(&::EVP_CIPHER_CTX_free) free;
    void operator()(EVP_CIPHER_CTX* context) const { free(context); }
};

constexpr std::size_t blockSize = 16;

} // namespace

std::optional<std::vector<std::uint8_t>> AesPass::run(Cipher cipher, Direction direction,
                                                      std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv,
                                                      std::span<const std::uint8_t> input)
{
    const CryptoLibrary* crypto = CryptoLibrary::shared();
    if (!crypto)
        return std::nullopt;
    const EVP_CIPHER* algorithm = cipher == Cipher::aes128Ecb ? crypto->aes128Ecb() : crypto->aes256Cbc();
    const auto keyLength = static_cast<std::size_t>(crypto->cipherKeyLength(algorithm));
    const auto ivLength = static_cast<std::size_t>(crypto->cipherIvLength(algorithm));
    if (key.size() < keyLength || iv.size() < ivLength)
        return std::nullopt;
    // The output may reach the input size plus one block, and lengths are passed to the library as
    // int, so both must fit.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - blockSize)
        return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(crypto->cipherContextNew(),
                                                            ContextDeleter{crypto->cipherContextFree});
    if (!context)
        return std::nullopt;
    const int encrypting = direction == Direction::encrypt ? 1 : 0;
    // ECB reports an IV length of zero, so it is given no IV pointer.
    if (crypto->cipherInit(context.get(), algorithm, nullptr, key.data(), ivLength ? iv.data() : nullptr, encrypting) !=
        1)
        return std::nullopt;
    crypto->cipherSetPadding(context.get(), 1);

    // For example, encrypting 20 bytes: update writes 16 and holds 4, final pads those to one
    // block, so 32 of the 36 bytes are kept.
    std::vector<std::uint8_t> output(input.size() + blockSize);
    int written = 0;
    if (crypto->cipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int finalWritten = 0;
    if (crypto->cipherFinal(context.get(), output.data() + written, &finalWritten) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}
