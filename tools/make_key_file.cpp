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

#include "app/ServiceKeyFile.h"
#include "platform/core/Console.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = ServiceKeyFile::Bytes;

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

// Whether the file at `path` is a service-key file holding `serviceKey`,
// read exactly as the application reads it.
bool holdsServiceKey(const std::filesystem::path& path, const std::string& serviceKey)
{
    const auto bytes = readFile(path);
    return bytes && ServiceKeyFile::read(*bytes) == serviceKey;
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
    // The reader's diagnostics are the application's console lines, not the tool's.
    platform::Console::setSink([](const std::string& /*line*/) {});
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

    std::string reason;
    const auto file = ServiceKeyFile::make(*serviceKey, reason);
    if (!file) {
        std::cerr << "tarvolen_make_key_file: " << reason << "\n";
        return 1;
    }

    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::error_code error;
    if (options->output.has_parent_path())
        std::filesystem::create_directories(options->output.parent_path(), error);
    const std::filesystem::path temporary = options->output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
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
