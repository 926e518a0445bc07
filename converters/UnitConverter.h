#pragma once

#include "converters/UnitCategory.h"
#include "converters/UnitItem.h"
#include "platform/core/NumericLocale.h"

#include <string>
#include <vector>

#include <unicode/locid.h>

// Holds the fixed unit table, one ordered list per category, and the rules that
// convert between units of a category and turn a result into text. The lists'
// order is the order the unit picker shows, and their first two rows are the
// converter screen's default units.
class UnitConverter {
public:
    // The one instance, created on first use; its lists never change afterwards.
    static const UnitConverter& shared();

    UnitConverter(const UnitConverter&) = delete;
    UnitConverter& operator=(const UnitConverter&) = delete;

    const std::vector<UnitItem>& lengthUnits() const { return m_lengthUnits; }
    const std::vector<UnitItem>& weightUnits() const { return m_weightUnits; }
    const std::vector<UnitItem>& temperatureUnits() const { return m_temperatureUnits; }
    const std::vector<UnitItem>& volumeUnits() const { return m_volumeUnits; }
    const std::vector<UnitItem>& areaUnits() const { return m_areaUnits; }
    const std::vector<UnitItem>& speedUnits() const { return m_speedUnits; }
    const std::vector<UnitItem>& timeUnits() const { return m_timeUnits; }

    // A copy the caller owns.
    std::vector<UnitItem> unitsForCategory(UnitCategory category) const;

    // How many `to` units `value` `from` units make; 0 across categories.
    static double convert(double value, const UnitItem& from, const UnitItem& to);
    // Through degrees Celsius, chosen by the units' symbols; an unknown symbol
    // counts as Celsius on either side.
    static double convertTemperature(double value, const UnitItem& from, const UnitItem& to);

    // The text the converter screen shows for a converted value. Only values of
    // magnitude 1 up to (not including) 1000000 follow `locale`, by default the
    // user's numeric locale at the time of the call; the exponent and
    // small-value forms always use "." whatever the locale.
    static std::string formatResult(double value, const icu::Locale& locale = platform::NumericLocale::current());

private:
    UnitConverter();

    std::vector<UnitItem> m_lengthUnits;
    std::vector<UnitItem> m_weightUnits;
    std::vector<UnitItem> m_temperatureUnits;
    std::vector<UnitItem> m_volumeUnits;
    std::vector<UnitItem> m_areaUnits;
    std::vector<UnitItem> m_speedUnits;
    std::vector<UnitItem> m_timeUnits;
};
