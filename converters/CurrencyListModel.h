#pragma once

#include "converters/CurrencyEntry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The currency picker's state and rules: the full table, the latest search
// result, and which of the two the rows come from.
class CurrencyListModel {
public:
    CurrencyListModel();

    const std::vector<CurrencyEntry>& arrCountries() const { return m_arrCountries; }
    const std::optional<std::vector<CurrencyEntry>>& arrFilter() const { return m_arrFilter; }

    static bool isSearchTextEmpty(std::string_view searchText) { return searchText.empty(); }

    // Replaces the search result with the entries matching `text` and writes
    // it to the console.
    void filterCurrencies(std::string_view text);

    // The list the rows come from for the search bar's current text: the whole
    // table while the text is empty, the search result otherwise. Text that
    // never went through `filterCurrencies` is searched on the spot.
    const std::vector<CurrencyEntry>& listInUse(std::string_view searchText);

    // The entry a tap on `row` hands to the callback; nothing outside the list.
    std::optional<CurrencyEntry> entryForSelection(std::size_t row, std::string_view searchText);

    // The console form of a list of entries.
    static std::string describe(const std::vector<CurrencyEntry>& entries);

private:
    std::vector<CurrencyEntry> m_arrCountries;
    std::optional<std::vector<CurrencyEntry>> m_arrFilter;
};
