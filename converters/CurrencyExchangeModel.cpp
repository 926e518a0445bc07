/*
 * Holds the currency converter's state: a base and an exchange currency entry, the rates map, and
 * the texts its screen shows. Keypad input passes through AmountEntryRules into the base amount.
 * Every change of amount or symbols ends in convertCurrency, which computes the cross rate,
 * rewrites the amount in grouped form, formats the result and updates the banner. applyCurrency
 * and switchCurrencies refresh only labels and icons, so symbols and results stay stale until
 * updateCurrencySymbols or showCurrencySymbol runs. Menu keys come back as Effects flags for the
 * caller to act on.
 */
#include "converters/CurrencyExchangeModel.h"

#include "converters/CurrencyTable.h"
#include "platform/core/GraphemeClusters.h"

#include "platform/core/Console.h"
#include "platform/core/NumericLocale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace {

const std::string* valueOf(const CurrencyEntry& entry, std::string_view key)
{
    // The key is copied into a std::string because the map's default std::less<std::string>
    // comparator does not accept a string_view.
    const auto it = entry.find(std::string(key));
    return it == entry.end() ? nullptr : &it->second;
}

std::string textOf(const CurrencyEntry& entry, std::string_view key)
{
    const std::string* value = valueOf(entry, key);
    return value ? *value : std::string();
}

std::string currencyLabel(const CurrencyEntry& entry)
{
    // A missing code or name leaves its half empty, e.g. "USD - " when the name is absent.
    return textOf(entry, CurrencyExchangeModel::codeKey) + " - " + textOf(entry, CurrencyExchangeModel::nameKey);
}

// Building a formatter costs more than a key press should, so the last
// locale's is kept; a change of locale builds a new one.
const icu::number::LocalizedNumberFormatter& currencyFormatter(const std::string& localeId)
{
    struct Cached {
        std::string localeId;
        std::unique_ptr<icu::number::LocalizedNumberFormatter> formatter;
    };
    thread_local Cached cached;
    // The formatter is rebuilt when this thread has none yet or the locale has changed; each
    // thread keeps its own.
    if (!cached.formatter || cached.localeId != localeId) {
        icu::Locale locale(localeId.c_str());
        // An unrecognised id falls back to the root locale instead of giving no formatter.
        if (locale.isBogus())
            locale = icu::Locale::getRoot();
        // The decimal style's fraction digits are set here, not left to the
        // skeleton: ICU's own default keeps six, the decimal style three.
        // ON_ALIGNED groups every number of four or more integer digits, as
        // the amount field does.
        cached.formatter = std::make_unique<icu::number::LocalizedNumberFormatter>(
            icu::number::NumberFormatter::withLocale(locale)
                .precision(icu::number::Precision::minMaxFraction(0, 3))
                .roundingMode(UNUM_ROUND_HALFEVEN)
                .grouping(UNUM_GROUPING_ON_ALIGNED));
        cached.localeId = localeId;
    }
    return *cached.formatter;
}

} // namespace

// Labels and symbols start from the table's USD and EUR entries; no conversion runs here.
CurrencyExchangeModel::CurrencyExchangeModel(LocaleSource currentLocale)
    : m_currentLocale(std::move(currentLocale)), m_baseCurrency(CurrencyTable::usd()),
      m_exchangeCurrency(CurrencyTable::eur())
{
    showLabels(Side::base);
    showLabels(Side::result);
    m_texts.txtSymbolBaseCurrency = textOf(m_baseCurrency, symbolKey);
    m_texts.txtSymbolExcCurrency = textOf(m_exchangeCurrency, symbolKey);
}

std::string CurrencyExchangeModel::currentLocale() const
{
    // An injected source, when given, replaces the numeric locale entirely.
    if (m_currentLocale)
        return m_currentLocale();
    return platform::NumericLocale::current().getName();
}

std::optional<double> CurrencyExchangeModel::crossRate() const
{
    if (!m_currencyRates)
        return std::nullopt;
    // Without rates, either code, or the exchange entry's symbol there is no cross rate, and
    // convertCurrency then leaves every text unchanged.
    const std::string* baseCode = valueOf(m_baseCurrency, codeKey);
    if (!baseCode)
        return std::nullopt;
    const std::string* targetCode = valueOf(m_exchangeCurrency, codeKey);
    if (!targetCode || !valueOf(m_exchangeCurrency, symbolKey))
        return std::nullopt;
    const auto base = m_currencyRates->find(*baseCode);
    const auto target = m_currencyRates->find(*targetCode);
    if (base == m_currencyRates->end() || target == m_currencyRates->end())
        return std::nullopt;
    // Both rates are taken against the same reference, so a base of 1.25 and a target of 0.9 give
    // 0.8 × 0.9 = 0.72 target units per base unit.
    const double cross = (1 / base->second) * target->second;
    // A rate of zero from the service would divide by zero: no conversion
    // rather than an infinite one.
    if (!std::isfinite(cross))
        return std::nullopt;
    return cross;
}

void CurrencyExchangeModel::convertCurrency()
{
    const std::optional<double> cross = crossRate();
    if (!cross)
        return;
    const std::string localeId = currentLocale();
    // An empty amount gives a result of "0.0000", in fixed form rather than the locale's, and the
    // amount stays empty.
    if (m_texts.txtBaseCurrency.empty()) {
        m_texts.txtExchangeCurrency = fixedFourDigits(0);
    } else {
        // Only logs the amount with grouping removed; this has no effect on the state.
        platform::Console::log(
            AmountEntryRules::removeGrouping(m_texts.txtBaseCurrency, AmountEntryRules::groupingSeparator(localeId)));
        // At most three fraction digits are kept when the amount is not in the
        // keypad's form; typed ones always stay as typed.
        if (const auto reading = AmountEntryRules::read(m_texts.txtBaseCurrency, localeId, 3)) {
            // The field text is replaced by its regrouped form, e.g. typing the fourth digit of
            // "1234" under en_US turns it into "1,234".
            m_texts.txtBaseCurrency = reading->text;
            // The result uses the locale's own separators and at most three fraction digits,
            // unlike the amount, whose point is always ".".
            m_texts.txtExchangeCurrency = formatCurrencyValue(*cross * reading->value, localeId);
        }
    }
    // The banner is refreshed even when the amount did not read (such as "1.2.3"), which keeps the
    // amount and the previous result; a rate of 0.72 gives "1 USD = 0.7200 EUR".
    m_texts.lblBannerExchange = "1 " + textOf(m_baseCurrency, codeKey) + " = " + fixedFourDigits(*cross) + " " +
                                textOf(m_exchangeCurrency, codeKey);
}

void CurrencyExchangeModel::setAmount(std::string text)
{
    // Every amount change in this file passes through here and triggers a conversion.
    m_texts.txtBaseCurrency = std::move(text);
    convertCurrency();
}

bool CurrencyExchangeModel::appendKeypadDigit(std::string_view keyText)
{
    // A refused key, such as "0" on an amount of "0", leaves the amount and result untouched and
    // returns false.
    std::optional<std::string> candidate = m_rules.textAfterKey(m_texts.txtBaseCurrency, keyText);
    if (!candidate)
        return false;
    setAmount(std::move(*candidate));
    return true;
}

CurrencyExchangeModel::Effects CurrencyExchangeModel::handleMenuKey(ConverterKeys::MenuKey key,
                                                                    std::optional<std::size_t> caret)
{
    Effects effects;
    switch (key) {
    case ConverterKeys::MenuKey::backspace:
        deleteBackward(caret);
        break;
    case ConverterKeys::MenuKey::plusMinus:
        platform::Console::log("Refresh call");
        // The model only raises the flag; fetching new rates is up to the caller.
        effects.refreshRates = true;
        break;
    case ConverterKeys::MenuKey::swap:
        // The keypad's swap key opens the settings; the currencies swap elsewhere.
        platform::Console::log("btnSwap call");
        effects.showSettings = true;
        break;
    case ConverterKeys::MenuKey::clear:
        platform::Console::log("btnClear call");
        setAmount({});
        // Clearing empties the amount, which shows a result of "0.0000" when rates exist, and
        // flags a review request.
        effects.requestReview = true;
        break;
    case ConverterKeys::MenuKey::unknown:
        platform::Console::log("Default Called");
        break;
    }
    return effects;
}

void CurrencyExchangeModel::deleteBackward(std::optional<std::size_t> caret)
{
    std::string amount = m_texts.txtBaseCurrency;
    // The caret is a byte offset into the UTF-8 amount; no caret, or one past the end, deletes
    // from the end.
    const std::size_t at = std::min(caret.value_or(amount.size()), amount.size());
    if (at > 0) {
        // Remove the whole character that ends at (or holds) the caret.
        const std::vector<std::size_t> bounds = GraphemeClusters::boundaries(amount);
        // The first boundary at or after the caret ends the character, and the one before it
        // starts it, so a multi-byte separator goes whole. Deleting only a separator does not
        // stick while rates exist: setAmount regroups the digits and the text comes back
        // unchanged.
        const auto end = std::lower_bound(bounds.begin(), bounds.end(), at);
        const std::size_t start = *std::prev(end);
        amount.erase(start, *end - start);
    }
    setAmount(std::move(amount));
}

void CurrencyExchangeModel::showLabels(Side side)
{
    // Only the label and icon texts change; the symbol texts are set separately.
    const CurrencyEntry& entry = side == Side::base ? m_baseCurrency : m_exchangeCurrency;
    (side == Side::base ? m_texts.lblBaseCurrency : m_texts.lblResultCurrency) = currencyLabel(entry);
    (side == Side::base ? m_texts.imgBaseCouIcon : m_texts.imgResultCouIcon) = textOf(entry, iconKey);
}

bool CurrencyExchangeModel::applyCurrency(const std::optional<CurrencyEntry>& entry, Side side)
{
    if (!entry)
        return false;
    (side == Side::base ? m_baseCurrency : m_exchangeCurrency) = *entry;
    showLabels(side);
    return true;
}

void CurrencyExchangeModel::showCurrencySymbol(const CurrencyEntry& entry, Side side)
{
    (side == Side::base ? m_texts.txtSymbolBaseCurrency : m_texts.txtSymbolExcCurrency) = textOf(entry, symbolKey);
    convertCurrency();
}

void CurrencyExchangeModel::switchCurrencies()
{
    // Swaps the entries but not the symbol texts or the converted result; updateCurrencySymbols
    // brings those in line.
    std::swap(m_baseCurrency, m_exchangeCurrency);
    showLabels(Side::base);
    showLabels(Side::result);
}

void CurrencyExchangeModel::updateCurrencySymbols()
{
    m_texts.txtSymbolBaseCurrency = textOf(m_baseCurrency, symbolKey);
    m_texts.txtSymbolExcCurrency = textOf(m_exchangeCurrency, symbolKey);
    convertCurrency();
}

std::string CurrencyExchangeModel::formatCurrencyValue(double value, const std::string& localeId)
{
    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    const icu::UnicodeString formatted = currencyFormatter(localeId).formatDouble(value, status).toString(status);
    // On a formatting failure the text stays empty, and that empty text becomes the shown result.
    if (U_SUCCESS(status))
        formatted.toUTF8String(text);
    platform::Console::log("formatted value ---- " + text);
    return text;
}

std::string CurrencyExchangeModel::fixedFourDigits(double value)
{
    // to_chars never looks at the process locale, which the toolkit may have
    // set to one with a decimal comma.
    std::array<char, 400> buffer{};
    // Fixed notation with exactly four fraction digits, e.g. 0.72 gives "0.7200"; a double's
    // longest fixed form (309 integer digits plus sign, point and four digits) fits in the 400
    // bytes.
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 4);
    if (error != std::errc{})
        return {};
    return std::string(buffer.data(), end);
}
