// The lookup service's reply body, as the HTTP client hands it to the decoder.
#include "app/BinNumber.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <typename T> void put(nlohmann::json& object, BinNumber::CodingKeys key, const std::optional<T>& value)
{
    if (value)
        object[std::string(BinNumber::stringValue(key))] = *value;
}

// The decoded reply written back as the service would have sent it.
std::string encoded(const BinNumber& reply)
{
    using K = BinNumber::CodingKeys;
    nlohmann::json object = nlohmann::json::object();
    put(object, K::apiError, reply.apiError);
    put(object, K::apierrormsg, reply.apierrormsg);
    put(object, K::cardnumber, reply.cardnumber);
    put(object, K::cardbrand, reply.cardbrand);
    put(object, K::cardcategory, reply.cardcategory);
    put(object, K::cardtype, reply.cardtype);
    put(object, K::country, reply.country);
    put(object, K::countrycode, reply.countrycode);
    put(object, K::countrycode3, reply.countrycode3);
    put(object, K::currencycode, reply.currencycode);
    put(object, K::ipblocklisted, reply.ipblocklisted);
    put(object, K::ipblocklists, reply.ipblocklists);
    put(object, K::ipcity, reply.ipcity);
    put(object, K::ipcountry, reply.ipcountry);
    put(object, K::ipcountrycode, reply.ipcountrycode);
    put(object, K::ipcountrycode3, reply.ipcountrycode3);
    put(object, K::ipmatchesbin, reply.ipmatchesbin);
    put(object, K::ipregion, reply.ipregion);
    put(object, K::issuer, reply.issuer);
    put(object, K::issuerphone, reply.issuerphone);
    put(object, K::issuerwebsite, reply.issuerwebsite);
    put(object, K::valid, reply.valid);
    // Decoded texts are valid UTF-8, so this cannot throw; if it does, the
    // fuzzer reports the escaped exception.
    return object.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto reply = BinNumber::decode(body);
    if (!reply.ok()) {
        if (reply.error().empty())
            std::abort(); // every failure says why on the console
        return 0;
    }
    // What decodes once decodes again, to the same reply, from its own text.
    const std::string text = encoded(reply.value());
    const auto again = BinNumber::decode(std::string_view(text));
    if (!again.ok() || !(again.value() == reply.value()))
        std::abort();
    return 0;
}
