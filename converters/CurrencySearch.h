#pragma once

#include "converters/CurrencyEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

// Finds currencies by name or code as the picker's search bar does: both
// sides lower-cased with the full Unicode mapping, then a plain substring
// test. A precomposed letter and the same letter with a combining accent are
// equal, but accents are not folded ("colon" does not find "Colón"), and a
// match never starts or ends inside a user-perceived character. Blanks are
// not trimmed; an empty text finds nothing.
class CurrencySearch {
public:
    explicit CurrencySearch(std::vector<CurrencyEntry> entries);
    // Over the currency table, prepared once.
    static const CurrencySearch& table();

    const std::vector<CurrencyEntry>& entries() const { return m_entries; }

    // Positions of the matching entries, in order; each at most once.
    std::vector<std::size_t> matchingRows(std::string_view text) const;
    // The matching entries themselves.
    std::vector<CurrencyEntry> filter(std::string_view text) const;

private:
    struct Folded {
        icu::UnicodeString text;
        // boundary[i]: a user-perceived character starts (or the text ends) at i.
        std::vector<bool> boundary;
    };

    static icu::UnicodeString fold(std::string_view text);
    static Folded prepare(std::string_view text);
    static bool contains(const Folded& haystack, const icu::UnicodeString& needle);

    std::vector<CurrencyEntry> m_entries;
    std::vector<Folded> m_names;
    std::vector<Folded> m_codes;
};
