/*
 * Tables of cases for AmountEntryRules: a locale's grouping separator, which keys may extend the
 * typed text, plain parsing, reading and regrouping a typed amount per locale, and formatting a
 * value. Each section is a parameterised suite, and its row names become the test names. The read
 * and round-trip suites share one rule: any text read produces must parse back, in the same
 * locale, to the value it reported. This way the field never shows a text it cannot read.
 */
#include "converters/AmountEntryRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kNarrowSpace = "\xE2\x80\xAF"; // U+202F
const std::string kNoBreakSpace = "\xC2\xA0";    // U+00A0
const std::string kApostrophe = "\xE2\x80\x99";  // U+2019

// ---- the separator a locale groups amounts with -----------------------------

struct SeparatorRow {
    const char* name;
    const char* locale;
    std::string separator;
};

class AmountSeparator : public testing::TestWithParam<SeparatorRow> {};

TEST_P(AmountSeparator, IsTheLocalesUnlessItClashes)
{
    EXPECT_EQ(AmountEntryRules::groupingSeparator(GetParam().locale), GetParam().separator);
}

// Locales whose Latin grouping mark is not "." keep it: "," for English and Hindi, a no-break
// space for Polish, an apostrophe for Swiss German. The root and an unknown locale fall back to
// ",".
INSTANTIATE_TEST_SUITE_P(Locales, AmountSeparator,
                         testing::Values(SeparatorRow{"EnglishUS", "en_US", ","},
                                         // "." would be read as the decimal point: the narrow space groups instead.
                                         SeparatorRow{"GermanGermany", "de_DE", kNarrowSpace},
                                         SeparatorRow{"SpanishSpain", "es_ES", kNarrowSpace},
                                         SeparatorRow{"HindiIndia", "hi_IN", ","},
                                         SeparatorRow{"FrenchFrance", "fr_FR", kNarrowSpace},
                                         SeparatorRow{"PolishPoland", "pl_PL", kNoBreakSpace},
                                         SeparatorRow{"GermanSwitzerland", "de_CH", kApostrophe},
                                         // Arabic digits and separators are never typed; the Latin ones are read.
                                         SeparatorRow{"ArabicEgypt", "ar_EG", ","}, SeparatorRow{"Root", "", ","},
                                         SeparatorRow{"UnknownLocale", "xx_YY", ","}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which keys extend the amount -----------------------------------------

struct KeyRow {
    const char* name;
    AmountEntryRules::PointRule rule;
    std::string amount;
    const char* key;
    // nullopt means the key is refused.
    std::optional<std::string> result;
};

class AmountKey : public testing::TestWithParam<KeyRow> {};

TEST_P(AmountKey, AppendsOrRefuses)
{
    const KeyRow& row = GetParam();
    EXPECT_EQ(AmountEntryRules(row.rule).textAfterKey(row.amount, row.key), row.result);
}

// onePoint refuses a second "." key and anyPoints accepts it, as the SecondPoint rows show.
constexpr auto onePoint = AmountEntryRules::PointRule::onePoint;
constexpr auto anyPoints = AmountEntryRules::PointRule::anyPoints;

// On "0", another 0 or 00 is refused but a digit is appended, giving "05"; "-0" still takes a 0.
// The limit counts characters, separators included. "12,345,678,901" has 14 and takes a 15th,
// while "123,456,789,012" has 15 and refuses a 16th. "00" on 14 characters would make 16, so it is
// refused whole instead of adding one zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, AmountKey,
    testing::Values(
        KeyRow{"DigitOnEmpty", onePoint, "", "7", "7"}, KeyRow{"ZeroOnEmpty", onePoint, "", "0", "0"},
        KeyRow{"DoubleZeroOnEmpty", onePoint, "", "00", "00"}, KeyRow{"ZeroOnZero", onePoint, "0", "0", std::nullopt},
        KeyRow{"DoubleZeroOnZero", onePoint, "0", "00", std::nullopt}, KeyRow{"DigitOnZero", onePoint, "0", "5", "05"},
        KeyRow{"ZeroOnMinusZero", onePoint, "-0", "0", "-00"}, KeyRow{"PointOnZero", onePoint, "0", ".", "0."},
        KeyRow{"SecondPointRefused", onePoint, "1.5", ".", std::nullopt},
        KeyRow{"SecondPointTakenWithoutTheRule", anyPoints, "1.5", ".", "1.5."},
        KeyRow{"FifteenthCharacter", onePoint, "12,345,678,901", "2", "12,345,678,9012"},
        KeyRow{"SixteenthCharacter", onePoint, "123,456,789,012", "3", std::nullopt},
        KeyRow{"DoubleZeroRefusedWhole", onePoint, "12,345,678,901", "00", std::nullopt},
        // A grouping separator beyond ASCII counts as one character.
        KeyRow{"NarrowSpacesCountOnce", onePoint,
               "123" + kNarrowSpace + "456" + kNarrowSpace + "789" + kNarrowSpace + "01", "2",
               "123" + kNarrowSpace + "456" + kNarrowSpace + "789" + kNarrowSpace + "012"},
        KeyRow{"NarrowSpacesStillLimit", onePoint,
               "123" + kNarrowSpace + "456" + kNarrowSpace + "789" + kNarrowSpace + "012", "3", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reading the plain number ---------------------------------------------

struct ParseRow {
    const char* name;
    const char* text;
    std::optional<double> value;
};

class AmountParse : public testing::TestWithParam<ParseRow> {};

TEST_P(AmountParse, TakesTheWholeTextWithAPointOnly)
{
    EXPECT_EQ(AmountEntryRules::parsePlain(GetParam().text), GetParam().value);
}

// A sign or a lone point needs a digit beside it, so "-.5" reads but "-" and "." do not. Blanks at
// either end, a leading "+", a comma, inf, nan and a value beyond double's range such as 1e400 all
// give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Texts, AmountParse,
    testing::Values(ParseRow{"Digit", "5", 5.0}, ParseRow{"Negative", "-5", -5.0}, ParseRow{"LeadingZero", "05", 5.0},
                    ParseRow{"TrailingPoint", "5.", 5.0}, ParseRow{"LeadingPoint", ".5", 0.5},
                    ParseRow{"NegativeLeadingPoint", "-.5", -0.5}, ParseRow{"Empty", "", std::nullopt},
                    ParseRow{"LonePoint", ".", std::nullopt}, ParseRow{"LoneMinus", "-", std::nullopt},
                    ParseRow{"TwoPoints", "1.2.3", std::nullopt}, ParseRow{"Comma", "1,5", std::nullopt},
                    ParseRow{"LeadingBlank", " 5", std::nullopt}, ParseRow{"TrailingBlank", "5 ", std::nullopt},
                    ParseRow{"Plus", "+5", std::nullopt}, ParseRow{"Infinity", "inf", std::nullopt},
                    ParseRow{"NotANumber", "nan", std::nullopt}, ParseRow{"OutOfRange", "1e400", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reading and rewriting, per locale ------------------------------------

struct ReadRow {
    const char* name;
    const char* locale;
    std::string amount;
    std::optional<double> value;
    std::string rewritten;
};

class AmountRead : public testing::TestWithParam<ReadRow> {};

TEST_P(AmountRead, RewritesTheIntegerPartAndKeepsTheTypedFraction)
{
    const ReadRow& row = GetParam();
    const auto reading = AmountEntryRules::read(row.amount, row.locale);
    // Success or failure must match the row. On failure the rewritten column is unused.
    ASSERT_EQ(reading.has_value(), row.value.has_value());
    if (!reading)
        return;
    EXPECT_EQ(reading->value, *row.value);
    EXPECT_EQ(reading->text, row.rewritten);
    // What the field shows reads back to the value the result is based on.
    EXPECT_EQ(AmountEntryRules::parse(reading->text, row.locale), row.value);
}

// "1,2345" loses its old separators and regroups as "12,345". ".5" gains a leading 0 as "0.5". The
// fraction is kept as typed, trailing zeros and more than six digits included, and "-0" keeps its
// sign in the text. Hindi groups the last three digits and then pairs, so 123456789 becomes
// 12,34,56,789. Fifteen digits still compare exactly as a double.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountRead,
    testing::Values(
        ReadRow{"Grouped", "en_US", "1234", 1234, "1,234"}, ReadRow{"Regrouped", "en_US", "1,2345", 12345, "12,345"},
        ReadRow{"LeadingZeroGoes", "en_US", "05", 5, "5"}, ReadRow{"ZerosBecomeOne", "en_US", "00", 0, "0"},
        ReadRow{"TypedPointStays", "en_US", "1,234.", 1234, "1,234."},
        ReadRow{"TrailingFractionZerosStay", "en_US", "1.50", 1.5, "1.50"},
        ReadRow{"ZeroBeforeThePointStays", "en_US", "0.", 0, "0."},
        ReadRow{"EmptyIntegerPartReadsZero", "en_US", ".5", 0.5, "0.5"},
        ReadRow{"MoreThanSixFractionDigitsStay", "en_US", "0.12345678", 0.12345678, "0.12345678"},
        ReadRow{"NegativeKeepsItsSign", "en_US", "-1234.5", -1234.5, "-1,234.5"},
        ReadRow{"NegativeZeroKeepsItsSign", "en_US", "-0", -0.0, "-0"},
        ReadRow{"LoneMinusFails", "en_US", "-", std::nullopt, ""},
        ReadRow{"LonePointFails", "en_US", ".", std::nullopt, ""}, ReadRow{"EmptyFails", "en_US", "", std::nullopt, ""},
        ReadRow{"FifteenDigitsExact", "en_US", "123456789012345", 123456789012345.0, "123,456,789,012,345"},
        ReadRow{"GermanNarrowSpaces", "de_DE", "1234567.5", 1234567.5,
                "1" + kNarrowSpace + "234" + kNarrowSpace + "567.5"},
        // In German a "." is never a separator of the amount: it is its point.
        ReadRow{"GermanPointIsThePoint", "de_DE", "1.234", 1.234, "1.234"},
        ReadRow{"GermanCommaFails", "de_DE", "1,5", std::nullopt, ""},
        ReadRow{"HindiLakhs", "hi_IN", "1234567.5", 1234567.5, "12,34,567.5"},
        ReadRow{"HindiCrores", "hi_IN", "123456789", 123456789, "12,34,56,789"},
        ReadRow{"SwissApostrophes", "de_CH", "1234567", 1234567, "1" + kApostrophe + "234" + kApostrophe + "567"},
        ReadRow{"ArabicLatinDigits", "ar_EG", "1234.5", 1234.5, "1,234.5"},
        // A text the keypad cannot type still gets a reading form.
        ReadRow{"ExponentRewrittenPlain", "en_US", "1e5", 100000, "100,000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a long typing run reads back to its value in each locale.
class AmountRoundTrip : public testing::TestWithParam<const char*> {};

// Each rewritten text, separators included, is fed back into textAfterKey as the field would feed
// it. The keys 98765432, a point and 05 must end at 98765432.05, and no key may be refused along
// the way.
TEST_P(AmountRoundTrip, EveryRewriteReadsBackToItsValue)
{
    const std::string locale = GetParam();
    const AmountEntryRules rules(AmountEntryRules::PointRule::onePoint);
    std::string amount;
    for (const char* key : {"9", "8", "7", "6", "5", "4", "3", "2", ".", "0", "5"}) {
        const auto typed = rules.textAfterKey(amount, key);
        ASSERT_TRUE(typed.has_value()) << key;
        const auto reading = AmountEntryRules::read(*typed, locale);
        ASSERT_TRUE(reading.has_value()) << *typed;
        EXPECT_EQ(AmountEntryRules::parse(reading->text, locale), reading->value) << reading->text;
        amount = reading->text;
    }
    EXPECT_EQ(AmountEntryRules::parse(amount, locale), 98765432.05);
}

INSTANTIATE_TEST_SUITE_P(Locales, AmountRoundTrip,
                         testing::Values("en_US", "de_DE", "hi_IN", "fr_FR", "de_CH", "es_ES", "pt_BR", "ar_EG",
                                         "fa_IR", "bn_BD", "sv_SE", "it_IT", "ja_JP", ""),
                         [](const auto& info) {
                             // An empty locale cannot be a test name, so it is named Root.
                             const std::string name = info.param;
                             return name.empty() ? std::string("Root") : name;
                         });

// ---- the formatter-only form ----------------------------------------------

struct FormatRow {
    const char* name;
    const char* locale;
    double value;
    std::string text;
};

class AmountFormat : public testing::TestWithParam<FormatRow> {};

TEST_P(AmountFormat, GroupsWithAPointAndSixFractionDigitsAtMost)
{
    EXPECT_EQ(AmountEntryRules::formatInputValue(GetParam().value, GetParam().locale), GetParam().text);
}

// The fraction is cut to six digits with ties to even. 0.0078125 lies exactly halfway between
// 0.007812 and 0.007813, so it goes to the even 2. Trailing fraction zeros are dropped, and the
// Swedish row expects an ASCII "-" with a no-break space between groups.
INSTANTIATE_TEST_SUITE_P(
    Values, AmountFormat,
    testing::Values(FormatRow{"Whole", "en_US", 1234, "1,234"},
                    FormatRow{"TrailingZerosDropped", "en_US", 1234.5, "1,234.5"},
                    FormatRow{"SixDigitsHalfEven", "en_US", 0.0078125, "0.007812"},
                    FormatRow{"Negative", "en_US", -1234.5, "-1,234.5"},
                    FormatRow{"GermanPointAndNarrowSpace", "de_DE", 1234.5, "1" + kNarrowSpace + "234.5"},
                    FormatRow{"SwedishAsciiMinus", "sv_SE", -1234.5, "-1" + kNoBreakSpace + "234.5"},
                    FormatRow{"HindiLakh", "hi_IN", 1234567.5, "12,34,567.5"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
