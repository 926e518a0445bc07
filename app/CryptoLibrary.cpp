/*
 * Opens libcrypto with dlopen on first use and binds each routine the class exposes to its dlsym
 * address. sharedState() builds one process-wide Shared that holds either a complete library or
 * the reason there is none. shared() and sharedError() only read it, and load() is the step it and
 * tests both go through.
 */
#include "app/CryptoLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// dlerror()'s text of the last failure, or `fallback` when it has none.
std::string lastDlError(const std::string& fallback)
{
    // dlerror() returns null when no failure was recorded since the previous call, hence the
    // fallback text.
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

template <typename Routine> bool lookUp(void* handle, const char* name, Routine& routine, std::string& error)
{
    // Clears any stale message so that, if dlsym fails, the text read next belongs to this lookup.
    dlerror();
    void* address = dlsym(handle, name);
    if (!address) {
        error = lastDlError(std::string(name) + " is missing");
        return false;
    }
    routine = reinterpret_cast<Routine>(address);
    return true;
}

struct Shared {
    std::unique_ptr<CryptoLibrary> library;
    std::string error;
};

// Loaded once even under concurrent first calls, since the language initialises a function-local
// static exactly once; a failed load is kept as well and is not retried.
const Shared& sharedState()
{
    // Never destroyed: routines may still be called from other static
    // destructors at exit, and libcrypto keeps its own exit handlers.
    static const Shared* const state = [] {
        auto* loaded = new Shared;
        const char* named = std::getenv("TARVOLEN_CRYPTO_LIBRARY");
        // A variable that is set but empty counts as unset, so the build's soname is used.
        const std::string soname = named && *named ? named : CryptoLibrary::buildSoname();
        loaded->library = CryptoLibrary::load(soname, loaded->error);
        return loaded;
    }();
    return *state;
}

} // namespace

const CryptoLibrary* CryptoLibrary::shared()
{
    return sharedState().library.get();
}

const std::string& CryptoLibrary::sharedError()
{
    return sharedState().error;
}

const char* CryptoLibrary::buildSoname()
{
    return TARVOLEN_CRYPTO_SONAME;
}

std::unique_ptr<CryptoLibrary> CryptoLibrary::load(const std::string& soname, std::string& error)
{
    dlerror();
    // RTLD_NOW resolves everything at open, so a broken library fails here; RTLD_LOCAL keeps its
    // symbols from resolving other libraries.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = lastDlError(soname + " cannot be opened");
        return nullptr;
    }
    // Owned before the lookups so that an early return destroys it, and its destructor closes the
    // handle.
    std::unique_ptr<CryptoLibrary> library(new CryptoLibrary(handle));
    // Every routine or none: a library without one of them serves nothing.
    const bool complete = lookUp(handle, "EVP_aes_128_ecb", library->aes128Ecb, error) &&
                          lookUp(handle, "EVP_aes_256_cbc", library->aes256Cbc, error) &&
                          lookUp(handle, "EVP_CIPHER_get_key_length", library->cipherKeyLength, error) &&
                          lookUp(handle, "EVP_CIPHER_get_iv_length", library->cipherIvLength, error) &&
                          lookUp(handle, "EVP_CIPHER_CTX_new", library->cipherContextNew, error) &&
                          lookUp(handle, "EVP_CIPHER_CTX_free", library->cipherContextFree, error) &&
                          lookUp(handle, "EVP_CipherInit_ex", library->cipherInit, error) &&
                          lookUp(handle, "EVP_CIPHER_CTX_set_padding", library->cipherSetPadding, error) &&
                          lookUp(handle, "EVP_CipherUpdate", library->cipherUpdate, error) &&
                          lookUp(handle, "EVP_CipherFinal_ex", library->cipherFinal, error) &&
                          lookUp(handle, "EVP_EncodeBlock", library->encodeBlock, error) &&
                          lookUp(handle, "EVP_Digest", library->digest, error) &&
                          lookUp(handle, "EVP_md5", library->md5, error) &&
                          lookUp(handle, "EVP_sha256", library->sha256, error) &&
                          lookUp(handle, "RAND_bytes", library->randomBytes, error);
    // The && chain stops at the first missing routine, so `error` names only that one.
    if (!complete)
        return nullptr;
    return library;
}

CryptoLibrary::CryptoLibrary(void* handle) : m_handle(handle) {}

CryptoLibrary::~CryptoLibrary()
{
    dlclose(m_handle);
}
