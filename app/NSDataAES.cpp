/*
 * Every public entry point funnels into AES128OperationKeyIv. It checks the key, maps the
 * operation to a cipher direction and hands the work to AesPass as AES-128-ECB.
 */
#include "app/NSDataAES.h"

#include "app/AesPass.h"

namespace {
constexpr std::size_t kCCKeySizeAES128 = 16;
}

std::optional<NSDataAES::Bytes> NSDataAES::AES128EncryptedDataWithKey(const Bytes& data, const Bytes& key)
{
    // The two-argument forms pass no IV, which gives the same result as passing one, since the IV
    // is never read.
    return AES128EncryptedDataWithKeyIv(data, key, std::nullopt);
}

std::optional<NSDataAES::Bytes> NSDataAES::AES128DecryptedDataWithKey(const Bytes& data, const Bytes& key)
{
    return AES128DecryptedDataWithKeyIv(data, key, std::nullopt);
}

std::optional<NSDataAES::Bytes> NSDataAES::AES128EncryptedDataWithKeyIv(const Bytes& data, const Bytes& key,
                                                                        const std::optional<Bytes>& iv)
{
    return AES128OperationKeyIv(data, CCOperation::kCCEncrypt, key, iv);
}

std::optional<NSDataAES::Bytes> NSDataAES::AES128DecryptedDataWithKeyIv(const Bytes& data, const Bytes& key,
                                                                        const std::optional<Bytes>& iv)
{
    return AES128OperationKeyIv(data, CCOperation::kCCDecrypt, key, iv);
}

std::optional<NSDataAES::Bytes> NSDataAES::AES128OperationKeyIv(const Bytes& data, CCOperation operation,
                                                                const Bytes& key, const std::optional<Bytes>& /*iv*/)
{
    // A shorter key would have the cipher read past its end.
    if (key.size() < kCCKeySizeAES128)
        return std::nullopt;
    AesPass::Direction direction;
    switch (operation) {
    case CCOperation::kCCEncrypt:
        direction = AesPass::Direction::encrypt;
        break;
    case CCOperation::kCCDecrypt:
        direction = AesPass::Direction::decrypt;
        break;
    // An operation value outside the two enumerators, as a cast from another integer can give,
    // answers nothing rather than guessing a direction.
    default:
        return std::nullopt;
    }
    // A 24-byte key, for example, sends bytes 0 to 15 to the cipher and drops the other 8. The
    // empty braces fill the IV slot.
    return AesPass::run(AesPass::Cipher::aes128Ecb, direction, std::span(key).first(kCCKeySizeAES128), {}, data);
}
