/*
 * Builds, once per entry, folded forms of the name and the currency code, each with a map of where
 * characters start. A query is folded the same way, and each entry's name, then its code, is
 * tested for a substring that starts and ends on such starts. The result keeps table order.
 */
#include "converters/CurrencySearch.h"

#include "converters/CurrencyTable.h"

#include <memory>
#include <utility>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>

namespace {

std::string_view valueOf(const CurrencyEntry& entry, const char* key)
{
    // A missing key reads as empty text, which no non-empty query matches.
    auto it = entry.find(key);
    return it == entry.end() ? std::string_view() : std::string_view(it->second);
}

} // namespace

CurrencySearch::CurrencySearch(std::vector<CurrencyEntry> entries) : m_entries(std::move(entries))
{
    m_names.reserve(m_entries.size());
    m_codes.reserve(m_entries.size());
    for (const CurrencyEntry& entry : m_entries) {
        m_names.push_back(prepare(valueOf(entry, "name")));
        m_codes.push_back(prepare(valueOf(entry, "currency")));
    }
}

const CurrencySearch& CurrencySearch::table()
{
    static const CurrencySearch search(CurrencyTable::entries());
    return search;
}

icu::UnicodeString CurrencySearch::fold(std::string_view text)
{
    icu::UnicodeString lowered = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    // Lower-casing does not depend on the user's language here.
    lowered.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If the normalizer cannot be had or fails, the lower-cased text is used without normalizing.
    if (U_FAILURE(status))
        return lowered;
    icu::UnicodeString composed = nfc->normalize(lowered, status);
    return U_SUCCESS(status) ? composed : lowered;
}

CurrencySearch::Folded CurrencySearch::prepare(std::string_view text)
{
    Folded folded;
    folded.text = fold(text);
    const int32_t length = folded.text.length();
    // One slot per code unit plus one for the end, so index at + length is valid for a match that
    // ends the text.
    folded.boundary.assign(static_cast<std::size_t>(length) + 1, false);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) {
        // Without a break iterator every position counts as a start, which turns the test into a
        // plain substring search.
        folded.boundary.assign(folded.boundary.size(), true);
        return folded;
    }
    characters->setText(folded.text);
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next())
        folded.boundary[static_cast<std::size_t>(at)] = true;
    return folded;
}

bool CurrencySearch::contains(const Folded& haystack, const icu::UnicodeString& needle)
{
    const int32_t length = needle.length();
    for (int32_t at = haystack.text.indexOf(needle); at >= 0; at = haystack.text.indexOf(needle, at + 1)) {
        // Example: a needle that ends just before a combining mark is rejected at that spot, and
        // the search resumes one unit further on.
        if (haystack.boundary[static_cast<std::size_t>(at)] && haystack.boundary[static_cast<std::size_t>(at + length)])
            return true;
    }
    return false;
}

std::vector<std::size_t> CurrencySearch::matchingRows(std::string_view text) const
{
    std::vector<std::size_t> rows;
    const icu::UnicodeString needle = fold(text);
    // An empty query, including one that folds to nothing, returns no rows before any entry is
    // tested.
    if (needle.isEmpty())
        return rows;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (contains(m_names[i], needle) || contains(m_codes[i], needle))
            rows.push_back(i);
    return rows;
}

std::vector<CurrencyEntry> CurrencySearch::filter(std::string_view text) const
{
    std::vector<CurrencyEntry> kept;
    for (std::size_t row : matchingRows(text))
        kept.push_back(m_entries[row]);
    return kept;
}
