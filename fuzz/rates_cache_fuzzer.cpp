// The rates cache blob kept in the user defaults: any bytes read as the
// cached binary property list. What decodes is written again and reads back
// the same, as long as its texts are UTF-8: a property list's ASCII string may
// carry any byte, and such a text is not written back as it was read (the
// cache is only ever written from a JSON reply, whose texts are UTF-8).
#include "converters/LatestCurrency.h"

#include <unicode/unistr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isUtf8(const std::string& text)
{
    std::string again;
    icu::UnicodeString::fromUTF8(text).toUTF8String(again);
    return again == text;
}

bool textsAreUtf8(const LatestCurrency& reply)
{
    for (const std::string* text : {&reply.result, &reply.documentation, &reply.termsOfUse, &reply.timeLastUpdateUTC,
                                    &reply.timeNextUpdateUTC, &reply.baseCode})
        if (!isUtf8(*text))
            return false;
    for (const auto& [code, rate] : reply.conversionRates)
        if (!isUtf8(code))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply = LatestCurrency::decodePropertyList(std::vector<std::uint8_t>(data, data + size));
    if (!reply.ok()) {
        if (reply.error().empty())
            std::abort();
        return 0;
    }
    for (const auto& [code, rate] : reply->conversionRates)
        if (!std::isfinite(rate))
            std::abort();
    (void)reply->description();
    if (!textsAreUtf8(reply.value()))
        return 0;
    const auto cached = reply->encodePropertyList();
    if (!cached)
        std::abort(); // a blob with a NUL character in a text is refused, so every decoded one encodes
    const auto again = LatestCurrency::decodePropertyList(*cached);
    if (!again.ok() || !(again.value() == reply.value()))
        std::abort();
    return 0;
}
