#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the harnesses share: a scratch folder private to the process, key files
// written the way the build writes them, and the one call that reads a key file
// as the application does.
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

    // The service key as the application reads it from a key file's bytes, or
    // nothing when the file gives none. The application's reader is the only
    // code this runs.
    static std::optional<std::string> readServiceKey(const Bytes& keyFile);
};
