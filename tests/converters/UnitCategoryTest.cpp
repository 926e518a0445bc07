/*
 * Checks the UnitCategory helpers. allUnitCategories must yield the seven categories in picker
 * order. rawName and unitCategoryFromRawName must convert both ways on exact text only.
 * std::hash<UnitCategory> must equal the hash of the raw name, so a category can key an
 * unordered_map.
 */
#include "converters/UnitCategory.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

TEST(UnitCategoryTest, AllCategoriesAreInPickerOrder)
{
    std::vector<std::string_view> names;
    for (UnitCategory category : allUnitCategories())
        names.push_back(rawName(category));
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"Length", "Weight", "Temperature", "Volume", "Area", "Speed", "Time"}));
}

TEST(UnitCategoryTest, EveryRawNameGivesBackItsCategory)
{
    for (UnitCategory category : allUnitCategories()) {
        SCOPED_TRACE(std::string(rawName(category)));
        EXPECT_EQ(unitCategoryFromRawName(rawName(category)), category);
    }
}

TEST(UnitCategoryTest, OnlyExactRawNamesGiveACategory)
{
    const std::vector<std::string> rejected = {
        "length", "LENGTH", "Time ", " Time", "Temp", "", "Speed\n", "Volumes",
    };
    // A name with an embedded NUL must not match on its prefix.
    const std::string withNul("Area\0", 5);
    // Each rejected text differs from a raw name only by case, surrounding space, truncation, a
    // trailing newline or an extra letter, so any match must compare the whole string.
    for (const std::string& text : rejected) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(unitCategoryFromRawName(text), std::nullopt);
    }
    // The embedded NUL makes the string five bytes long, so a lookup that stopped at the NUL would
    // wrongly find Area.
    EXPECT_EQ(unitCategoryFromRawName(withNul), std::nullopt);
}

TEST(UnitCategoryTest, HashesByRawNameAndKeysAMap)
{
    std::unordered_map<UnitCategory, int> positions;
    int position = 0;
    for (UnitCategory category : allUnitCategories()) {
        EXPECT_EQ(std::hash<UnitCategory>{}(category), std::hash<std::string_view>{}(rawName(category)));
        positions[category] = position++;
    }
    // Seven entries means each category became its own key. Positions follow allUnitCategories, so
    // temperature, the third category, sits at index 2.
    ASSERT_EQ(positions.size(), 7u);
    EXPECT_EQ(positions.at(UnitCategory::length), 0);
    EXPECT_EQ(positions.at(UnitCategory::temperature), 2);
    EXPECT_EQ(positions.at(UnitCategory::time), 6);
}

} // namespace
