#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// The kinds of quantity the unit converter offers. The raw name of a category
// is also the title under which the user picks it.
enum class UnitCategory { length, weight, temperature, volume, area, speed, time };

// The categories in the order the category picker lists them; a picker row
// index maps straight into this list.
const std::array<UnitCategory, 7>& allUnitCategories();

std::string_view rawName(UnitCategory category);

// Only an exact raw name (case and spacing included) names a category.
std::optional<UnitCategory> unitCategoryFromRawName(std::string_view text);

// A category hashes by its raw name, so it can key a hash map.
template <> struct std::hash<UnitCategory> {
    std::size_t operator()(UnitCategory category) const noexcept;
};
