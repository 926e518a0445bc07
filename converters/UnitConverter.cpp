#include "converters/UnitConverter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace {

struct UnitRow {
    const char* id;
    const char* name;
    const char* symbol;
    double toBaseMultiplier;
    bool isBaseUnit;
};

// The factors are rounded constants (a month of 2629800 s, a km/h of 0.277778 m/s)
// and conversions use them as they stand, not exact definitions.
constexpr UnitRow kLengthRows[] = {
    {"1", "Meter", "m", 1, true},           {"2", "Kilometer", "km", 1000, false},
    {"3", "Centimeter", "cm", 0.01, false}, {"4", "Millimeter", "mm", 0.001, false},
    {"5", "Mile", "mi", 1609.344, false},   {"6", "Yard", "yd", 0.9144, false},
    {"7", "Foot", "ft", 0.3048, false},     {"8", "Inch", "in", 0.0254, false},
};

constexpr UnitRow kWeightRows[] = {
    {"9", "Kilogram", "kg", 1, true},           {"10", "Gram", "g", 0.001, false},
    {"11", "Milligram", "mg", 0.000001, false}, {"12", "Pound", "lb", 0.453592, false},
    {"13", "Ounce", "oz", 0.0283495, false},    {"14", "Ton", "t", 1000, false},
};

// Temperatures convert by formula keyed on the symbol; the multiplier is unused.
constexpr UnitRow kTemperatureRows[] = {
    {"15", "Celsius", "°C", 1, true},
    {"16", "Fahrenheit", "°F", 1, false},
    {"17", "Kelvin", "K", 1, false},
};

// Ids are not display order: the kitchen measures "42" to "49" follow "24".
constexpr UnitRow kVolumeRows[] = {
    {"18", "Liter", "L", 1, true},
    {"19", "Milliliter", "mL", 0.001, false},
    {"20", "Gallon (US)", "gal", 3.78541, false},
    {"21", "Quart", "qt", 0.946353, false},
    {"22", "Pint", "pt", 0.473176, false},
    {"23", "Cup", "cup", 0.236588, false},
    {"24", "Fluid Ounce", "fl oz", 0.0295735, false},
    {"42", "Tablespoon", "tbsp", 0.0147868, false},
    {"43", "Teaspoon", "tsp", 0.00492892, false},
    {"44", "¼ Teaspoon", "¼ tsp", 0.00123223, false},
    {"45", "½ Teaspoon", "½ tsp", 0.00246446, false},
    {"46", "¼ Cup", "¼ cup", 0.059147, false},
    {"47", "⅓ Cup", "⅓ cup", 0.0788627, false},
    {"48", "½ Cup", "½ cup", 0.118294, false},
    {"49", "¾ Cup", "¾ cup", 0.177441, false},
};

constexpr UnitRow kAreaRows[] = {
    {"25", "Square Meter", "m²", 1, true},         {"26", "Square Kilometer", "km²", 1000000, false},
    {"27", "Square Foot", "ft²", 0.092903, false}, {"28", "Square Yard", "yd²", 0.836127, false},
    {"29", "Acre", "ac", 4046.86, false},          {"30", "Hectare", "ha", 10000, false},
};

constexpr UnitRow kSpeedRows[] = {
    {"31", "Meters per Second", "m/s", 1, true},
    {"32", "Kilometers per Hour", "km/h", 0.277778, false},
    {"33", "Miles per Hour", "mph", 0.44704, false},
    {"34", "Knots", "kn", 0.514444, false},
};

constexpr UnitRow kTimeRows[] = {
    {"35", "Second", "s", 1, true},        {"36", "Minute", "min", 60, false},  {"37", "Hour", "hr", 3600, false},
    {"38", "Day", "day", 86400, false},    {"39", "Week", "wk", 604800, false}, {"40", "Month", "mo", 2629800, false},
    {"41", "Year", "yr", 31557600, false},
};

template <std::size_t N> std::vector<UnitItem> makeUnits(const UnitRow (&rows)[N], UnitCategory category)
{
    std::vector<UnitItem> units;
    units.reserve(N);
    for (const UnitRow& row : rows)
        units.push_back({row.id, row.name, row.symbol, category, row.toBaseMultiplier, row.isBaseUnit});
    return units;
}

// printf's %.Ne / %.Nf in the "C" locale. snprintf would follow LC_NUMERIC, which
// the desktop toolkit sets from the user's environment at start-up, and these
// forms must keep "." whatever the locale.
std::string cFormat(double value, std::chars_format format, int precision)
{
    // Only the fixed form of values below 1000000 and the exponent form reach
    // here, so this always suffices.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (error != std::errc{})
        return {};
    return std::string(buffer.data(), end);
}

std::string trimZeros(std::string text)
{
    const auto first = text.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of('0');
    return text.substr(first, last - first + 1);
}

std::string decimalForm(double value, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // ON_ALIGNED groups every number of four or more integer digits, as the
    // platform's legacy decimal formatter does, even in locales whose data asks
    // for a minimum of two leading digits (es: "1.000", not "1000").
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(locale)
                                        .precision(icu::number::Precision::minMaxFraction(0, 6))
                                        .roundingMode(UNUM_ROUND_HALFEVEN)
                                        .grouping(UNUM_GROUPING_ON_ALIGNED)
                                        .formatDouble(value, status)
                                        .toString(status);
    if (U_FAILURE(status))
        return {};
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

UnitConverter::UnitConverter()
    : m_lengthUnits(makeUnits(kLengthRows, UnitCategory::length)),
      m_weightUnits(makeUnits(kWeightRows, UnitCategory::weight)),
      m_temperatureUnits(makeUnits(kTemperatureRows, UnitCategory::temperature)),
      m_volumeUnits(makeUnits(kVolumeRows, UnitCategory::volume)),
      m_areaUnits(makeUnits(kAreaRows, UnitCategory::area)), m_speedUnits(makeUnits(kSpeedRows, UnitCategory::speed)),
      m_timeUnits(makeUnits(kTimeRows, UnitCategory::time))
{
}

const UnitConverter& UnitConverter::shared()
{
    // A function-local static is initialised exactly once, even on racing first uses.
    static const UnitConverter instance;
    return instance;
}

std::vector<UnitItem> UnitConverter::unitsForCategory(UnitCategory category) const
{
    switch (category) {
    case UnitCategory::length:
        return m_lengthUnits;
    case UnitCategory::weight:
        return m_weightUnits;
    case UnitCategory::temperature:
        return m_temperatureUnits;
    case UnitCategory::volume:
        return m_volumeUnits;
    case UnitCategory::area:
        return m_areaUnits;
    case UnitCategory::speed:
        return m_speedUnits;
    case UnitCategory::time:
        return m_timeUnits;
    }
    return {};
}

double UnitConverter::convert(double value, const UnitItem& from, const UnitItem& to)
{
    if (from.category != to.category)
        return 0;
    if (from.category == UnitCategory::temperature)
        return convertTemperature(value, from, to);
    // Multiplying first is what makes 1 ft come out as 12.000000000000002 in;
    // results are shown as the division gives them.
    return (from.toBaseMultiplier * value) / to.toBaseMultiplier;
}

double UnitConverter::convertTemperature(double value, const UnitItem& from, const UnitItem& to)
{
    double celsius = value;
    if (from.symbol == "°F")
        celsius = ((value - 32) * 5) / 9;
    else if (from.symbol == "K")
        celsius = value - 273.15;

    if (to.symbol == "°F")
        return ((celsius * 9) / 5) + 32;
    if (to.symbol == "K")
        return celsius + 273.15;
    return celsius;
}

std::string UnitConverter::formatResult(double value, const icu::Locale& locale)
{
    if (value == 0)
        return "0";
    const double magnitude = std::fabs(value);
    if (magnitude >= 1000000 || magnitude < 0.0001)
        return cFormat(value, std::chars_format::scientific, 4);
    if (magnitude >= 1) {
        std::string text = decimalForm(value, locale);
        if (text.empty())
            return cFormat(value, std::chars_format::fixed, 6);
        return text;
    }
    return trimZeros(cFormat(value, std::chars_format::fixed, 6));
}
