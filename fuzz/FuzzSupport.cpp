/*
 * Gives the fuzz harnesses one scratch folder per process, whole-file writes, and key files built
 * from a key, an IV and AES ciphertext.
 */
#include "fuzz/FuzzSupport.h"

#include "app/NSDataAES.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
constexpr std::size_t kKeyLength = 16;

struct ScratchFolder {
    ScratchFolder()
    {
        // In memory where the system offers it: the store syncs every save.
        std::error_code error;
        // The error_code overload means a missing /dev/shm falls back to the temporary folder
        // instead of throwing.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tarvolen-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern in place, and without a folder no harness can
        // run.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};
} // namespace

const std::filesystem::path& FuzzSupport::scratchFolder()
{
    // A function-local static is made on the first call, and its destructor removes the folder at
    // normal exit.
    static const ScratchFolder folder;
    return folder.path;
}

void FuzzSupport::writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

FuzzSupport::Bytes FuzzSupport::keyFileHolding(const Bytes& plainText)
{
    const Bytes key(kKeyLength, 0x5a);
    const Bytes iv(kKeyLength, 0x11);
    const auto cipherText = NSDataAES::AES128EncryptedDataWithKey(plainText, key);
    if (!cipherText)
        std::abort(); // encryption of any length must work
    // The layout is the key's 16 bytes, then the IV's 16 bytes, then the ciphertext.
    Bytes file = key;
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipherText->begin(), cipherText->end());
    return file;
}
