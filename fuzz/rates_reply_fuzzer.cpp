// The rates service's reply body, as the HTTP client hands it to the decoder.
// A reply that decodes is cached as a property list; that cache must read back
// as the same reply.
#include "converters/LatestCurrency.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply = LatestCurrency::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply.ok()) {
        if (reply.error().empty())
            std::abort(); // every failure says why on the console
        return 0;
    }
    for (const auto& [code, rate] : reply->conversionRates)
        if (!std::isfinite(rate))
            std::abort();
    (void)reply->description();
    const auto cached = reply->encodePropertyList();
    if (!cached)
        return 0; // a text with a NUL character: the cache is cleared instead
    const auto again = LatestCurrency::decodePropertyList(*cached);
    if (!again.ok() || !(again.value() == reply.value()))
        std::abort();
    return 0;
}
