#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// AES-128 over whole byte buffers in ECB mode with PKCS#7 padding. `data` is
// the buffer worked on; each operation answers a new buffer, or nothing when
// the cipher refuses (wrong length, bad padding, a key under 16 bytes).
class NSDataAES {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class CCOperation : std::uint32_t {
        kCCEncrypt = 0,
        kCCDecrypt = 1,
    };

    NSDataAES() = delete;

    static std::optional<Bytes> AES128EncryptedDataWithKey(const Bytes& data, const Bytes& key);
    static std::optional<Bytes> AES128DecryptedDataWithKey(const Bytes& data, const Bytes& key);
    static std::optional<Bytes> AES128EncryptedDataWithKeyIv(const Bytes& data, const Bytes& key,
                                                             const std::optional<Bytes>& iv);
    static std::optional<Bytes> AES128DecryptedDataWithKeyIv(const Bytes& data, const Bytes& key,
                                                             const std::optional<Bytes>& iv);
    // Only the first 16 bytes of the key are used. ECB chains nothing, so the
    // IV is accepted for the callers' sake and never read.
    static std::optional<Bytes> AES128OperationKeyIv(const Bytes& data, CCOperation operation, const Bytes& key,
                                                     const std::optional<Bytes>& iv);
};
