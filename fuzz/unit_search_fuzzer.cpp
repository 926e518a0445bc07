// The unit picker's search fed random UTF-8 (or bytes that are not): the first
// byte picks the category and the row tapped, the rest is the search text.
#include "converters/UnitListModel.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& categories = allUnitCategories();
    UnitListModel model;
    model.category = categories[data[0] % categories.size()];
    std::optional<UnitItem> chosen;
    model.selectedUnitCallback = [&chosen](const std::optional<UnitItem>& unit) { chosen = unit; };
    model.load();

    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    model.searchTextDidChange(text);
    const auto& shown = model.unitsInUse();
    if (text.empty()) {
        require(shown == model.units());
    } else {
        // The filtered rows are units of the category, in the category's order.
        std::size_t next = 0;
        for (const auto& unit : shown) {
            while (next < model.units().size() && !(model.units()[next] == unit))
                ++next;
            require(next < model.units().size());
            ++next;
        }
        require(UnitListModel::matchingUnits(model.units(), text) == model.filteredUnits());
    }
    require(model.numberOfRows() == shown.size());

    const std::size_t row = data[0] >> 3;
    const bool closes = model.selectUnit(row);
    require(closes == (row < shown.size()));
    require(closes == chosen.has_value());
    (void)UnitListModel::spelledOut(UnitListModel::lowerCased(text));
    return 0;
}
