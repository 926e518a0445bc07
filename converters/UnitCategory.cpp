/*
 * Maps the seven unit categories to and from their display names and gives them a hash based on
 * the name. The fixed array is the one order that the name lookup scans.
 */
#include "converters/UnitCategory.h"

#include <string_view>

const std::array<UnitCategory, 7>& allUnitCategories()
{
    static constexpr std::array<UnitCategory, 7> categories{
        UnitCategory::length, UnitCategory::weight, UnitCategory::temperature, UnitCategory::volume,
        UnitCategory::area,   UnitCategory::speed,  UnitCategory::time,
    };
    return categories;
}

std::string_view rawName(UnitCategory category)
{
    switch (category) {
    case UnitCategory::length:
        return "Length";
    case UnitCategory::weight:
        return "Weight";
    case UnitCategory::temperature:
        return "Temperature";
    case UnitCategory::volume:
        return "Volume";
    case UnitCategory::area:
        return "Area";
    case UnitCategory::speed:
        return "Speed";
    case UnitCategory::time:
        return "Time";
    }
    // Only reachable through a value cast from outside the enumeration.
    return {};
}

std::optional<UnitCategory> unitCategoryFromRawName(std::string_view text)
{
    // A linear scan of seven entries where the first exact match wins; an empty text matches
    // nothing, because every raw name is non-empty.
    for (UnitCategory category : allUnitCategories()) {
        if (rawName(category) == text)
            return category;
    }
    return std::nullopt;
}

std::size_t std::hash<UnitCategory>::operator()(UnitCategory category) const noexcept
{
    // Each category has exactly one name, so equal categories always hash equally.
    return std::hash<std::string_view>{}(rawName(category));
}
