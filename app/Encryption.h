#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Opens the service-key file that ships with the resources: bytes 0-15 are the
// AES-128 key, 16-31 an IV (unused by ECB), the rest the ciphertext.
class Encryption {
public:
    Encryption() = delete;

    // The plaintext, or nothing when the file is shorter than its 32-byte head
    // or its ciphertext does not decrypt.
    static std::optional<std::vector<std::uint8_t>> decryptKeyFile(const std::vector<std::uint8_t>& data);
};
