#pragma once

#include "converters/UnitCategory.h"
#include "converters/UnitItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The unit picker without its widgets: the category's units, the search with
// its spelled-out fractions, and the choice handed back to the presenter.
// The screen forwards its search bar's text changes and row taps here and
// fills its rows from unitsInUse().
class UnitListModel {
public:
    using SelectedUnitCallback = std::function<void(const std::optional<UnitItem>&)>;

    // Set by the presenter before load().
    UnitCategory category = UnitCategory::length;
    // Called with the chosen unit before the picker closes.
    SelectedUnitCallback selectedUnitCallback;

    // The screen has loaded: the category's units in table order.
    void load();

    const std::vector<UnitItem>& units() const { return m_units; }
    const std::vector<UnitItem>& filteredUnits() const { return m_filteredUnits; }
    const std::string& searchText() const { return m_searchText; }

    // The search bar's text changed: remember it and filter by it.
    void searchTextDidChange(std::string text);
    bool isSearchTextEmpty() const { return m_searchText.empty(); }
    // Replaces filteredUnits with the units that match `text`.
    void filterUnits(std::string_view text);

    // The whole category while the search text is empty, else the filtered units.
    const std::vector<UnitItem>& unitsInUse() const;
    std::size_t numberOfRows() const { return unitsInUse().size(); }
    // The unit shown at a row; nothing outside the list.
    std::optional<UnitItem> unitAtRow(std::size_t row) const;

    // A tap on a row. Outside the list nothing happens and false comes back;
    // otherwise the callback (when set) gets the unit, and true tells the
    // screen to close the picker.
    bool selectUnit(std::size_t row) const;

    // The units of `units` that match `text`, in their order: the lower-cased
    // text is found in the lower-cased name, or symbol, or in the two with
    // their fraction characters spelled out ("½" as "1/2 half"). The empty
    // text matches nothing.
    static std::vector<UnitItem> matchingUnits(const std::vector<UnitItem>& units, std::string_view text);

    // Full Unicode lower-case mapping, locale-independent.
    static std::string lowerCased(std::string_view text);
    // "¼", "½", "⅓" and "¾" replaced, in that order, by their spelled-out forms.
    static std::string spelledOut(std::string text);

private:
    // A unit's texts as the search compares them, made once per load.
    struct SearchKeys {
        std::string name;
        std::string symbol;
        std::string joined;
    };
    static SearchKeys searchKeys(const UnitItem& unit);
    static bool matches(const SearchKeys& keys, std::string_view loweredText);

    std::vector<UnitItem> m_units;
    std::vector<SearchKeys> m_keys;
    std::vector<UnitItem> m_filteredUnits;
    std::string m_searchText;
};
