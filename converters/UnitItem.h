#pragma once

#include "converters/UnitCategory.h"

#include <string>

// One unit of the unit table. Units exist only as copies of table rows.
struct UnitItem {
    std::string id;
    std::string name;
    // Shown to the user, and the key by which temperatures pick their formula.
    std::string symbol;
    UnitCategory category = UnitCategory::length;
    // How many base units of the category one of this unit is; temperatures
    // convert by formula and leave it at 1.
    double toBaseMultiplier = 1.0;
    bool isBaseUnit = false;

    bool operator==(const UnitItem& other) const = default;
};
