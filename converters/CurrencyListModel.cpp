/*
 * Holds the currency picker's rows: the full table, copied at construction, and an optional search
 * result that filterCurrencies replaces. listInUse picks between the two by whether the search
 * text is empty.
 */
#include "converters/CurrencyListModel.h"

#include "converters/CurrencySearch.h"
#include "converters/CurrencyTable.h"

#include "platform/core/Console.h"

CurrencyListModel::CurrencyListModel() : m_arrCountries(CurrencyTable::entries()) {}

void CurrencyListModel::filterCurrencies(std::string_view text)
{
    m_arrFilter = CurrencySearch::table().filter(text);
    platform::Console::log("The search results are " + describe(*m_arrFilter));
}

// Once a search result exists, it is returned for every non-empty text. Only when none exists yet
// is the text searched here.
const std::vector<CurrencyEntry>& CurrencyListModel::listInUse(std::string_view searchText)
{
    if (isSearchTextEmpty(searchText))
        return m_arrCountries;
    if (!m_arrFilter)
        filterCurrencies(searchText);
    return *m_arrFilter;
}

std::optional<CurrencyEntry> CurrencyListModel::entryForSelection(std::size_t row, std::string_view searchText)
{
    const auto& list = listInUse(searchText);
    if (row >= list.size())
        return std::nullopt;
    return list[row];
}

// Example: two entries of one pair each give [["id": "1"], ["id": "2"]], and an empty list gives
// [].
std::string CurrencyListModel::describe(const std::vector<CurrencyEntry>& entries)
{
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += '[';
        bool first = true;
        for (const auto& [key, value] : entries[i]) {
            if (!first)
                out += ", ";
            first = false;
            out += '"' + key + "\": \"" + value + '"';
        }
        out += ']';
    }
    return out + "]";
}
