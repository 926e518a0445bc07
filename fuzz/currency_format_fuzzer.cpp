// The currency converter's texts in every installed locale: the result's
// number format and the banner's rate for any double, then the converter's
// model fed random key sequences, picks, swaps and rates. The first two bytes
// choose the locale, the next eight a value (also the second rate); the rest
// are commands.
#include "converters/AmountEntryRules.h"
#include "converters/CurrencyExchangeModel.h"
#include "converters/CurrencyTable.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzKeys.h"
#include "fuzz/FuzzLocales.h"
#include "platform/core/Console.h"
#include "platform/core/GraphemeClusters.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A finite value's text is valid UTF-8 and never shows more than three digits
// after the locale's decimal separator.
void checkFormatted(double value, const std::string& locale)
{
    const std::string text = CurrencyExchangeModel::formatCurrencyValue(value, locale);
    if (!std::isfinite(value))
        return;
    require(!text.empty());
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    std::string roundTrip;
    unicode.toUTF8String(roundTrip);
    require(roundTrip == text); // no replacement characters: the text was valid

    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status))
        return;
    const icu::UnicodeString& separator = symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    const int32_t at = unicode.lastIndexOf(separator);
    if (separator.isEmpty() || at < 0)
        return;
    int32_t digits = 0;
    for (int32_t i = at + separator.length(); i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        if (u_isdigit(unicode.char32At(i)))
            ++digits;
        else
            break;
    }
    require(digits <= 3);
}

// The banner's rate is "%.4f" in the C locale, whatever the process locale.
void checkFixed(double value)
{
    const std::string text = CurrencyExchangeModel::fixedFourDigits(value);
    if (!std::isfinite(value))
        return;
    std::vector<char> expected(400);
    std::snprintf(expected.data(), expected.size(), "%.4f", value);
    require(text == expected.data());
}

// What a byte that is no key does: a pick, a swap, the rates gone or back.
void act(CurrencyExchangeModel& model, std::uint8_t command, const CurrencyExchangeModel::Rates& rates)
{
    const auto& table = CurrencyTable::entries();
    switch (command % 8) {
    case 5: {
        const std::size_t row = (command >> 4) % (table.size() + 1);
        const auto entry = row < table.size() ? std::optional<CurrencyEntry>(table[row]) : std::nullopt;
        const auto side = (command & 8) ? CurrencyExchangeModel::Side::base : CurrencyExchangeModel::Side::result;
        if (model.applyCurrency(entry, side))
            model.showCurrencySymbol(*entry, side); // the queued step
        break;
    }
    case 6:
        model.switchCurrencies();
        model.updateCurrencySymbols(); // the queued step
        break;
    default:
        // A failed refresh leaves no rates; a later one brings them back.
        if (command & 8)
            model.setCurrencyRates(std::nullopt);
        else
            model.setCurrencyRates(rates);
        model.convertCurrency();
        break;
    }
}

void drive(const std::uint8_t* data, std::size_t size, const std::string& locale, double secondRate)
{
    CurrencyExchangeModel model([&locale] { return locale; });
    const auto& table = CurrencyTable::entries();
    CurrencyExchangeModel::Rates rates;
    for (std::size_t i = 0; i < table.size(); ++i)
        rates[table[i].at(std::string(CurrencyExchangeModel::codeKey))] = 0.5 + static_cast<double>(i);
    rates["EUR"] = secondRate;
    model.setCurrencyRates(rates);
    const std::string separator = AmountEntryRules::groupingSeparator(locale);

    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t command = data[i];
        if (FuzzKeys::isDigitKey(command))
            (void)model.appendKeypadDigit(FuzzKeys::digitKeyText(command));
        else if (FuzzKeys::isMenuKey(command))
            (void)model.handleMenuKey(FuzzKeys::menuKey(command), FuzzKeys::caret(command));
        else
            act(model, command, rates);
        // Each key is checked against the limit before the amount is regrouped,
        // so the typed characters stay within it: the text without its grouping
        // and without the "0" that the rewrite puts before a leading ".".
        std::string typed = AmountEntryRules::removeGrouping(model.texts().txtBaseCurrency, separator);
        if (typed.starts_with("0."))
            typed.erase(0, 1);
        require(GraphemeClusters::count(typed) <= AmountEntryRules::characterLimit);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 + sizeof(double))
        return 0;
    platform::ConsoleCapture console; // the model writes each result to the console
    const std::string& locale = fuzzLocaleIds()[(data[0] | (data[1] << 8)) % fuzzLocaleIds().size()];
    double value = 0;
    std::memcpy(&value, data + 2, sizeof value);
    checkFormatted(value, locale);
    checkFixed(value);
    // Past a hundred commands an amount has been typed, cleared and retyped
    // many times over; longer inputs only slow the search down.
    drive(data + 2 + sizeof value, std::min<std::size_t>(size - 2 - sizeof value, 128), locale, value);
    return 0;
}
