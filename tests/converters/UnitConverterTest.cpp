/*
 * Checks UnitConverter's shared unit table and its conversions. expectedTable lists each
 * category's units in display order, with id, name, symbol, factor to the category's base unit and
 * base flag. Tests compare the converter's lists with it, check that handed-out lists are copies,
 * and check that one shared instance is seen across threads. Conversion cases compare convert's
 * results exactly, which pins the order of multiplication and division and the symbol-chosen
 * temperature formulas. Other cases check the en_US display text from formatResult.
 */
#include "converters/UnitConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Spelled out as UTF-8 bytes so the expectations do not depend on how this file
// is decoded by the compiler.
const std::string kDegree = "\xC2\xB0";
const std::string kSquared = "\xC2\xB2";
const std::string kQuarter = "\xC2\xBC";
const std::string kHalf = "\xC2\xBD";
const std::string kThird = "\xE2\x85\x93";
const std::string kThreeQuarters = "\xC2\xBE";

// toBaseMultiplier is compared with EXPECT_EQ, so each literal must equal the converter's factor
// bit for bit.
struct ExpectedUnit {
    std::string id;
    std::string name;
    std::string symbol;
    double toBaseMultiplier;
    bool isBaseUnit;
};

struct ExpectedList {
    UnitCategory category;
    std::vector<ExpectedUnit> units;
};

const std::vector<ExpectedList>& expectedTable()
{
    // The temperature rows all carry multiplier 1, because their conversions follow formulas
    // rather than factors. Volume ids jump from 24 to 42 because ids 25 to 41 belong to area,
    // speed and time.
    static const std::vector<ExpectedList> table = {
        {UnitCategory::length,
         {{"1", "Meter", "m", 1, true},
          {"2", "Kilometer", "km", 1000, false},
          {"3", "Centimeter", "cm", 0.01, false},
          {"4", "Millimeter", "mm", 0.001, false},
          {"5", "Mile", "mi", 1609.344, false},
          {"6", "Yard", "yd", 0.9144, false},
          {"7", "Foot", "ft", 0.3048, false},
          {"8", "Inch", "in", 0.0254, false}}},
        {UnitCategory::weight,
         {{"9", "Kilogram", "kg", 1, true},
          {"10", "Gram", "g", 0.001, false},
          {"11", "Milligram", "mg", 0.000001, false},
          {"12", "Pound", "lb", 0.453592, false},
          {"13", "Ounce", "oz", 0.0283495, false},
          {"14", "Ton", "t", 1000, false}}},
        {UnitCategory::temperature,
         {{"15", "Celsius", kDegree + "C", 1, true},
          {"16", "Fahrenheit", kDegree + "F", 1, false},
          {"17", "Kelvin", "K", 1, false}}},
        {UnitCategory::volume,
         {{"18", "Liter", "L", 1, true},
          {"19", "Milliliter", "mL", 0.001, false},
          {"20", "Gallon (US)", "gal", 3.78541, false},
          {"21", "Quart", "qt", 0.946353, false},
          {"22", "Pint", "pt", 0.473176, false},
          {"23", "Cup", "cup", 0.236588, false},
          {"24", "Fluid Ounce", "fl oz", 0.0295735, false},
          {"42", "Tablespoon", "tbsp", 0.0147868, false},
          {"43", "Teaspoon", "tsp", 0.00492892, false},
          {"44", kQuarter + " Teaspoon", kQuarter + " tsp", 0.00123223, false},
          {"45", kHalf + " Teaspoon", kHalf + " tsp", 0.00246446, false},
          {"46", kQuarter + " Cup", kQuarter + " cup", 0.059147, false},
          {"47", kThird + " Cup", kThird + " cup", 0.0788627, false},
          {"48", kHalf + " Cup", kHalf + " cup", 0.118294, false},
          {"49", kThreeQuarters + " Cup", kThreeQuarters + " cup", 0.177441, false}}},
        {UnitCategory::area,
         {{"25", "Square Meter", "m" + kSquared, 1, true},
          {"26", "Square Kilometer", "km" + kSquared, 1000000, false},
          {"27", "Square Foot", "ft" + kSquared, 0.092903, false},
          {"28", "Square Yard", "yd" + kSquared, 0.836127, false},
          {"29", "Acre", "ac", 4046.86, false},
          {"30", "Hectare", "ha", 10000, false}}},
        {UnitCategory::speed,
         {{"31", "Meters per Second", "m/s", 1, true},
          {"32", "Kilometers per Hour", "km/h", 0.277778, false},
          {"33", "Miles per Hour", "mph", 0.44704, false},
          {"34", "Knots", "kn", 0.514444, false}}},
        {UnitCategory::time,
         {{"35", "Second", "s", 1, true},
          {"36", "Minute", "min", 60, false},
          {"37", "Hour", "hr", 3600, false},
          {"38", "Day", "day", 86400, false},
          {"39", "Week", "wk", 604800, false},
          {"40", "Month", "mo", 2629800, false},
          {"41", "Year", "yr", 31557600, false}}},
    };
    return table;
}

// Units are only ever copies of table rows, so tests take theirs from the table.
UnitItem unitNamed(const std::string& name)
{
    for (UnitCategory category : allUnitCategories()) {
        for (const UnitItem& unit : UnitConverter::shared().unitsForCategory(category)) {
            if (unit.name == name)
                return unit;
        }
    }
    ADD_FAILURE() << "no unit named " << name;
    return {};
}

TEST(UnitTableTest, EveryListHoldsItsRowsInDisplayOrder)
{
    const UnitConverter& converter = UnitConverter::shared();
    for (const ExpectedList& list : expectedTable()) {
        SCOPED_TRACE(std::string(rawName(list.category)));
        const std::vector<UnitItem> units = converter.unitsForCategory(list.category);
        ASSERT_EQ(units.size(), list.units.size());
        for (std::size_t row = 0; row < units.size(); ++row) {
            const ExpectedUnit& expected = list.units[row];
            SCOPED_TRACE("row " + std::to_string(row + 1) + " " + expected.name);
            EXPECT_EQ(units[row].id, expected.id);
            EXPECT_EQ(units[row].name, expected.name);
            EXPECT_EQ(units[row].symbol, expected.symbol);
            EXPECT_EQ(units[row].category, list.category);
            // The factor is compared exactly, not with a tolerance.
            EXPECT_EQ(units[row].toBaseMultiplier, expected.toBaseMultiplier);
            EXPECT_EQ(units[row].isBaseUnit, expected.isBaseUnit);
        }
    }
}

TEST(UnitTableTest, ListSizesAndIdsCoverTheWholeTable)
{
    const UnitConverter& converter = UnitConverter::shared();
    std::vector<std::size_t> sizes;
    std::set<int> ids;
    for (UnitCategory category : allUnitCategories()) {
        const std::vector<UnitItem> units = converter.unitsForCategory(category);
        sizes.push_back(units.size());
        for (const UnitItem& unit : units)
            ids.insert(std::stoi(unit.id));
    }
    // The sizes add up to 49. With 49 distinct ids running from 1 to 49, the ids are exactly 1
    // through 49 with no gap or repeat.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 6, 3, 15, 6, 4, 7}));
    ASSERT_EQ(ids.size(), 49u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 49);
}

TEST(UnitTableTest, VolumeIdsJumpFromFluidOunceToTheKitchenMeasures)
{
    std::vector<std::string> ids;
    for (const UnitItem& unit : UnitConverter::shared().unitsForCategory(UnitCategory::volume))
        ids.push_back(unit.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"18", "19", "20", "21", "22", "23", "24", "42", "43", "44", "45", "46",
                                             "47", "48", "49"}));
}

TEST(UnitTableTest, TemperatureListIsCelsiusFahrenheitKelvin)
{
    std::vector<std::string> names;
    for (const UnitItem& unit : UnitConverter::shared().unitsForCategory(UnitCategory::temperature))
        names.push_back(unit.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Celsius", "Fahrenheit", "Kelvin"}));
}

TEST(UnitTableTest, FieldsMatchTheListsHandedOutByCategory)
{
    const UnitConverter& converter = UnitConverter::shared();
    // Each per-category accessor must equal the list from unitsForCategory, compared element by
    // element with UnitItem's ==.
    EXPECT_EQ(converter.lengthUnits(), converter.unitsForCategory(UnitCategory::length));
    EXPECT_EQ(converter.weightUnits(), converter.unitsForCategory(UnitCategory::weight));
    EXPECT_EQ(converter.temperatureUnits(), converter.unitsForCategory(UnitCategory::temperature));
    EXPECT_EQ(converter.volumeUnits(), converter.unitsForCategory(UnitCategory::volume));
    EXPECT_EQ(converter.areaUnits(), converter.unitsForCategory(UnitCategory::area));
    EXPECT_EQ(converter.speedUnits(), converter.unitsForCategory(UnitCategory::speed));
    EXPECT_EQ(converter.timeUnits(), converter.unitsForCategory(UnitCategory::time));
}

TEST(UnitTableTest, HandedOutListIsTheCallersOwnCopy)
{
    // Renaming and shrinking the returned vector must not reach the table: a second call still
    // gives eight units headed by Meter.
    std::vector<UnitItem> units = UnitConverter::shared().unitsForCategory(UnitCategory::length);
    units.front().name = "Changed";
    units.pop_back();
    const std::vector<UnitItem> again = UnitConverter::shared().unitsForCategory(UnitCategory::length);
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again.front().name, "Meter");
}

TEST(UnitTableTest, SharedInstanceIsCreatedOnceEvenOnRacingFirstUses)
{
    // Eight threads each take a reference concurrently. Each recorded address must match the one
    // the main thread gets afterwards.
    std::vector<const UnitConverter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &UnitConverter::shared(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const UnitConverter* instance : seen)
        EXPECT_EQ(instance, &UnitConverter::shared());
}

struct ConversionCase {
    const char* rowName;
    double value;
    std::string from;
    std::string to;
    double expected;
};

class UnitConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(UnitConversionTest, GivesTheExactQuotient)
{
    const ConversionCase& c = GetParam();
    // Exact comparison on purpose: the result is whatever the stated operation
    // order gives, last bit included.
    EXPECT_EQ(UnitConverter::convert(c.value, unitNamed(c.from), unitNamed(c.to)), c.expected);
}

// Non-temperature values are multiplied by the source factor and then divided by the target
// factor. Rounded factors show through: 1 year is 31557600 / 86400 = 365.25 days. Temperature
// cases agree with going through Celsius: 1 K is 1 - 273.15 = -272.15 C, and -272.15 x 9 / 5 + 32
// = -457.87 F. Mismatched categories give 0, whatever the value or sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, UnitConversionTest,
    testing::Values(ConversionCase{"kilometer_to_meter", 1, "Kilometer", "Meter", 1000},
                    ConversionCase{"meter_to_kilometer", 1, "Meter", "Kilometer", 0.001},
                    ConversionCase{"foot_to_inch_keeps_the_last_bit", 1, "Foot", "Inch", 12.000000000000002},
                    ConversionCase{"pound_to_ounce", 1, "Pound", "Ounce", 16},
                    // Multiplying first: 3 x 0.9144 / 0.3048, not 3 x (0.9144 / 0.3048).
                    ConversionCase{"yard_to_foot_multiplies_first", 3, "Yard", "Foot", 8.999999999999998},
                    ConversionCase{"foot_to_yard_multiplies_first", 3, "Foot", "Yard", 1.0000000000000002},
                    ConversionCase{"kilometers_per_hour_uses_rounded_factor", 36, "Kilometers per Hour",
                                   "Meters per Second", 36 * 0.277778},
                    ConversionCase{"year_to_day_uses_rounded_factor", 1, "Year", "Day", 365.25},
                    ConversionCase{"gallon_to_liter", 2, "Gallon (US)", "Liter", 7.57082},
                    ConversionCase{"cup_to_tablespoon", 1, "Cup", "Tablespoon", 0.236588 / 0.0147868},
                    ConversionCase{"hectare_to_square_meter", 1.5, "Hectare", "Square Meter", 15000},
                    ConversionCase{"celsius_to_fahrenheit", 1, "Celsius", "Fahrenheit", 33.8},
                    ConversionCase{"fahrenheit_to_celsius", 100, "Fahrenheit", "Celsius", 37.77777777777778},
                    ConversionCase{"kelvin_to_celsius", 0, "Kelvin", "Celsius", -273.15},
                    ConversionCase{"celsius_to_kelvin", 1, "Celsius", "Kelvin", 274.15},
                    ConversionCase{"kelvin_to_fahrenheit", 1, "Kelvin", "Fahrenheit", -457.87},
                    // ((v - 32) x 5) / 9 differs in the last bit from (v - 32) x (5 / 9) here.
                    ConversionCase{"fahrenheit_to_celsius_operation_order", -49.9, "Fahrenheit", "Celsius", -45.5},
                    // (c x 9) / 5 + 32 differs in the last bit from c x 1.8 + 32 here.
                    ConversionCase{"celsius_to_fahrenheit_operation_order", 3.7, "Celsius", "Fahrenheit",
                                   38.660000000000004},
                    ConversionCase{"celsius_to_celsius", -40, "Celsius", "Celsius", -40},
                    ConversionCase{"fahrenheit_equals_celsius_at_minus_forty", -40, "Fahrenheit", "Celsius", -40},
                    ConversionCase{"meter_to_kilogram_is_zero", 5, "Meter", "Kilogram", 0},
                    // The category check comes before the temperature formulas.
                    ConversionCase{"celsius_to_meter_is_zero", 5, "Celsius", "Meter", 0},
                    ConversionCase{"second_to_kelvin_is_zero", 5, "Second", "Kelvin", 0},
                    ConversionCase{"liter_to_square_meter_is_zero", -3, "Liter", "Square Meter", 0}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.rowName); });

// Seen as the screen shows them, in en_US.
struct ShownConversionCase {
    const char* rowName;
    double value;
    std::string from;
    std::string to;
    std::string shown;
};

class ShownConversionTest : public testing::TestWithParam<ShownConversionCase> {};

// The en_US display shows at most six decimals and drops trailing zeros, so 37.77777777777778
// shows as 37.777778 and 12.000000000000002 as 12. Positive values below one lose their leading
// zero, as .001 shows.
TEST_P(ShownConversionTest, ShowsAsTheConverterScreenDoes)
{
    const ShownConversionCase& c = GetParam();
    const double result = UnitConverter::convert(c.value, unitNamed(c.from), unitNamed(c.to));
    EXPECT_EQ(UnitConverter::formatResult(result, icu::Locale("en", "US")), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShownConversionTest,
    testing::Values(ShownConversionCase{"kilometer_to_meter", 1, "Kilometer", "Meter", "1,000"},
                    ShownConversionCase{"meter_to_kilometer", 1, "Meter", "Kilometer", ".001"},
                    ShownConversionCase{"foot_to_inch", 1, "Foot", "Inch", "12"},
                    ShownConversionCase{"pound_to_ounce", 1, "Pound", "Ounce", "16"},
                    ShownConversionCase{"meter_to_kilogram", 7, "Meter", "Kilogram", "0"},
                    ShownConversionCase{"celsius_to_fahrenheit", 1, "Celsius", "Fahrenheit", "33.8"},
                    ShownConversionCase{"fahrenheit_to_celsius", 100, "Fahrenheit", "Celsius", "37.777778"},
                    ShownConversionCase{"kelvin_to_celsius", 0, "Kelvin", "Celsius", "-273.15"},
                    ShownConversionCase{"celsius_to_kelvin", 1, "Celsius", "Kelvin", "274.15"},
                    ShownConversionCase{"kelvin_to_fahrenheit", 1, "Kelvin", "Fahrenheit", "-457.87"}),
    [](const testing::TestParamInfo<ShownConversionCase>& info) { return std::string(info.param.rowName); });

// Copies the named table row and replaces only its symbol, keeping its name, id and factor. This
// shows which field picks the temperature formula.
UnitItem withSymbol(const std::string& name, const std::string& symbol)
{
    UnitItem unit = unitNamed(name);
    unit.symbol = symbol;
    return unit;
}

TEST(TemperatureSymbolTest, FormulaFollowsTheSymbolNotTheNameOrId)
{
    // A row called "Fahrenheit" but carrying the Kelvin symbol converts as Kelvin.
    const UnitItem kelvinInDisguise = withSymbol("Fahrenheit", "K");
    EXPECT_EQ(UnitConverter::convert(0, kelvinInDisguise, unitNamed("Celsius")), -273.15);
    // convertTemperature, called directly with the disguised row as target, also follows the
    // symbol: 1 C becomes 1 + 273.15 = 274.15.
    EXPECT_EQ(UnitConverter::convertTemperature(1, unitNamed("Celsius"), kelvinInDisguise), 274.15);
}

TEST(TemperatureSymbolTest, UnknownSymbolCountsAsCelsiusOnEitherSide)
{
    // None of these equals the Fahrenheit or Kelvin symbol exactly, so each is treated as Celsius
    // on either side: 5 x 9 / 5 + 32 = 41 F, 41 F back gives 5, 10 + 273.15 = 283.15 K, and
    // unknown to unknown leaves 7 unchanged.
    const std::vector<std::string> unknownSymbols = {"C",
                                                     "F",
                                                     "k",
                                                     kDegree + "f",
                                                     "K ",
                                                     "",
                                                     "\xC2\xBA"
                                                     "C"};
    const UnitItem fahrenheit = unitNamed("Fahrenheit");
    const UnitItem kelvin = unitNamed("Kelvin");
    for (const std::string& symbol : unknownSymbols) {
        SCOPED_TRACE("\"" + symbol + "\"");
        const UnitItem unknown = withSymbol("Celsius", symbol);
        EXPECT_EQ(UnitConverter::convert(5, unknown, fahrenheit), 41);
        EXPECT_EQ(UnitConverter::convert(41, fahrenheit, unknown), 5);
        EXPECT_EQ(UnitConverter::convert(10, unknown, kelvin), 283.15);
        EXPECT_EQ(UnitConverter::convert(7, unknown, unknown), 7);
    }
}

} // namespace
