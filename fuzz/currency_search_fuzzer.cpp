// The currency picker's search bar fed random text (UTF-8 or not): the search
// over the currency table, then the picker's model as the screen drives it
// (search, rows in use, a tap on a row). The first byte chooses one entry
// and a piece of its name that must find it; the rest is the search text.
#include "converters/CurrencyListModel.h"
#include "converters/CurrencySearch.h"
#include "fuzz/FuzzCheck.h"
#include "platform/core/Console.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

void checkRows(const CurrencySearch& search, std::string_view text)
{
    const auto rows = search.matchingRows(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        require(rows[i] < search.entries().size());
        require(i == 0 || rows[i - 1] < rows[i]);
    }
    const auto kept = search.filter(text);
    require(kept.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        require(kept[i] == search.entries()[rows[i]]);

    // Case does not matter: the text lower-cased finds the same.
    icu::UnicodeString lowered = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    lowered.toLower(icu::Locale::getRoot());
    require(search.matchingRows(toUtf8(lowered)) == rows);
}

// Whole user-perceived characters of an entry's name, from `start` for `count`.
std::string pieceOfName(const CurrencyEntry& entry, std::uint8_t start, std::uint8_t count)
{
    const icu::UnicodeString name = icu::UnicodeString::fromUTF8(entry.at("name"));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    require(U_SUCCESS(status) && characters);
    characters->setText(name);
    std::vector<int32_t> boundaries;
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next())
        boundaries.push_back(at);
    const std::size_t first = start % boundaries.size();
    const std::size_t last = std::min(boundaries.size() - 1, first + 1 + count % 8);
    icu::UnicodeString piece;
    name.extractBetween(boundaries[first], boundaries[last], piece);
    return toUtf8(piece);
}

void checkModel(std::string_view text)
{
    CurrencyListModel model;
    const auto& all = model.listInUse("");
    require(all.size() == model.arrCountries().size());
    const auto& shown = model.listInUse(text);
    if (text.empty()) {
        require(&shown == &model.arrCountries());
        return;
    }
    require(shown == CurrencySearch::table().filter(text));
    model.filterCurrencies(text);
    require(model.arrFilter() && *model.arrFilter() == shown);
    for (std::size_t row = 0; row <= shown.size(); ++row) {
        const auto entry = model.entryForSelection(row, text);
        require(entry.has_value() == (row < shown.size()));
        if (entry)
            require(*entry == shown[row]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    platform::ConsoleCapture console; // the model writes each result to the console
    const CurrencySearch& search = CurrencySearch::table();

    const std::size_t chosen = data[0] % search.entries().size();
    const std::string piece = pieceOfName(search.entries()[chosen], data[1], data[2]);
    if (!piece.empty()) {
        const auto rows = search.matchingRows(piece);
        require(std::find(rows.begin(), rows.end(), chosen) != rows.end());
    }

    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    checkRows(search, text);
    checkModel(text);
    return 0;
}
