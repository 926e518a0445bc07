/*
 * Turns the key file into the service key along one path. loadFromMainBundle finds the resource,
 * and load checks the size and reads the bytes. read then decrypts them, parses the JSON with a
 * depth limit and masks the key before logging. make builds the same layout in the other
 * direction: a random key, a random IV, then the ciphertext.
 */
#include "app/ServiceKeyFile.h"

#include "app/CryptoLibrary.h"
#include "app/Encryption.h"
#include "app/JsonReader.h"
#include "app/NSDataAES.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using json = nlohmann::json;

// The 16-byte key and 16-byte IV at the head of every file that make writes; a file under 32 bytes
// cannot hold them.
constexpr std::size_t headLength = 32;
constexpr std::string_view failedToLoad = "Failed to load: ";
constexpr std::string_view failedToDecrypt = "Failed to decrypt: ";
constexpr std::string_view unableToLoad = "Unable to load data: ";

// The parsed plaintext, or nothing with the reason written to the console.
std::optional<json> parsePlainText(const ServiceKeyFile::Bytes& plainText)
{
    // The depth limit makes a deeply nested plaintext fail inside the parser instead of being
    // built.
    auto document =
        JsonReader::parse(std::string_view(reinterpret_cast<const char*>(plainText.data()), plainText.size()),
                          ServiceKeyFile::maximumDepth);
    if (!document) {
        platform::Console::log(std::string(failedToLoad) + document.error());
        return std::nullopt;
    }
    return std::move(document).value();
}

} // namespace

std::optional<std::string> ServiceKeyFile::loadFromMainBundle()
{
    const auto path = platform::Bundle::main().pathForResource(std::string(resourceName), std::string(resourceType));
    if (!path) {
        platform::Console::log(std::string(unableToLoad) + "the key file " + std::string(resourceName) + "." +
                               std::string(resourceType) + " is not among the resources");
        return std::nullopt;
    }
    return load(*path);
}

std::optional<std::string> ServiceKeyFile::load(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload reports a missing or unreadable path through error instead of
    // throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        platform::Console::log(std::string(unableToLoad) + error.message() + ": " + path.string());
        return std::nullopt;
    }
    // maximumFileSize is 1 << 20, so a file of 1048576 bytes passes and one of 1048577 is refused
    // before anything is read.
    if (size > maximumFileSize) {
        platform::Console::log(std::string(unableToLoad) + "the key file is larger than " +
                               std::to_string(maximumFileSize) + " bytes: " + path.string());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::Console::log(std::string(unableToLoad) + std::strerror(errno) + ": " + path.string());
        return std::nullopt;
    }
    // Reads the whole file as raw bytes; binary mode keeps line endings from being translated.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        platform::Console::log(std::string(unableToLoad) + "read error: " + path.string());
        return std::nullopt;
    }
    return read(bytes);
}

std::optional<std::string> ServiceKeyFile::read(const Bytes& fileBytes)
{
    const auto plainText = Encryption::decryptKeyFile(fileBytes);
    if (!plainText) {
        std::string reason;
        // The reason is chosen after the failure, in this order: too short first, then no library,
        // otherwise a key that does not fit the ciphertext.
        if (fileBytes.size() < headLength)
            reason = "the key file is shorter than its 32-byte key and IV";
        else if (!CryptoLibrary::shared())
            reason = "the cryptography library is unavailable: " + CryptoLibrary::sharedError();
        else
            reason = "the key file's ciphertext does not decrypt with its key";
        platform::Console::log(std::string(failedToDecrypt) + reason);
        return std::nullopt;
    }
    auto document = parsePlainText(*plainText);
    if (!document || !document->is_object())
        return std::nullopt;

    // The key is taken out and the mask put in its place, so the diagnostic
    // is written from the document itself, without a copy.
    std::optional<std::string> serviceKey;
    if (auto member = document->find(serviceKeyMember); member != document->end()) {
        // Only a text member gives a key, but any member under that name is masked, so a number or
        // object stored there is never logged either.
        if (member->is_string())
            serviceKey = std::move(member->get_ref<std::string&>());
        *member = maskedValue;
    }
    // Compact output. The replace handler turns invalid UTF-8 into replacement characters instead
    // of throwing while logging.
    platform::Console::log(document->dump(-1, ' ', false, json::error_handler_t::replace));
    return serviceKey;
}

std::optional<ServiceKeyFile::Bytes> ServiceKeyFile::make(std::string_view serviceKey, std::string& error)
{
    std::string plainText;
    try {
        // dump throws on a key that is not valid UTF-8; the exception is caught and reported
        // through error.
        plainText = json{{serviceKeyMember, serviceKey}}.dump();
    } catch (const json::exception&) {
        error = "the lookup service key is not valid UTF-8";
        return std::nullopt;
    }
    const CryptoLibrary* crypto = CryptoLibrary::shared();
    if (!crypto) {
        error = "the cryptography library is unavailable: " + CryptoLibrary::sharedError();
        return std::nullopt;
    }
    Bytes key(16);
    Bytes iv(16);
    // Any return other than 1 counts as a failure.
    if (crypto->randomBytes(key.data(), static_cast<int>(key.size())) != 1 ||
        crypto->randomBytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        error = "no random bytes available";
        return std::nullopt;
    }
    const auto cipherText = NSDataAES::AES128EncryptedDataWithKeyIv(Bytes(plainText.begin(), plainText.end()), key, iv);
    if (!cipherText) {
        error = "encryption failed";
        return std::nullopt;
    }
    // The key's buffer becomes the head of the file, followed by the IV and then the ciphertext:
    // 16 + 16 bytes and then the ciphertext, the same split that read expects.
    Bytes file = std::move(key);
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipherText->begin(), cipherText->end());
    return file;
}
