#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One AES pass with PKCS#7 padding over a whole buffer, into one output buffer
// sized to the input plus one block. Shared by the key-file routines (AES-128,
// ECB) and CryptLib (AES-256, CBC).
class AesPass {
public:
    enum class Cipher {
        aes128Ecb, // 16-byte key, no IV
        aes256Cbc, // 32-byte key, 16-byte IV
    };
    enum class Direction { encrypt, decrypt };

    AesPass() = delete;

    // `key` and `iv` must hold at least the cipher's key and IV length; only
    // that many bytes are read. Answers nothing when the cipher reports an
    // error, such as a ciphertext that is not whole blocks or bad padding.
    static std::optional<std::vector<std::uint8_t>> run(Cipher cipher, Direction direction,
                                                        std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t> iv,
                                                        std::span<const std::uint8_t> input);
};
