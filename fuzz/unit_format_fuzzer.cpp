// The unit converter's result texts and the amount's grouped form, for any
// double, in every installed ICU locale. At start every locale formats a few
// values once; then the input picks a value (8 bytes) and a locale (2 bytes).
#include "converters/AmountEntryRules.h"
#include "converters/UnitConverter.h"
#include "fuzz/FuzzCheck.h"

#include <unicode/locid.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(double value, const icu::Locale& locale)
{
    const std::string result = UnitConverter::formatResult(value, locale);
    require(!result.empty());
    const double magnitude = std::fabs(value);
    // Outside the locale's range the text is the plain "." form, ASCII only.
    if (std::isfinite(value) && value != 0 && (magnitude >= 1000000 || magnitude < 0.0001)) {
        for (const unsigned char c : result)
            require(c < 0x80 && c != ',');
    }
    if (!std::isfinite(value))
        return;
    // The amount's form reads back as the value, to its six fraction digits.
    const std::string amount = AmountEntryRules::formatInputValue(value, locale.getName());
    const auto back = AmountEntryRules::parse(amount, locale.getName());
    require(back.has_value());
    require(std::fabs(*back - value) <= 5e-7 + std::fabs(value) * 1e-15);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        for (const double value : {0.0, 1.0, -1234.5678, 999999.9999995, 0.00012345, 1e300, -5e-324})
            check(value, locales[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double) + 2)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    const std::size_t index = (data[sizeof value] | (data[sizeof value + 1] << 8)) % static_cast<std::size_t>(count);
    check(value, locales[index]);
    return 0;
}
