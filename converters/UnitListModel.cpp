/*
 * Lists one category's units for the unit picker and filters them by search text. load copies the
 * category's units and precomputes lower-cased search keys for each, in the same order, so
 * filterUnits can pair m_keys[i] with m_units[i]. load must therefore run before filtering or
 * selection. unitsInUse chooses the full list while the search text counts as empty, and otherwise
 * the last filtered list. A unit matches when the lowered query is a substring of its lowered
 * name, its symbol, or a joined form with fraction characters spelled out.
 */
#include "converters/UnitListModel.h"

#include "converters/UnitConverter.h"

#include <array>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

struct Spelling {
    std::string_view character;
    std::string_view words;
};

// Applied in this order, so that a search for "half" or "1/4" finds the
// kitchen measures written with fraction characters.
constexpr std::array<Spelling, 4> kSpellings{{
    {"\xC2\xBC", "1/4 quarter"},       // ¼
    {"\xC2\xBD", "1/2 half"},          // ½
    {"\xE2\x85\x93", "1/3 third"},     // ⅓
    {"\xC2\xBE", "3/4 three quarter"}, // ¾
}};

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        // Any byte of 0x80 or above sends the text down the ICU path in lowerCased.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted words, so a replacement is never scanned again.
    // Replacing "¼" in "x¼" gives "x1/4 quarter", and the next search starts at byte 12.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void UnitListModel::load()
{
    // Reloading replaces both the units and their keys, keeping the two lists the same length.
    m_units = UnitConverter::shared().unitsForCategory(category);
    m_keys.clear();
    m_keys.reserve(m_units.size());
    for (const UnitItem& unit : m_units)
        m_keys.push_back(searchKeys(unit));
}

void UnitListModel::searchTextDidChange(std::string text)
{
    m_searchText = std::move(text);
    filterUnits(m_searchText);
}

void UnitListModel::filterUnits(std::string_view text)
{
    const std::string lowered = lowerCased(text);
    std::vector<UnitItem> kept;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        // This relies on m_keys lining up with m_units, as load guarantees.
        if (matches(m_keys[i], lowered))
            kept.push_back(m_units[i]);
    }
    m_filteredUnits = std::move(kept);
}

const std::vector<UnitItem>& UnitListModel::unitsInUse() const
{
    // The two lists share a type, so callers index whichever list is shown.
    return isSearchTextEmpty() ? m_units : m_filteredUnits;
}

std::optional<UnitItem> UnitListModel::unitAtRow(std::size_t row) const
{
    const std::vector<UnitItem>& list = unitsInUse();
    // A row past the shown list gives nothing.
    if (row >= list.size())
        return std::nullopt;
    return list[row];
}

bool UnitListModel::selectUnit(std::size_t row) const
{
    const std::optional<UnitItem> unit = unitAtRow(row);
    if (!unit)
        return false;
    // With no callback set, the selection is still reported as successful.
    if (selectedUnitCallback)
        selectedUnitCallback(unit);
    return true;
}

std::vector<UnitItem> UnitListModel::matchingUnits(const std::vector<UnitItem>& units, std::string_view text)
{
    // Works like filterUnits but builds the keys for each call, so it accepts any list.
    const std::string lowered = lowerCased(text);
    std::vector<UnitItem> kept;
    for (const UnitItem& unit : units) {
        if (matches(searchKeys(unit), lowered))
            kept.push_back(unit);
    }
    return kept;
}

std::string UnitListModel::lowerCased(std::string_view text)
{
    std::string lowered(text);
    // Pure ASCII text is lower-cased byte by byte, without going through ICU.
    if (isAscii(text)) {
        for (char& c : lowered) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return lowered;
    }
    // The root locale's full mapping: "İ" becomes "i̇" and "ẞ" "ß", whatever
    // language the user runs in.
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    lowered.clear();
    unicode.toUTF8String(lowered);
    return lowered;
}

std::string UnitListModel::spelledOut(std::string text)
{
    for (const Spelling& spelling : kSpellings)
        replaceAll(text, spelling.character, spelling.words);
    return text;
}

UnitListModel::SearchKeys UnitListModel::searchKeys(const UnitItem& unit)
{
    SearchKeys keys;
    keys.name = lowerCased(unit.name);
    keys.symbol = lowerCased(unit.symbol);
    // For a name of "½ cup" and symbol "½ c", joined becomes "1/2 half cup 1/2 half c".
    keys.joined = spelledOut(keys.name) + " " + spelledOut(keys.symbol);
    return keys;
}

bool UnitListModel::matches(const SearchKeys& keys, std::string_view loweredText)
{
    // Whole UTF-8 sequences only ever match whole sequences, so a byte search
    // is a character search; nothing is folded beyond the lower-casing.
    if (loweredText.empty())
        return false;
    return keys.name.find(loweredText) != std::string::npos || keys.symbol.find(loweredText) != std::string::npos ||
           keys.joined.find(loweredText) != std::string::npos;
}
