#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How the two converters take an amount typed on the keypad: which keys may
// extend it, how it reads as a number, and the grouped form it is rewritten to
// after every key. Texts are UTF-8; locales are ICU locale ids ("de_DE").
//
// One rule holds in every locale, so that the amount always reads back as the
// value the result is based on:
// - The amount's decimal point is always "." and its digits always 0-9: the
//   dot key types ".", and the reading accepts no other point. The locale's
//   own decimal separator and digits belong to the results, not the amount.
// - The integer part is grouped by the locale's group sizes (threes, or the
//   lakh's three-then-twos) with the locale's grouping separator, unless that
//   separator is "." or could otherwise be read as part of the number ("-" or
//   a digit). Then a narrow no-break space (U+202F) groups instead: the
//   separator international usage keeps for exactly this clash, and one that
//   cannot be mistaken for a decimal point. A locale without a grouping
//   separator is not grouped.
// - Reading removes that same separator, and only it, before parsing.
// - A typed "." and the digits typed after it stay exactly as typed; only the
//   integer part is regrouped: leading zeros go, and an empty integer part
//   becomes "0" (".5" reads back as "0.5").
class AmountEntryRules {
public:
    // The unit converter refuses a second "."; the currency converter appends
    // it and lets the amount fail to read.
    enum class PointRule { onePoint, anyPoints };

    // An amount holds fewer than 16 user-perceived characters after an entry
    // key, separators and "-" included.
    static constexpr std::size_t characterLimit = 15;

    // Narrow no-break space, in place of a grouping separator that clashes.
    static constexpr std::string_view substituteSeparator = "\xE2\x80\xAF";

    explicit AmountEntryRules(PointRule pointRule) : m_pointRule(pointRule) {}

    // The amount after one entry key (".", "0", "00", "1" … "9"), or nothing
    // when the key is refused: "0" and "00" on an amount of exactly "0", a
    // second "." under the one-point rule, and anything that would reach 16
    // characters ("00" is refused whole, never cut to one "0").
    std::optional<std::string> textAfterKey(std::string_view amount, std::string_view keyText) const;

    // The separator the amount is grouped with and that reading removes;
    // empty for a locale without one.
    static std::string groupingSeparator(const std::string& localeId);

    // Every occurrence of the separator removed; nothing when it is empty.
    static std::string removeGrouping(std::string_view text, std::string_view separator);

    // The whole text as a finite decimal number with "." as the only point,
    // in the POSIX way: no leading blank, no "+", nothing left over. "5",
    // "-5", "05", "5." and ".5" read; "", ".", "-" and "1.2.3" do not.
    static std::optional<double> parsePlain(std::string_view text);

    // The amount read as the converters read it: grouping removed, then parsed.
    static std::optional<double> parse(std::string_view amount, const std::string& localeId);

    // `value` with grouping, "." as the point and at most `maxFractionDigits`
    // fraction digits (rounding half to even, no trailing zeros); when the
    // formatter gives no text, the shortest plain decimal form ("1234.5").
    static std::string formatInputValue(double value, const std::string& localeId, int maxFractionDigits = 6);

    // An amount that reads, and the text that replaces it in the field.
    struct Reading {
        double value = 0;
        std::string text;
    };

    // The amount read and rewritten in grouped form, or nothing when it does
    // not read. An amount of the keypad's form (an optional "-", digits, an
    // optional "." and digits) keeps its sign, point and fraction digits as
    // typed; any other text that still reads is rewritten by
    // formatInputValue with `maxFractionDigits`.
    static std::optional<Reading> read(std::string_view amount, const std::string& localeId, int maxFractionDigits = 6);

private:
    PointRule m_pointRule;
};
