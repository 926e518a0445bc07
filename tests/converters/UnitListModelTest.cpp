/*
 * Tests the unit picker's model with no user interface. A picker is loaded for one category and
 * given a search text through searchTextDidChange. The filtered list, the rows in use, the row
 * count and the static matchingUnits must then all give the same names, in table order. Other
 * tests pin the two text helpers the search relies on, lowerCased and spelledOut. The last tests
 * cover selectUnit, which maps a row of whichever list is in use onto a unit and passes it to
 * selectedUnitCallback.
 */
#include "converters/UnitListModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kDegree = "\xC2\xB0";
const std::string kQuarter = "\xC2\xBC";
const std::string kHalf = "\xC2\xBD";
const std::string kThird = "\xE2\x85\x93";
const std::string kThreeQuarters = "\xC2\xBE";

// Sets the category first and then loads. Every test here relies on this order to get that
// category's table, and each test gets its own picker back by value.
UnitListModel loadedPicker(UnitCategory category)
{
    UnitListModel picker;
    picker.category = category;
    picker.load();
    return picker;
}

// Reduces units to their names so that a mismatch prints as readable strings in the failure
// message.
std::vector<std::string> names(const std::vector<UnitItem>& units)
{
    std::vector<std::string> result;
    for (const UnitItem& unit : units)
        result.push_back(unit.name);
    return result;
}

// ---- the search ------------------------------------------------------------

struct SearchRow {
    // Row label, which the lambda at the end of the instantiation turns into the test name. It
    // must be unique and use only letters, digits and underscores.
    const char* name;
    UnitCategory category;
    std::string text;
    std::vector<std::string> found;
};

class UnitListSearch : public testing::TestWithParam<SearchRow> {};

// A search that keeps rows must give the same result from four sources, always in table order. So
// filtering only drops units; it never ranks them.
TEST_P(UnitListSearch, FindsTheUnitsInTableOrder)
{
    const SearchRow& row = GetParam();
    UnitListModel picker = loadedPicker(row.category);
    picker.searchTextDidChange(row.text);
    EXPECT_EQ(names(picker.filteredUnits()), row.found);
    EXPECT_EQ(names(picker.unitsInUse()), row.found);
    EXPECT_EQ(picker.numberOfRows(), row.found.size());
    // matchingUnits is run on units(), the whole category, so the filter gives the same answer
    // without the picker's stored search state.
    EXPECT_EQ(names(UnitListModel::matchingUnits(picker.units(), row.text)), row.found);
}

// The length category in table order. OneBlankKeepsAll expects all of it, because the single blank
// that joins name and symbol is in every searched text.
const std::vector<std::string> kAllLength = {"Meter", "Kilometer", "Centimeter", "Millimeter",
                                             "Mile",  "Yard",      "Foot",       "Inch"};

// "m" keeps Mile but drops Yard, Foot and Inch, and "M" gives the same list, so the match ignores
// case. "quart" finds Quart plus every row that "quarter" finds, because spelled-out fractions
// contain "quarter". "/" finds every fraction row in volume, because each spelled-out fraction
// contains a slash.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnitListSearch,
    testing::Values(
        SearchRow{"LowerM", UnitCategory::length, "m", {"Meter", "Kilometer", "Centimeter", "Millimeter", "Mile"}},
        SearchRow{"UpperM", UnitCategory::length, "M", {"Meter", "Kilometer", "Centimeter", "Millimeter", "Mile"}},
        SearchRow{"In", UnitCategory::length, "in", {"Inch"}},
        SearchRow{"OneBlankKeepsAll", UnitCategory::length, " ", kAllLength},
        SearchRow{"NoMatch", UnitCategory::length, "xyz", {}},
        SearchRow{"Fraction", UnitCategory::volume, "1/4", {kQuarter + " Teaspoon", kQuarter + " Cup"}},
        SearchRow{"Quarter",
                  UnitCategory::volume,
                  "quarter",
                  {kQuarter + " Teaspoon", kQuarter + " Cup", kThreeQuarters + " Cup"}},
        SearchRow{"Quart",
                  UnitCategory::volume,
                  "quart",
                  {"Quart", kQuarter + " Teaspoon", kQuarter + " Cup", kThreeQuarters + " Cup"}},
        SearchRow{"Half", UnitCategory::volume, "half", {kHalf + " Teaspoon", kHalf + " Cup"}},
        SearchRow{"HalfInCapitals", UnitCategory::volume, "HALF", {kHalf + " Teaspoon", kHalf + " Cup"}},
        SearchRow{"Third", UnitCategory::volume, "third", {kThird + " Cup"}},
        SearchRow{"HalfCharacter", UnitCategory::volume, kHalf, {kHalf + " Teaspoon", kHalf + " Cup"}},
        SearchRow{"Tsp", UnitCategory::volume, "tsp", {"Teaspoon", kQuarter + " Teaspoon", kHalf + " Teaspoon"}},
        SearchRow{"SlashInVolume",
                  UnitCategory::volume,
                  "/",
                  {kQuarter + " Teaspoon", kHalf + " Teaspoon", kQuarter + " Cup", kThird + " Cup", kHalf + " Cup",
                   kThreeQuarters + " Cup"}},
        SearchRow{"DegreeSign", UnitCategory::temperature, kDegree, {"Celsius", "Fahrenheit"}},
        SearchRow{"K", UnitCategory::temperature, "k", {"Kelvin"}},
        SearchRow{"Per", UnitCategory::speed, "per", {"Meters per Second", "Kilometers per Hour", "Miles per Hour"}},
        SearchRow{"SlashInSpeed", UnitCategory::speed, "/", {"Meters per Second", "Kilometers per Hour"}},
        // Blanks are not trimmed, and the name and symbol join with one blank.
        SearchRow{"NameThenSymbol", UnitCategory::length, "meter m", {"Meter", "Millimeter"}},
        SearchRow{"TrailingBlank", UnitCategory::length, "mile ", {"Mile"}},
        // Accents are not folded.
        SearchRow{"AccentNotFolded", UnitCategory::length, "m\xC3\xA8ter", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Some expected results are longer than their input, so the mapping cannot be a
// character-for-character table.
TEST(UnitListLowerCase, MapsFullUnicodeWhateverTheLanguage)
{
    // Capital I with dot above lower-cases to "i" and a combining dot.
    EXPECT_EQ(UnitListModel::lowerCased("\xC4\xB0N"), "i\xCC\x87n");
    EXPECT_EQ(UnitListModel::lowerCased("\xC3\x89TAGE"), "\xC3\xA9tage");
    EXPECT_EQ(UnitListModel::lowerCased("Square M\xC2\xB2"), "square m\xC2\xB2");
    // Greek capital sigma at a word's end takes the final form.
    EXPECT_EQ(UnitListModel::lowerCased("\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x82");
}

// Each fraction constant becomes its digit form followed by a word, for example kHalf becomes "1/2
// half". Other text passes through unchanged. This is why "1/4", "half" and "/" reach the fraction
// rows.
TEST(UnitListSpelling, ReplacesEachFractionCharacter)
{
    EXPECT_EQ(UnitListModel::spelledOut(kQuarter + " " + kHalf + " " + kThird + " " + kThreeQuarters + " cup"),
              "1/4 quarter 1/2 half 1/3 third 3/4 three quarter cup");
}

// ---- the list in use and the selection ------------------------------------

TEST(UnitListRows, ShowTheWholeCategoryInTableOrder)
{
    // Without a search, unitsInUse is the whole category. unitAtRow returns an empty optional for
    // row 8, one past the last of the eight units.
    const UnitListModel length = loadedPicker(UnitCategory::length);
    EXPECT_EQ(names(length.unitsInUse()), kAllLength);
    EXPECT_EQ(length.unitAtRow(7)->symbol, "in");
    EXPECT_FALSE(length.unitAtRow(8).has_value());

    const UnitListModel volume = loadedPicker(UnitCategory::volume);
    // The ASSERT stops the test on a wrong count, so the lookup of row 14 below never dereferences
    // an empty optional.
    ASSERT_EQ(volume.numberOfRows(), 15u);
    EXPECT_EQ(volume.unitAtRow(0)->name, "Liter");
    EXPECT_EQ(volume.unitAtRow(14)->name, kThreeQuarters + " Cup");
}

// Records every value the picker passes to its callback, so a test can check both what was chosen
// and that nothing was.
class UnitListSelection : public testing::Test {
protected:
    void SetUp() override
    {
        picker = loadedPicker(UnitCategory::volume);
        // The lambda captures this. The picker is a member of the same fixture, so it never
        // outlives the pointer.
        picker.selectedUnitCallback = [this](const std::optional<UnitItem>& unit) { chosen.push_back(unit); };
    }

    UnitListModel picker;
    std::vector<std::optional<UnitItem>> chosen;
};

// After a search, row 0 indexes the filtered list, not the full table where row 0 is Liter.
TEST_F(UnitListSelection, FirstRowAfterASearchIsTheFilteredOne)
{
    picker.searchTextDidChange("half");
    EXPECT_TRUE(picker.selectUnit(0));
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_TRUE(chosen[0].has_value());
    EXPECT_EQ(chosen[0]->name, kHalf + " Teaspoon");
}

// Clearing the search empties filteredUnits. numberOfRows falls back to the 15 units of the
// category, and row 2 picks the third of them.
TEST_F(UnitListSelection, EmptiedSearchSelectsFromTheWholeCategory)
{
    picker.searchTextDidChange("half");
    picker.searchTextDidChange("");
    EXPECT_TRUE(picker.filteredUnits().empty());
    EXPECT_EQ(picker.numberOfRows(), 15u);
    EXPECT_TRUE(picker.selectUnit(2));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->name, "Gallon (US)");
}

// "third" leaves one row, so row 1 is out of range. A text that matches nothing leaves no rows, so
// even row 0 is refused. In neither case is the callback called.
TEST_F(UnitListSelection, RowOutsideTheListDoesNothing)
{
    picker.searchTextDidChange("third");
    EXPECT_FALSE(picker.selectUnit(1));
    picker.searchTextDidChange("nothing like it");
    EXPECT_FALSE(picker.selectUnit(0));
    EXPECT_TRUE(chosen.empty());
}

// Even with no callback set, a valid row gives true. selectUnit works on a const picker, so making
// a selection changes no stored state.
TEST(UnitListSelectionWithoutCallback, StillClosesOnATap)
{
    const UnitListModel picker = loadedPicker(UnitCategory::time);
    EXPECT_TRUE(picker.selectUnit(0));
}

} // namespace
