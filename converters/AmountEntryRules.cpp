#include "converters/AmountEntryRules.h"

#include "platform/core/GraphemeClusters.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace {

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A separator that could be read as part of the amount would change its value
// when reading removes it, or be left in and stop it reading at all.
bool clashesWithAmount(std::string_view separator)
{
    for (const char c : separator) {
        if (c == '.' || c == '-' || c == '+' || isAsciiDigit(c))
            return true;
    }
    return false;
}

// What a locale contributes to the amount: its separator and a formatter
// that groups with it. Building the symbols costs more than a key press
// should, so the last locale's are kept; a change of locale rebuilds them.
struct AmountLocale {
    std::string localeId;
    std::string separator;
    std::unique_ptr<icu::number::LocalizedNumberFormatter> formatter;
};

std::unique_ptr<icu::DecimalFormatSymbols> latinSymbols(const icu::Locale& base)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(base);
    // The amount is typed with the keypad's 0-9 and must read back with them,
    // whatever digits the locale writes by default.
    locale.setKeywordValue("numbers", "latn", status);
    if (U_FAILURE(status))
        return nullptr;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return symbols;
}

AmountLocale makeAmountLocale(const std::string& localeId)
{
    AmountLocale made;
    made.localeId = localeId;
    icu::Locale locale(localeId.c_str());
    std::unique_ptr<icu::DecimalFormatSymbols> symbols;
    if (!locale.isBogus())
        symbols = latinSymbols(locale);
    if (!symbols) {
        locale = icu::Locale::getRoot();
        symbols = latinSymbols(locale);
    }
    if (!symbols)
        return made;

    made.separator = toUtf8(symbols->getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    if (clashesWithAmount(made.separator))
        made.separator = std::string(AmountEntryRules::substituteSeparator);
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                       icu::UnicodeString::fromUTF8(made.separator));
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, icu::UnicodeString(u"."));
    symbols->setSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol, icu::UnicodeString(u"-"));

    // ON_ALIGNED groups every number of four or more integer digits, as the
    // platform's decimal formatter does with grouping switched on, even where
    // the locale's data asks for two leading digits first.
    made.formatter = std::make_unique<icu::number::LocalizedNumberFormatter>(
        icu::number::NumberFormatter::withLocale(locale)
            .symbols(*symbols)
            .grouping(made.separator.empty() ? UNUM_GROUPING_OFF : UNUM_GROUPING_ON_ALIGNED)
            .roundingMode(UNUM_ROUND_HALFEVEN));
    return made;
}

const AmountLocale& amountLocale(const std::string& localeId)
{
    thread_local AmountLocale cached = makeAmountLocale(localeId);
    if (cached.localeId != localeId)
        cached = makeAmountLocale(localeId);
    return cached;
}

// The digit string with the locale's grouping; the digits alone when the
// formatter cannot give a text that reads back to exactly them.
std::string groupDigits(const std::string& digits, const AmountLocale& locale)
{
    if (!locale.formatter)
        return digits;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString formatted =
        locale.formatter->formatDecimal(icu::StringPiece(digits.data(), static_cast<int32_t>(digits.size())), status)
            .toString(status);
    if (U_FAILURE(status))
        return digits;
    std::string grouped = toUtf8(formatted);
    if (AmountEntryRules::removeGrouping(grouped, locale.separator) != digits)
        return digits;
    return grouped;
}

std::string shortestPlainForm(double value)
{
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc{})
        return {};
    return std::string(buffer.data(), end);
}

// The keypad's form: an optional "-", digits, and an optional "." with digits.
struct KeypadForm {
    bool negative = false;
    std::string_view integerDigits;
    bool hasPoint = false;
    std::string_view fractionDigits;
};

std::optional<KeypadForm> keypadForm(std::string_view text)
{
    KeypadForm form;
    if (!text.empty() && text.front() == '-') {
        form.negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    form.integerDigits = text.substr(0, point);
    if (point != std::string_view::npos) {
        form.hasPoint = true;
        form.fractionDigits = text.substr(point + 1);
    }
    for (const std::string_view digits : {form.integerDigits, form.fractionDigits}) {
        for (const char c : digits) {
            if (!isAsciiDigit(c))
                return std::nullopt;
        }
    }
    return form;
}

} // namespace

std::optional<std::string> AmountEntryRules::textAfterKey(std::string_view amount, std::string_view keyText) const
{
    if ((keyText == "0" || keyText == "00") && amount == "0")
        return std::nullopt;
    if (keyText == "." && m_pointRule == PointRule::onePoint && amount.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string candidate;
    candidate.reserve(amount.size() + keyText.size());
    candidate.append(amount).append(keyText);
    if (GraphemeClusters::count(candidate) > characterLimit)
        return std::nullopt;
    return candidate;
}

std::string AmountEntryRules::groupingSeparator(const std::string& localeId)
{
    return amountLocale(localeId).separator;
}

std::string AmountEntryRules::removeGrouping(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        result.append(text.substr(from, at - from));
        from = at + separator.size();
    }
    result.append(text.substr(from));
    return result;
}

std::optional<double> AmountEntryRules::parsePlain(std::string_view text)
{
    // from_chars takes neither leading blanks nor "+", and never looks at the
    // process locale: the POSIX reading, whatever LC_NUMERIC says.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> AmountEntryRules::parse(std::string_view amount, const std::string& localeId)
{
    return parsePlain(removeGrouping(amount, amountLocale(localeId).separator));
}

std::string AmountEntryRules::formatInputValue(double value, const std::string& localeId, int maxFractionDigits)
{
    const AmountLocale& locale = amountLocale(localeId);
    if (locale.formatter && std::isfinite(value)) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString formatted =
            locale.formatter->precision(icu::number::Precision::minMaxFraction(0, maxFractionDigits))
                .formatDouble(value, status)
                .toString(status);
        if (U_SUCCESS(status)) {
            std::string text = toUtf8(formatted);
            if (parsePlain(removeGrouping(text, locale.separator)))
                return text;
        }
    }
    return shortestPlainForm(value);
}

std::optional<AmountEntryRules::Reading> AmountEntryRules::read(std::string_view amount, const std::string& localeId,
                                                                int maxFractionDigits)
{
    const AmountLocale& locale = amountLocale(localeId);
    const std::string cleaned = removeGrouping(amount, locale.separator);
    const std::optional<double> value = parsePlain(cleaned);
    if (!value)
        return std::nullopt;

    const std::optional<KeypadForm> form = keypadForm(cleaned);
    if (!form)
        return Reading{*value, formatInputValue(*value, localeId, maxFractionDigits)};

    std::string_view integerDigits = form->integerDigits;
    while (integerDigits.size() > 1 && integerDigits.front() == '0')
        integerDigits.remove_prefix(1);
    // The grouped integer part comes from the typed digits, not from the
    // value, so that no rounding of the value can change what the field shows.
    std::string text = form->negative ? "-" : "";
    text += groupDigits(integerDigits.empty() ? std::string("0") : std::string(integerDigits), locale);
    if (form->hasPoint) {
        text += '.';
        text += form->fractionDigits;
    }
    return Reading{*value, std::move(text)};
}
