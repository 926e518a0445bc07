#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <string>

// The libcrypto routines the key-file and CryptLib code call, looked up in the
// shared library when first needed rather than linked: nothing on the first
// screen uses them, and mapping and relocating libcrypto at process start is a
// measurable part of the start-up time. OpenSSL's headers still give the
// routines' prototypes, so each pointer has the exact type of its routine.
class CryptoLibrary {
public:
    // The library of the process, opened on the first call from any thread and
    // kept to the end; nothing when it or one of its routines cannot be
    // loaded, sharedError() then saying why. The environment variable
    // TARVOLEN_CRYPTO_LIBRARY, when set, names the library to open instead of
    // the one the build was made with; tests use it to stand in a missing one.
    static const CryptoLibrary* shared();
    static const std::string& sharedError();

    // Opens `soname` and looks up every routine; nothing, with the reason in
    // `error`, when any of them is missing.
    static std::unique_ptr<CryptoLibrary> load(const std::string& soname, std::string& error);

    // The soname of the libcrypto the build found.
    static const char* buildSoname();

    ~CryptoLibrary();
    CryptoLibrary(const CryptoLibrary&) = delete;
    CryptoLibrary& operator=(const CryptoLibrary&) = delete;

    decltype(&::EVP_aes_128_ecb) aes128Ecb = nullptr;
    decltype(&::EVP_aes_256_cbc) aes256Cbc = nullptr;
    decltype(&::EVP_CIPHER_get_key_length) cipherKeyLength = nullptr;
    decltype(&::EVP_CIPHER_get_iv_length) cipherIvLength = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) cipherContextNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherContextFree = nullptr;
    decltype(&::EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&::EVP_CIPHER_CTX_set_padding) cipherSetPadding = nullptr;
    decltype(&::EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&::EVP_CipherFinal_ex) cipherFinal = nullptr;
    decltype(&::EVP_EncodeBlock) encodeBlock = nullptr;
    decltype(&::EVP_Digest) digest = nullptr;
    decltype(&::EVP_md5) md5 = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::RAND_bytes) randomBytes = nullptr;

private:
    explicit CryptoLibrary(void* handle);

    void* m_handle;
};
