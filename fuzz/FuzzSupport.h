#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// What the harnesses share: a scratch folder private to the process and key
// files that the fuzzer can reach into.
class FuzzSupport {
public:
    using Bytes = std::vector<std::uint8_t>;

    FuzzSupport() = delete;

    // A folder in memory (/dev/shm) or else under the system's temporary
    // folder, made on first use and removed when the process ends normally.
    static const std::filesystem::path& scratchFolder();

    // The whole file replaced by `bytes`.
    static void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

    // A key file holding `plainText`: a fixed key, a fixed IV, then the
    // ciphertext, so that the fuzzer can reach past the cipher.
    static Bytes keyFileHolding(const Bytes& plainText);
};
