#include "app/ServiceKeyFile.h"

#include "app/Encryption.h"
#include "app/NSDataAES.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

namespace {

using json = nlohmann::json;

constexpr std::size_t headLength = 32;
constexpr std::string_view failedToLoad = "Failed to load: ";
constexpr std::string_view failedToDecrypt = "Failed to decrypt: ";
constexpr std::string_view unableToLoad = "Unable to load data: ";

// Builds the document from the parser's events, refusing it once it nests
// deeper than the bound. The reasons it gives never quote the input.
class BoundedBuilder {
public:
    json root;
    std::string failure;

    bool null() { return add(json(nullptr)); }
    bool boolean(bool value) { return add(json(value)); }
    bool number_integer(json::number_integer_t value) { return add(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return add(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t& /*text*/) { return add(json(value)); }
    bool string(json::string_t& value) { return add(json(std::move(value))); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return open(json::object()); }
    bool key(json::string_t& value)
    {
        m_key = std::move(value);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& exception)
    {
        // The library's own text quotes the bytes near the error: only the
        // kind of error and where it is are kept.
        const std::string where = " at byte " + std::to_string(position);
        if (exception.id == 406)
            failure = "the key file's text holds a number out of range" + where;
        else
            failure = "the key file's text is not valid JSON" + where;
        return false;
    }

private:
    json* place(json value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        json& container = *m_open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        json& slot = container[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool add(json value)
    {
        place(std::move(value));
        return true;
    }
    bool open(json container)
    {
        if (m_open.size() >= ServiceKeyFile::maximumDepth) {
            failure =
                "the key file's text nests deeper than " + std::to_string(ServiceKeyFile::maximumDepth) + " levels";
            return false;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    // Containers still open, innermost last. A pointer stays valid because
    // nothing is added to a container while one of its children is open.
    std::vector<json*> m_open;
    std::string m_key;
};

// The parsed plaintext, or nothing with the reason written to the console.
std::optional<json> parsePlainText(const ServiceKeyFile::Bytes& plainText)
{
    BoundedBuilder builder;
    bool parsed = false;
    try {
        parsed = json::sax_parse(plainText.begin(), plainText.end(), &builder);
    } catch (const std::exception&) {
        // Only running out of memory is left to throw here.
        builder.failure = "the key file's text could not be parsed";
    }
    if (!parsed) {
        if (builder.failure.empty())
            builder.failure = "the key file's text could not be parsed";
        platform::Console::log(std::string(failedToLoad) + builder.failure);
        return std::nullopt;
    }
    return std::move(builder.root);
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
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        platform::Console::log(std::string(unableToLoad) + error.message() + ": " + path.string());
        return std::nullopt;
    }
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
        platform::Console::log(std::string(failedToDecrypt) +
                               (fileBytes.size() < headLength
                                    ? "the key file is shorter than its 32-byte key and IV"
                                    : "the key file's ciphertext does not decrypt with its key"));
        return std::nullopt;
    }
    auto document = parsePlainText(*plainText);
    if (!document || !document->is_object())
        return std::nullopt;

    // The key is taken out and the mask put in its place, so the diagnostic
    // is written from the document itself, without a copy.
    std::optional<std::string> serviceKey;
    if (auto member = document->find(serviceKeyMember); member != document->end()) {
        if (member->is_string())
            serviceKey = std::move(member->get_ref<std::string&>());
        *member = maskedValue;
    }
    platform::Console::log(document->dump(-1, ' ', false, json::error_handler_t::replace));
    return serviceKey;
}

std::optional<ServiceKeyFile::Bytes> ServiceKeyFile::make(std::string_view serviceKey, std::string& error)
{
    std::string plainText;
    try {
        plainText = json{{serviceKeyMember, serviceKey}}.dump();
    } catch (const json::exception&) {
        error = "the lookup service key is not valid UTF-8";
        return std::nullopt;
    }
    Bytes key(16);
    Bytes iv(16);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1 ||
        RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        error = "no random bytes available";
        return std::nullopt;
    }
    const auto cipherText = NSDataAES::AES128EncryptedDataWithKeyIv(Bytes(plainText.begin(), plainText.end()), key, iv);
    if (!cipherText) {
        error = "encryption failed";
        return std::nullopt;
    }
    Bytes file = std::move(key);
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipherText->begin(), cipherText->end());
    return file;
}
