/*
 * Tests CurrencyExchangeModel on its own, with no widgets: each model gets a locale provider and a
 * fixed rate table, and each test reads back its texts() snapshot, its crossRate or the console.
 * Keys reach the model through press(), which sends digit text to appendKeypadDigit and outlet
 * names to handleMenuKey. Choosing a currency takes two calls in order. applyCurrency changes the
 * label and flag at once, and showCurrencySymbol (or updateCurrencySymbols after switchCurrencies)
 * plays the queued step that brings the symbol, result and banner. Locale formatting is checked on
 * the static formatCurrencyValue.
 */
#include "converters/CurrencyExchangeModel.h"
#include "converters/CurrencyTable.h"

#include "platform/core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using MenuKey = ConverterKeys::MenuKey;
using Side = CurrencyExchangeModel::Side;

// Group separator expected in the typed amount under de_DE, where the locale's own "." grouping
// would read as the amount's decimal point.
const std::string kNarrowSpace = "\xE2\x80\xAF";

// Rates per US dollar, as the service quotes them.
CurrencyExchangeModel::Rates sampleRates()
{
    // Every cross rate is rate(target) / rate(base): USD to EUR is 0.5 / 1 = 0.5, and JPY to EUR
    // is 0.5 / 150. AED and ZAR are absent, and the precondition cases rely on that.
    return {{"USD", 1.0}, {"EUR", 0.5}, {"GBP", 0.8}, {"JPY", 150.0}, {"INR", 83.0}, {"CRC", 530.0}};
}

// The default en_US locale is why the expected texts use "," for groups and "." for the point; the
// sample rates are installed so conversions run at once.
CurrencyExchangeModel modelWithRates(const std::string& locale = "en_US")
{
    // The lambda captures locale by value, so the provider still has its string after this
    // function returns the model.
    CurrencyExchangeModel model([locale] { return locale; });
    model.setCurrencyRates(sampleRates());
    return model;
}

// Finds the table entry whose "currency" field equals code; a missing code is reported as a test
// failure that names the code.
const CurrencyEntry& entryFor(const std::string& code)
{
    const auto& table = CurrencyTable::entries();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const CurrencyEntry& e) { return e.at("currency") == code; });
    EXPECT_NE(it, table.end()) << code;
    return *it;
}

// Keys by their text ("1", "00", ".") or by a menu outlet name ("btnClear").
void press(CurrencyExchangeModel& model, const std::vector<std::string>& keys)
{
    // menuKeyForOutlet returns unknown for plain key text such as "1", "00" or ".", so that text
    // is typed; outlet names such as btnBackspace and btnClear go to handleMenuKey.
    for (const std::string& key : keys) {
        const MenuKey menu = ConverterKeys::menuKeyForOutlet(key);
        if (menu == MenuKey::unknown)
            model.appendKeypadDigit(key);
        else
            model.handleMenuKey(menu);
    }
}

// ---- at the start ------------------------------------------------------------

TEST(CurrencyExchangeModelStart, ShowsUsdAndEurWithoutConverting)
{
    // No rates are installed, so nothing can convert: the result and banner stay empty while the
    // default USD and EUR labels, flags and symbols already show.
    CurrencyExchangeModel model([] { return std::string("en_US"); });
    EXPECT_EQ(model.baseCurrency(), CurrencyTable::usd());
    EXPECT_EQ(model.exchangeCurrency(), CurrencyTable::eur());
    const auto& texts = model.texts();
    EXPECT_EQ(texts.lblBaseCurrency, "USD - United States Dollar");
    EXPECT_EQ(texts.imgBaseCouIcon, "us");
    EXPECT_EQ(texts.txtSymbolBaseCurrency, "$");
    EXPECT_EQ(texts.lblResultCurrency, "EUR - Euro");
    EXPECT_EQ(texts.imgResultCouIcon, "european_union");
    EXPECT_EQ(texts.txtSymbolExcCurrency, "\xE2\x82\xAC");
    EXPECT_EQ(texts.txtExchangeCurrency, "");
    EXPECT_EQ(texts.lblBannerExchange, "");
}

TEST(CurrencyExchangeModelStart, CachedRatesWithAnEmptyAmountShowZeroAndTheRateAtOnce)
{
    CurrencyExchangeModel model = modelWithRates();
    model.convertCurrency();
    EXPECT_EQ(model.texts().txtBaseCurrency, "");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.0000");
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.5000 EUR");
}

// ---- the preconditions of a conversion ----------------------------------------

struct PreconditionCase {
    const char* name;
    // Passed straight to setCurrencyRates; nullopt drops the table the fixture installed.
    std::optional<CurrencyExchangeModel::Rates> rates;
    // When set, the entry is applied to its side with both the immediate and the queued call;
    // nullopt keeps the default currency.
    std::optional<CurrencyEntry> base;
    std::optional<CurrencyEntry> target;
};

class CurrencyExchangeModelPrecondition : public testing::TestWithParam<PreconditionCase> {};

// "12" is typed first, so before holds result 6 (12 × 0.5) and the USD to EUR banner. Each case
// then breaks one precondition and types "5". The key still edits the amount to "125", but
// crossRate is empty and the result and banner keep the earlier values.
TEST_P(CurrencyExchangeModelPrecondition, LeavesEveryTextAsItWas)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "2"});
    const auto before = model.texts();
    // Every case except noRates puts a table back, so the failure has to come from the entries.
    // For baseRateZero it comes from a USD rate of 0, which the cross rate would divide by.
    model.setCurrencyRates(GetParam().rates);
    if (GetParam().base) {
        model.applyCurrency(GetParam().base, Side::base);
        model.showCurrencySymbol(*GetParam().base, Side::base);
    }
    if (GetParam().target) {
        model.applyCurrency(GetParam().target, Side::result);
        model.showCurrencySymbol(*GetParam().target, Side::result);
    }
    press(model, {"5"});
    EXPECT_FALSE(model.crossRate().has_value());
    EXPECT_EQ(model.texts().txtBaseCurrency, "125") << "the key still types";
    EXPECT_EQ(model.texts().txtExchangeCurrency, before.txtExchangeCurrency);
    EXPECT_EQ(model.texts().lblBannerExchange, before.lblBannerExchange);
}

// The entry is taken by value, so the erase changes a copy and the table's own entry keeps the
// key.
CurrencyEntry without(CurrencyEntry entry, const std::string& key)
{
    entry.erase(key);
    return entry;
}

// The last lambda turns each case's name into its test name. AED and ZAR are real table entries,
// since entryFor finds them, but they are missing from sampleRates.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyExchangeModelPrecondition,
    testing::Values(
        PreconditionCase{"noRates", std::nullopt, std::nullopt, std::nullopt},
        PreconditionCase{"baseWithoutCode", sampleRates(), without(entryFor("GBP"), "currency"), std::nullopt},
        PreconditionCase{"targetWithoutCode", sampleRates(), std::nullopt, without(entryFor("GBP"), "currency")},
        PreconditionCase{"targetWithoutSymbol", sampleRates(), std::nullopt, without(entryFor("GBP"), "symbol")},
        PreconditionCase{"baseCodeNotInRates", sampleRates(), entryFor("AED"), std::nullopt},
        PreconditionCase{"targetCodeNotInRates", sampleRates(), std::nullopt, entryFor("ZAR")},
        PreconditionCase{"baseRateZero", CurrencyExchangeModel::Rates{{"USD", 0.0}, {"EUR", 0.5}}, std::nullopt,
                         std::nullopt}),
    [](const testing::TestParamInfo<PreconditionCase>& info) { return std::string(info.param.name); });

// ---- typing an amount (English) ---------------------------------------------

struct TypingCase {
    const char* name;
    // Key texts or outlet names as press() accepts them.
    std::vector<std::string> keys;
    // The amount field text, with en_US grouping.
    std::string amount;
    std::string result; // with USD 1.0 to EUR 0.5
};

class CurrencyExchangeModelTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(CurrencyExchangeModelTyping, ShowsTheAmountAndItsConversion)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, GetParam().keys);
    EXPECT_EQ(model.texts().txtBaseCurrency, GetParam().amount);
    EXPECT_EQ(model.texts().txtExchangeCurrency, GetParam().result);
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.5000 EUR");
}

// Twelve integer digits are the limit: a thirteenth key is ignored, and a "00" that would pass the
// limit is refused whole, leaving 12,345,678,901, which converts to 6,172,839,450.5. Leading zeros
// collapse to one "0", "12." reads as 12 and gives 6, and an amount emptied by backspace or clear
// shows 0.0000.
INSTANTIATE_TEST_SUITE_P(
    English, CurrencyExchangeModelTyping,
    testing::Values(TypingCase{"oneDigit", {"1"}, "1", "0.5"},
                    TypingCase{"threeDigits", {"1", "2", "3"}, "123", "61.5"},
                    TypingCase{"fourDigitsAreGrouped", {"1", "2", "3", "4"}, "1,234", "617"},
                    TypingCase{"fiveDigitsRegroup", {"1", "2", "3", "4", "5"}, "12,345", "6,172.5"},
                    TypingCase{"zeroOnZeroIsIgnored", {"0", "0"}, "0", "0"},
                    TypingCase{"doubleZeroOnEmptyBecomesZero", {"00"}, "0", "0"},
                    TypingCase{"doubleZeroOnZeroIsIgnored", {"0", "00"}, "0", "0"},
                    TypingCase{"typedPointStays", {"1", "2", "."}, "12.", "6"},
                    TypingCase{"typedFractionZerosStay", {"1", ".", "5", "0"}, "1.50", "0.75"},
                    TypingCase{"pointFirstReadsAsZeroPoint", {".", "5"}, "0.5", "0.25"},
                    TypingCase{
                        "moreThanThreeTypedFractionDigitsStay", {"1", ".", "2", "3", "4", "5"}, "1.2345", "0.617"},
                    TypingCase{"twelveDigitsFit",
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2"},
                               "123,456,789,012",
                               "61,728,394,506"},
                    TypingCase{"thirteenthDigitIsRefused",
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3"},
                               "123,456,789,012",
                               "61,728,394,506"},
                    TypingCase{"doubleZeroThatWouldPassTheLimitIsRefusedWhole",
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "00"},
                               "12,345,678,901",
                               "6,172,839,450.5"},
                    TypingCase{"backspaceRegroups", {"1", "2", "3", "4", "btnBackspace"}, "123", "61.5"},
                    TypingCase{"backspaceOnOneDigitEmpties", {"7", "btnBackspace"}, "", "0.0000"},
                    TypingCase{"clearEmpties", {"1", "2", "btnClear"}, "", "0.0000"}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// A second point keeps the typed text ("1.5.", then "1.5.2"), but that text no longer parses. The
// result therefore holds 0.75 from the last amount that did.
TEST(CurrencyExchangeModelTyping, AnAmountThatDoesNotReadKeepsThePreviousResult)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", ".", "5"});
    ASSERT_EQ(model.texts().txtExchangeCurrency, "0.75");
    // No rule against a second point here: the amount stops reading.
    press(model, {"."});
    EXPECT_EQ(model.texts().txtBaseCurrency, "1.5.");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.75");
    press(model, {"2"});
    EXPECT_EQ(model.texts().txtBaseCurrency, "1.5.2");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.75");
    // Deleting back to a number converts again.
    press(model, {"btnBackspace", "btnBackspace"});
    EXPECT_EQ(model.texts().txtBaseCurrency, "1.5");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.75");
    // Two more backspaces leave "1", and the point makes "1.", which reads as 1. The new result of
    // 0.5 proves conversion resumed, which the unchanged 0.75 above could not.
    press(model, {"btnBackspace", "btnBackspace"});
    press(model, {"."});
    EXPECT_EQ(model.texts().txtBaseCurrency, "1.");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.5");
}

// A point alone does not read as a number, unlike ".5", so the 0.0000 from convertCurrency stays.
TEST(CurrencyExchangeModelTyping, APointAloneKeepsThePreviousResult)
{
    CurrencyExchangeModel model = modelWithRates();
    model.convertCurrency();
    press(model, {"."});
    EXPECT_EQ(model.texts().txtBaseCurrency, ".");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.0000");
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.5000 EUR");
}

// deleteBackward takes a caret offset into the grouped text. Offset 1 in "1,234" removes the "1"
// and the rest regroups as "234"; offset 0 has nothing before it and changes nothing.
TEST(CurrencyExchangeModelTyping, BackspaceAtTheCaretRemovesTheCharacterBeforeIt)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "2", "3", "4"}); // "1,234"
    model.deleteBackward(1);            // after the "1"
    EXPECT_EQ(model.texts().txtBaseCurrency, "234");
    model.deleteBackward(0);
    EXPECT_EQ(model.texts().txtBaseCurrency, "234");
}

// ---- the menu keys ------------------------------------------------------------

struct MenuCase {
    const char* name;
    MenuKey key;
    // The first line handleMenuKey writes to the console.
    const char* consoleLine;
    // Together with the next two flags, the effect the screen is asked to carry out.
    bool refreshRates;
    bool showSettings;
    bool requestReview;
};

class CurrencyExchangeModelMenu : public testing::TestWithParam<MenuCase> {};

TEST_P(CurrencyExchangeModelMenu, AsksTheScreenForItsEffectAndSaysSo)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"4", "2"});
    // Capture starts after the digits, so the menu key's line is the first one recorded.
    platform::ConsoleCapture console;
    const auto effects = model.handleMenuKey(GetParam().key);
    EXPECT_EQ(effects.refreshRates, GetParam().refreshRates);
    EXPECT_EQ(effects.showSettings, GetParam().showSettings);
    EXPECT_EQ(effects.requestReview, GetParam().requestReview);
    ASSERT_FALSE(console.lines().empty());
    EXPECT_EQ(console.lines().front(), GetParam().consoleLine);
}

// plusMinus asks for a rate refresh, swap for settings and clear for a review prompt; unknown asks
// for nothing and logs "Default Called".
INSTANTIATE_TEST_SUITE_P(Keys, CurrencyExchangeModelMenu,
                         testing::Values(MenuCase{"refresh", MenuKey::plusMinus, "Refresh call", true, false, false},
                                         MenuCase{"settings", MenuKey::swap, "btnSwap call", false, true, false},
                                         MenuCase{"clear", MenuKey::clear, "btnClear call", false, false, true},
                                         MenuCase{"unknown", MenuKey::unknown, "Default Called", false, false, false}),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// requestReview comes back on every press with nothing remembered between presses, and clear
// leaves the empty amount's 0.0000.
TEST(CurrencyExchangeModelMenu, ClearAsksForAReviewOnEveryPress)
{
    CurrencyExchangeModel model = modelWithRates();
    for (int press = 0; press < 3; ++press)
        EXPECT_TRUE(model.handleMenuKey(MenuKey::clear).requestReview);
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.0000");
}

// Refresh and settings only report effects; the amount text and its grouping stay as typed.
TEST(CurrencyExchangeModelMenu, RefreshAndSettingsLeaveTheAmountAlone)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "2", "3", "4"});
    model.handleMenuKey(MenuKey::plusMinus);
    model.handleMenuKey(MenuKey::swap);
    EXPECT_EQ(model.texts().txtBaseCurrency, "1,234");
}

// ---- picking and swapping -------------------------------------------------------

TEST(CurrencyExchangeModelPick, LabelAndFlagAtOnceSymbolAndResultWithTheQueuedStep)
{
    // 10 USD gives 5 EUR; once showCurrencySymbol runs for GBP, 10 × 0.8 / 1 gives 8 and the
    // banner shows 0.8000.
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "0"});
    ASSERT_EQ(model.texts().txtExchangeCurrency, "5");
    const CurrencyEntry& gbp = entryFor("GBP");
    EXPECT_TRUE(model.applyCurrency(gbp, Side::result));
    EXPECT_EQ(model.exchangeCurrency(), gbp);
    EXPECT_EQ(model.texts().lblResultCurrency, "GBP - British Pound Sterling");
    EXPECT_EQ(model.texts().imgResultCouIcon, "gb");
    // Until the queued step runs, the old symbol, result and banner stay.
    EXPECT_EQ(model.texts().txtSymbolExcCurrency, "\xE2\x82\xAC");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "5");
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.5000 EUR");
    model.showCurrencySymbol(gbp, Side::result);
    EXPECT_EQ(model.texts().txtSymbolExcCurrency, "\xC2\xA3");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "8");
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.8000 GBP");
}

TEST(CurrencyExchangeModelPick, TheBaseSideConvertsThroughTheDollar)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "0", "0"});
    const CurrencyEntry& jpy = entryFor("JPY");
    ASSERT_TRUE(model.applyCurrency(jpy, Side::base));
    model.showCurrencySymbol(jpy, Side::base);
    EXPECT_EQ(model.texts().lblBaseCurrency, "JPY - Japanese Yen");
    EXPECT_EQ(model.texts().imgBaseCouIcon, "jp");
    EXPECT_EQ(model.texts().txtSymbolBaseCurrency, "\xC2\xA5");
    // (1 / 150) x 0.5 = 0.00333...
    EXPECT_EQ(model.texts().lblBannerExchange, "1 JPY = 0.0033 EUR");
    // 100 × 0.00333... shows as 0.333, so the result uses the full rate; the banner's rounded
    // 0.0033 would have given 0.33.
    EXPECT_EQ(model.texts().txtExchangeCurrency, "0.333");
}

// applyCurrency returns false for an empty entry and leaves the base currency and its label
// untouched.
TEST(CurrencyExchangeModelPick, NoEntryChangesNothing)
{
    CurrencyExchangeModel model = modelWithRates();
    const auto before = model.texts();
    EXPECT_FALSE(model.applyCurrency(std::nullopt, Side::base));
    EXPECT_EQ(model.baseCurrency(), CurrencyTable::usd());
    EXPECT_EQ(model.texts().lblBaseCurrency, before.lblBaseCurrency);
}

// Both sides are INR, so 83 / 83 = 1 and the result equals the amount, 1,234.56, with its two
// fraction digits kept.
TEST(CurrencyExchangeModelPick, TheSameCurrencyOnBothSidesHasARateOfOne)
{
    CurrencyExchangeModel model = modelWithRates();
    const CurrencyEntry& inr = entryFor("INR");
    for (Side side : {Side::base, Side::result}) {
        model.applyCurrency(inr, side);
        model.showCurrencySymbol(inr, side);
    }
    press(model, {"1", "2", "3", "4", ".", "5", "6"});
    EXPECT_EQ(model.texts().lblBannerExchange, "1 INR = 1.0000 INR");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "1,234.56");
}

// switchCurrencies swaps the entries, labels and flags at once, and updateCurrencySymbols is the
// queued step. The amount stays 100 and is now read as EUR: 100 × (1 / 0.5) = 200 USD.
TEST(CurrencyExchangeModelSwap, KeepsTheAmountAndConvertsTheOtherWay)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "0", "0"});
    ASSERT_EQ(model.texts().txtExchangeCurrency, "50");
    model.switchCurrencies();
    EXPECT_EQ(model.baseCurrency(), CurrencyTable::eur());
    EXPECT_EQ(model.exchangeCurrency(), CurrencyTable::usd());
    EXPECT_EQ(model.texts().lblBaseCurrency, "EUR - Euro");
    EXPECT_EQ(model.texts().imgBaseCouIcon, "european_union");
    EXPECT_EQ(model.texts().lblResultCurrency, "USD - United States Dollar");
    EXPECT_EQ(model.texts().imgResultCouIcon, "us");
    // The symbols, result and banner follow with the queued step.
    EXPECT_EQ(model.texts().txtExchangeCurrency, "50");
    model.updateCurrencySymbols();
    EXPECT_EQ(model.texts().txtSymbolBaseCurrency, "\xE2\x82\xAC");
    EXPECT_EQ(model.texts().txtSymbolExcCurrency, "$");
    EXPECT_EQ(model.texts().txtBaseCurrency, "100");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "200");
    EXPECT_EQ(model.texts().lblBannerExchange, "1 EUR = 2.0000 USD");
}

// ---- formatting -------------------------------------------------------------------

struct FormatCase {
    const char* name;
    std::string locale;
    // Number to format; the text field below is the expected output.
    double value;
    std::string text;
};

class CurrencyValueFormat : public testing::TestWithParam<FormatCase> {};

// formatCurrencyValue is static and takes the locale as a string, so no model is needed.
TEST_P(CurrencyValueFormat, DecimalStyleWithAtMostThreeFractionDigitsHalfEven)
{
    EXPECT_EQ(CurrencyExchangeModel::formatCurrencyValue(GetParam().value, GetParam().locale), GetParam().text);
}

// The group and decimal marks follow the locale: de_DE swaps them, and en_IN groups in twos after
// the first three (12,34,567). es_ES still groups a four-digit number. 0.0625 lies exactly between
// 0.062 and 0.063, so the even 2 wins; 0.1875 lies between 0.187 and 0.188, so the even 8 wins.
INSTANTIATE_TEST_SUITE_P(
    Values, CurrencyValueFormat,
    testing::Values(FormatCase{"englishExample", "en_US", 1234.5678, "1,234.568"},
                    FormatCase{"noTrailingZeros", "en_US", 2.5, "2.5"},
                    FormatCase{"wholeNumber", "en_US", 1000000, "1,000,000"},
                    FormatCase{"belowOneKeepsItsZero", "en_US", 0.25, "0.25"},
                    // Exact binary halves, so that half to even decides.
                    FormatCase{"halfToEvenDown", "en_US", 0.0625, "0.062"},
                    FormatCase{"halfToEvenUp", "en_US", 0.1875, "0.188"}, FormatCase{"zero", "en_US", 0, "0"},
                    FormatCase{"german", "de_DE", 1234.5678, "1.234,568"},
                    FormatCase{"indianLakhs", "en_IN", 1234567.891, "12,34,567.891"},
                    FormatCase{"fourDigitsGroupedEvenWhereTheLocaleWaits", "es_ES", 1234.5, "1.234,5"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Each call writes exactly one console line: the fixed prefix, then the formatted text.
TEST(CurrencyValueFormat, WritesTheFormattedTextToTheConsole)
{
    platform::ConsoleCapture console;
    CurrencyExchangeModel::formatCurrencyValue(1234.5678, "en_US");
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines().front(), "formatted value ---- 1,234.568");
}

// Under de_DE the banner still uses "." and four decimals. The result takes the German decimal
// comma, 1234.5 × 0.5 = 617.25 shown as "617,25".
TEST(CurrencyValueFormat, TheBannerRateIgnoresTheLocale)
{
    CurrencyExchangeModel model = modelWithRates("de_DE");
    press(model, {"1", "2", "3", "4", ".", "5"});
    EXPECT_EQ(model.texts().lblBannerExchange, "1 USD = 0.5000 EUR");
    // German groups with ".", which would read as the amount's point.
    EXPECT_EQ(model.texts().txtBaseCurrency, "1" + kNarrowSpace + "234.5");
    EXPECT_EQ(model.texts().txtExchangeCurrency, "617,25");
}

// Each keystroke logs the amount with its grouping removed ("1234" from "1,234"), then the
// formatted result, 1234 × 0.5 = 617.
TEST(CurrencyValueFormat, TheConsoleGetsTheCleanedAmountBeforeTheResult)
{
    CurrencyExchangeModel model = modelWithRates();
    press(model, {"1", "2", "3"});
    platform::ConsoleCapture console;
    press(model, {"4"});
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[0], "1234");
    EXPECT_EQ(console.lines()[1], "formatted value ---- 617");
}

} // namespace
