#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service-key file among the resources: a 16-byte AES-128 key, a 16-byte
// IV, then the AES-128-ECB ciphertext of a JSON object whose member
// "ooqcMksp" is the lookup service's key. The main card screen reads it once
// when it loads; the build tool writes it and checks what it holds.
//
// Every failure leaves the key absent and writes one console line; none of
// them quotes the file or its plaintext, which hold the key.
class ServiceKeyFile {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::string_view resourceName = "RedevirUrez_iOS";
    static constexpr std::string_view resourceType = "dat";
    static constexpr std::string_view serviceKeyMember = "ooqcMksp";
    // A key file holds one flat object; a deeper document is refused before
    // it is built, so nothing walks an unbounded depth.
    static constexpr std::size_t maximumDepth = 64;
    // A few dozen bytes in practice; anything past this is not a key file.
    static constexpr std::uintmax_t maximumFileSize = 1 << 20;
    // What the console shows in place of the key.
    static constexpr std::string_view maskedValue = "<redacted>";

    ServiceKeyFile() = delete;

    // The key file of the main bundle. A file that is missing or unreadable
    // writes "Unable to load data: " and the reason.
    static std::optional<std::string> loadFromMainBundle();
    static std::optional<std::string> load(const std::filesystem::path& path);

    // The service key in a key file's bytes. Console lines, in order: the
    // decryption's "keydata count: 16"; then "Failed to decrypt: …" for a file
    // that does not decrypt, "Failed to load: …" for a plaintext that is not
    // JSON, or else the object with its key masked. A JSON value that is not
    // an object, or an object whose member is missing or not a text, gives no
    // key and no further line.
    static std::optional<std::string> read(const Bytes& fileBytes);

    // A new key file for the service key, under a fresh random AES key and IV.
    // Nothing, with the reason in `error`, when the key is not UTF-8 text or
    // no random bytes are to be had.
    static std::optional<Bytes> make(std::string_view serviceKey, std::string& error);
};
