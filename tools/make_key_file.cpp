// Writes the service-key file that the application reads at run time:
// a fresh 16-byte AES-128 key, a 16-byte IV, then the AES-128-ECB/PKCS#7
// ciphertext of {"ooqcMksp": "<lookup service key>"}.
//
// The lookup service key comes from TARVOLEN_LOOKUP_SERVICE_KEY in the
// environment, else from the file given with --key-file, else it is empty.
// The key is never printed. An existing output that already holds the same
// key is left untouched, so the resources are not rebuilt on every run.
//
// Usage: tarvolen_make_key_file --output <file> [--key-file <file>]

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::size_t keyLength = 16;
constexpr std::size_t ivLength = 16;
constexpr const char* serviceKeyMember = "ooqcMksp";

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<Bytes> aes128Ecb(bool encrypt, const Bytes& key, const Bytes& input)
{
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    Bytes output(input.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

std::optional<Bytes> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Whether the file at `path` is a service-key file holding `serviceKey`.
bool holdsServiceKey(const std::filesystem::path& path, const std::string& serviceKey)
{
    const auto bytes = readFile(path);
    if (!bytes || bytes->size() < keyLength + ivLength)
        return false;
    const Bytes key(bytes->begin(), bytes->begin() + keyLength);
    const Bytes cipherText(bytes->begin() + keyLength + ivLength, bytes->end());
    const auto plain = aes128Ecb(false, key, cipherText);
    if (!plain)
        return false;
    const auto object = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
    if (!object.is_object())
        return false;
    const auto member = object.find(serviceKeyMember);
    return member != object.end() && member->is_string() && member->get<std::string>() == serviceKey;
}

struct Options {
    std::filesystem::path output;
    std::filesystem::path keyFile;
};

std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--output" || argument == "--key-file") && i + 1 < argc) {
            (argument == "--output" ? options.output : options.keyFile) = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (options.output.empty())
        return std::nullopt;
    return options;
}

// The configured key; nothing when a key file is named but cannot be read.
std::optional<std::string> configuredServiceKey(const Options& options)
{
    if (const char* fromEnvironment = std::getenv("TARVOLEN_LOOKUP_SERVICE_KEY"); fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    if (options.keyFile.empty())
        return std::string();
    const auto bytes = readFile(options.keyFile);
    if (!bytes)
        return std::nullopt;
    std::string key(bytes->begin(), bytes->end());
    // An editor's final line break is not part of the key.
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
        key.pop_back();
    return key;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << "usage: tarvolen_make_key_file --output <file> [--key-file <file>]\n";
        return 2;
    }
    const auto serviceKey = configuredServiceKey(*options);
    if (!serviceKey) {
        std::cerr << "tarvolen_make_key_file: cannot read the key file " << options->keyFile << "\n";
        return 1;
    }
    if (holdsServiceKey(options->output, *serviceKey))
        return 0;

    std::string plainText;
    try {
        plainText = nlohmann::json{{serviceKeyMember, *serviceKey}}.dump();
    } catch (const nlohmann::json::exception&) {
        std::cerr << "tarvolen_make_key_file: the lookup service key is not valid UTF-8\n";
        return 1;
    }

    Bytes key(keyLength);
    Bytes iv(ivLength);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1 ||
        RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        std::cerr << "tarvolen_make_key_file: no random bytes available\n";
        return 1;
    }
    const auto cipherText = aes128Ecb(true, key, Bytes(plainText.begin(), plainText.end()));
    if (!cipherText) {
        std::cerr << "tarvolen_make_key_file: encryption failed\n";
        return 1;
    }

    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::error_code error;
    if (options->output.has_parent_path())
        std::filesystem::create_directories(options->output.parent_path(), error);
    const std::filesystem::path temporary = options->output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(key.data()), static_cast<std::streamsize>(key.size()));
        out.write(reinterpret_cast<const char*>(iv.data()), static_cast<std::streamsize>(iv.size()));
        out.write(reinterpret_cast<const char*>(cipherText->data()), static_cast<std::streamsize>(cipherText->size()));
        if (!out.flush()) {
            std::cerr << "tarvolen_make_key_file: cannot write " << temporary << "\n";
            return 1;
        }
    }
    std::filesystem::rename(temporary, options->output, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        std::cerr << "tarvolen_make_key_file: cannot write " << options->output << "\n";
        return 1;
    }
    if (serviceKey->empty())
        std::cerr << "tarvolen_make_key_file: no lookup service key configured; the key file holds an empty one\n";
    return 0;
}
