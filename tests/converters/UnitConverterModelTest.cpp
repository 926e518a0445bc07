/*
 * Drives UnitConverterModel the way the converter screen does and compares the texts it exposes
 * for unit labels, amount, result and banner. Each test builds the model with a locale callback,
 * calls viewDidLoad, then presses keys and picks categories and units. The press helper sends a
 * key to pressMenuKey when ConverterKeys knows it as a menu outlet, and otherwise to pressEntryKey
 * as typed text, so tables can mix digits with outlet names. The parameterised tables cover
 * category defaults, keypad typing rules, backspace at a caret and locale grouping. Unless a row
 * names another locale, expectations are for en_US.
 */
#include "converters/UnitConverterModel.h"
#include "converters/UnitConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

namespace {

using MenuKey = ConverterKeys::MenuKey;
using Side = UnitConverterModel::Side;

// Held as byte escapes so they match the unit symbols and the de_DE group separator exactly. The
// narrow space takes three bytes, which the caret cases depend on.
const std::string kDegree = "\xC2\xB0";
const std::string kSquared = "\xC2\xB2";
const std::string kNarrowSpace = "\xE2\x80\xAF";

// The locale is captured by value, so this model's callback always returns the same string.
// viewDidLoad is needed before the default units are chosen; a model that skips it has no units at
// all.
UnitConverterModel loadedModel(const std::string& locale = "en_US")
{
    UnitConverterModel model([locale] { return locale; });
    model.viewDidLoad();
    return model;
}

// A key by its outlet name for the menu keys, by its text for the entry keys.
void press(UnitConverterModel& model, const std::string& key)
{
    // Anything menuKeyForOutlet maps to unknown, such as "1", "." or "00", reaches pressEntryKey
    // as the text to type.
    const MenuKey menu = ConverterKeys::menuKeyForOutlet(key);
    if (menu == MenuKey::unknown)
        model.pressEntryKey(key);
    else
        model.pressMenuKey(menu);
}

// Returns a copy of the shared converter's unit with this exact name in the category. On a miss it
// records a non-fatal failure and returns a default UnitItem, so the test carries on and fails on
// later checks.
UnitItem unitNamed(UnitCategory category, const std::string& name)
{
    for (const UnitItem& unit : UnitConverter::shared().unitsForCategory(category)) {
        if (unit.name == name)
            return unit;
    }
    ADD_FAILURE() << "no unit " << name;
    return {};
}

// ---- on load and per category ---------------------------------------------

TEST(UnitConverterModelLoad, ShowsMetersToKilometersAndAnEmptyAmount)
{
    const UnitConverterModel model = loadedModel();
    const auto& texts = model.texts();
    EXPECT_EQ(model.currentCategory(), UnitCategory::length);
    EXPECT_EQ(texts.lblBaseUnit, "Meter (m)");
    EXPECT_EQ(texts.lblBaseSymbol, "m");
    EXPECT_EQ(texts.lblResultUnit, "Kilometer (km)");
    EXPECT_EQ(texts.lblResultSymbol, "km");
    // An empty amount still converts as zero: the amount field stays empty while the result shows
    // 0.
    EXPECT_EQ(texts.txtBaseValue, "");
    EXPECT_EQ(texts.txtResultValue, "0");
    // The banner converts one base unit. In en_US, 1 / 1000 shows as .001, without a leading zero.
    EXPECT_EQ(texts.lblBannerConversion, "1 m = .001 km");
}

TEST(UnitConverterModelLoad, WithoutUnitsNothingIsWritten)
{
    // viewDidLoad is not called, so no units exist. updateUnitLabels and convertUnits are then
    // expected to leave the result and banner empty rather than fail.
    UnitConverterModel model([] { return std::string("en_US"); });
    model.updateUnitLabels();
    model.convertUnits();
    EXPECT_FALSE(model.baseUnit().has_value());
    EXPECT_EQ(model.texts().txtResultValue, "");
    EXPECT_EQ(model.texts().lblBannerConversion, "");
}

// One picker row. name labels the generated test, row is the wheel index, and the strings are the
// en_US labels and banner expected right after the row is selected.
struct CategoryRow {
    const char* name;
    int row;
    UnitCategory category;
    std::string baseUnit;
    std::string resultUnit;
    std::string banner;
};

class UnitConverterModelCategory : public testing::TestWithParam<CategoryRow> {};

TEST_P(UnitConverterModelCategory, TakesTheDefaultUnitsAndEmptiesTheAmount)
{
    const CategoryRow& row = GetParam();
    UnitConverterModel model = loadedModel();
    // Typing 42 first shows that a category change empties the amount rather than converting it
    // into the new units.
    press(model, "4");
    press(model, "2");
    model.selectCategory(row.row);
    EXPECT_EQ(model.currentCategory(), row.category);
    // categoryTitle must give the wheel title for the row, which equals the category's raw name.
    EXPECT_EQ(UnitConverterModel::categoryTitle(row.row), rawName(row.category));
    EXPECT_EQ(model.texts().lblBaseUnit, row.baseUnit);
    EXPECT_EQ(model.texts().lblResultUnit, row.resultUnit);
    EXPECT_EQ(model.texts().lblBannerConversion, row.banner);
    EXPECT_EQ(model.texts().txtBaseValue, "");
    EXPECT_EQ(model.texts().txtResultValue, "0");
}

// Each banner converts one default base unit. Celsius gives 1 x 9 / 5 + 32 = 33.8. Speed shows 1 /
// 0.277778 = 3.599997 at six decimals. Time shows 1 / 60 = .016667. Area's 1e-06 is written in
// exponent form.
INSTANTIATE_TEST_SUITE_P(
    DefaultBanners, UnitConverterModelCategory,
    testing::Values(CategoryRow{"Length", 0, UnitCategory::length, "Meter (m)", "Kilometer (km)", "1 m = .001 km"},
                    CategoryRow{"Weight", 1, UnitCategory::weight, "Kilogram (kg)", "Gram (g)", "1 kg = 1,000 g"},
                    CategoryRow{"Temperature", 2, UnitCategory::temperature, "Celsius (" + kDegree + "C)",
                                "Fahrenheit (" + kDegree + "F)", "1 " + kDegree + "C = 33.8 " + kDegree + "F"},
                    CategoryRow{"Volume", 3, UnitCategory::volume, "Liter (L)", "Milliliter (mL)", "1 L = 1,000 mL"},
                    CategoryRow{"Area", 4, UnitCategory::area, "Square Meter (m" + kSquared + ")",
                                "Square Kilometer (km" + kSquared + ")",
                                "1 m" + kSquared + " = 1.0000e-06 km" + kSquared},
                    CategoryRow{"Speed", 5, UnitCategory::speed, "Meters per Second (m/s)",
                                "Kilometers per Hour (km/h)", "1 m/s = 3.599997 km/h"},
                    CategoryRow{"Time", 6, UnitCategory::time, "Second (s)", "Minute (min)", "1 s = .016667 min"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitConverterModelCategoryWheel, HasOneComponentOfSevenRowsAndIgnoresOthers)
{
    EXPECT_EQ(UnitConverterModel::numberOfComponents, 1);
    EXPECT_EQ(UnitConverterModel::numberOfCategoryRows(), 7);
    EXPECT_EQ(UnitConverterModel::categoryTitle(-1), "");
    EXPECT_EQ(UnitConverterModel::categoryTitle(7), "");

    UnitConverterModel model = loadedModel();
    press(model, "5");
    // Rows 7 and -1 lie outside the seven-row wheel, so both selections are ignored: the category
    // stays length and the typed 5 is kept.
    model.selectCategory(7);
    model.selectCategory(-1);
    EXPECT_EQ(model.currentCategory(), UnitCategory::length);
    EXPECT_EQ(model.texts().txtBaseValue, "5");
}

// ---- the keypad -----------------------------------------------------------

struct Step {
    // key is pressed through press, and amount is the txtBaseValue expected right after it.
    std::string key;
    std::string amount;
    // Unchecked when absent: steps that only lead up to the case.
    std::optional<std::string> result;
};

struct TypingRow {
    const char* name;
    // When true, the units are switched before typing, so the amount is in kilometers and the
    // result in meters.
    bool kilometersToMeters;
    std::vector<Step> steps;
};

class UnitConverterModelTyping : public testing::TestWithParam<TypingRow> {};

TEST_P(UnitConverterModelTyping, ShowsTheAmountAndResultAfterEachKey)
{
    UnitConverterModel model = loadedModel();
    if (GetParam().kilometersToMeters)
        model.switchUnits();
    // The banner is read once, after any switch. Every step expects it unchanged, because typing
    // never changes the one-unit banner.
    const std::string banner = model.texts().lblBannerConversion;
    for (const Step& step : GetParam().steps) {
        press(model, step.key);
        EXPECT_EQ(model.texts().txtBaseValue, step.amount) << "after " << step.key;
        if (step.result) {
            EXPECT_EQ(model.texts().txtResultValue, *step.result) << "after " << step.key;
        }
        EXPECT_EQ(model.texts().lblBannerConversion, banner) << "after " << step.key;
    }
}

// Twelve digits, which is as many as the amount accepts. Only the last step checks the result:
// 123,456,789,012 m / 1000 = 123,456,789.012 km, shown as 1.2346e+08.
const std::vector<Step> kTwelveDigits = {
    {"1", "1", {}},
    {"2", "12", {}},
    {"3", "123", {}},
    {"4", "1,234", {}},
    {"5", "12,345", {}},
    {"6", "123,456", {}},
    {"7", "1,234,567", {}},
    {"8", "12,345,678", {}},
    {"9", "123,456,789", {}},
    {"0", "1,234,567,890", {}},
    {"1", "12,345,678,901", {}},
    {"2", "123,456,789,012", "1.2346e+08"},
};

// first is taken by value, so the caller's vector is left alone and the combined copy is returned.
std::vector<Step> joined(std::vector<Step> first, const std::vector<Step>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Rows pin the keypad rules. Repeated leading zeros stay a single 0, and 00 on an empty amount
// types 0. A thirteenth digit is refused, and 00 is refused whole when only one digit place is
// left. A lone point empties the amount, and a second point is ignored. The sign key does nothing
// on an empty amount and ignores the digit limit; a negative result keeps its leading zero, as in
// -0.005. Backspace regroups digits, and a lone minus left behind becomes empty. With kilometers
// typed, 1,234 km gives 1,234,000 m, shown in exponent form.
INSTANTIATE_TEST_SUITE_P(
    EnglishUS, UnitConverterModelTyping,
    testing::Values(
        TypingRow{"DigitsGroup",
                  false,
                  {{"1", "1", ".001"}, {"2", "12", ".012"}, {"3", "123", ".123"}, {"4", "1,234", "1.234"}}},
        TypingRow{"KilometersToMeters",
                  true,
                  {{"1", "1", "1,000"}, {"2", "12", "12,000"}, {"3", "123", "123,000"}, {"4", "1,234", "1.2340e+06"}}},
        TypingRow{"ZeroRule", false, {{"0", "0", "0"}, {"0", "0", "0"}, {"00", "0", "0"}, {"5", "5", ".005"}}},
        TypingRow{"DoubleZeroOnEmpty", false, {{"00", "0", "0"}}},
        TypingRow{"ThirteenthDigitRefused", false, joined(kTwelveDigits, {{"3", "123,456,789,012", "1.2346e+08"}})},
        TypingRow{"DoubleZeroRefusedWholeAtFourteen",
                  false,
                  {{"1", "1", {}},
                   {"2", "12", {}},
                   {"3", "123", {}},
                   {"4", "1,234", {}},
                   {"5", "12,345", {}},
                   {"6", "123,456", {}},
                   {"7", "1,234,567", {}},
                   {"8", "12,345,678", {}},
                   {"9", "123,456,789", {}},
                   {"0", "1,234,567,890", {}},
                   {"1", "12,345,678,901", "1.2346e+07"},
                   {"00", "12,345,678,901", "1.2346e+07"},
                   {"0", "123,456,789,010", "1.2346e+08"}}},
        TypingRow{"LonePointEmpties", false, {{".", "", "0"}}},
        TypingRow{
            "OnePoint", false, {{"1", "1", ".001"}, {".", "1.", ".001"}, {"5", "1.5", ".0015"}, {".", "1.5", ".0015"}}},
        TypingRow{"ZeroPointFive", false, {{"0", "0", "0"}, {".", "0.", "0"}, {"5", "0.5", ".0005"}}},
        TypingRow{"SignToggles",
                  false,
                  {{"5", "5", ".005"}, {"btnPlusMinus", "-5", "-0.005"}, {"btnPlusMinus", "5", ".005"}}},
        TypingRow{"SignOnEmptyDoesNothing", false, {{"btnPlusMinus", "", "0"}}},
        TypingRow{"SignHasNoLengthLimit", false,
                  joined(kTwelveDigits,
                         {{"btnPlusMinus", "-123,456,789,012", "-1.2346e+08"}, {"3", "-123,456,789,012", {}}})},
        TypingRow{
            "BackspaceRegroups",
            false,
            {{"1", "1", {}}, {"2", "12", {}}, {"3", "123", {}}, {"4", "1,234", {}}, {"btnBackspace", "123", ".123"}}},
        TypingRow{"BackspaceLeavesALoneMinus",
                  false,
                  {{"5", "5", {}}, {"btnPlusMinus", "-5", {}}, {"btnBackspace", "", "0"}}},
        TypingRow{"BackspaceOnEmpty", false, {{"btnBackspace", "", "0"}}},
        TypingRow{"BackspaceKeepsTheTypedPoint",
                  false,
                  {{"1", "1", {}}, {".", "1.", {}}, {"5", "1.5", {}}, {"btnBackspace", "1.", ".001"}}},
        TypingRow{"ClearEmpties", false, {{"1", "1", {}}, {"2", "12", ".012"}, {"btnClear", "", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaretRow {
    const char* name;
    const char* locale;
    std::vector<std::string> keys;
    // A byte offset into the UTF-8 amount text. Backspace removes the character before it: 0
    // removes nothing, and 99, past the end, acts like the end.
    std::size_t caret;
    std::string amount;
};

class UnitConverterModelBackspaceAtCaret : public testing::TestWithParam<CaretRow> {};

TEST_P(UnitConverterModelBackspaceAtCaret, RemovesTheCharacterBeforeTheCaret)
{
    UnitConverterModel model = loadedModel(GetParam().locale);
    for (const std::string& key : GetParam().keys)
        press(model, key);
    // Removing a group separator leaves the same digits, which regroup to the same text, as in
    // AfterASeparator and both de_DE rows.
    model.pressMenuKey(MenuKey::backspace, GetParam().caret);
    EXPECT_EQ(model.texts().txtBaseValue, GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(
    Carets, UnitConverterModelBackspaceAtCaret,
    testing::Values(CaretRow{"AfterASeparator", "en_US", {"1", "2", "3", "4"}, 2, "1,234"},
                    CaretRow{"AfterTheFirstDigit", "en_US", {"1", "2", "3", "4"}, 1, "234"},
                    CaretRow{"AtTheStart", "en_US", {"1", "2", "3", "4"}, 0, "1,234"},
                    CaretRow{"PastTheEnd", "en_US", {"1", "2", "3", "4"}, 99, "123"},
                    CaretRow{"BeforeThePoint", "en_US", {"1", "2", ".", "5"}, 2, "1.5"},
                    // The narrow space is three bytes but one character, removed whole.
                    CaretRow{"AfterAWideSeparator", "de_DE", {"1", "2", "3", "4"}, 4, "1" + kNarrowSpace + "234"},
                    CaretRow{"InsideAWideSeparator", "de_DE", {"1", "2", "3", "4"}, 2, "1" + kNarrowSpace + "234"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- menu keys and their effects ------------------------------------------

TEST(UnitConverterModelMenu, ClearAsksForAReviewAndKeepsTheBanner)
{
    UnitConverterModel model = loadedModel();
    press(model, "7");
    // pressMenuKey returns effects for the screen to carry out rather than acting on them. Clear
    // empties the amount but keeps the banner, which depends only on the units.
    const auto effects = model.pressMenuKey(MenuKey::clear);
    EXPECT_TRUE(effects.requestReview);
    EXPECT_FALSE(effects.showSettings);
    EXPECT_EQ(model.texts().txtBaseValue, "");
    EXPECT_EQ(model.texts().txtResultValue, "0");
    EXPECT_EQ(model.texts().lblBannerConversion, "1 m = .001 km");
    // On every press, an empty amount too.
    EXPECT_TRUE(model.pressMenuKey(MenuKey::clear).requestReview);
}

TEST(UnitConverterModelMenu, SwapKeyOpensTheSettingsAndLeavesTheUnits)
{
    UnitConverterModel model = loadedModel();
    press(model, "7");
    const auto before = model.texts();
    // The swap menu key only asks for the settings screen; the units swap only through
    // switchUnits.
    const auto effects = model.pressMenuKey(MenuKey::swap);
    EXPECT_TRUE(effects.showSettings);
    EXPECT_FALSE(effects.requestReview);
    EXPECT_EQ(model.texts().lblBaseUnit, before.lblBaseUnit);
    EXPECT_EQ(model.texts().txtBaseValue, before.txtBaseValue);
}

TEST(UnitConverterModelMenu, UnknownSenderOnlyWritesTheDiagnostic)
{
    UnitConverterModel model = loadedModel();
    press(model, "7");
    // btnOneCalc is not a menu outlet, so the key is unknown. The only effect is the "Default
    // Called" diagnostic line: no flag is set and the typed 7 stays.
    const auto effects = model.pressMenuKey(ConverterKeys::menuKeyForOutlet("btnOneCalc"));
    EXPECT_EQ(effects.consoleLine, "Default Called");
    EXPECT_FALSE(effects.showSettings || effects.requestReview || effects.queueUnitLabelRefresh);
    EXPECT_EQ(model.texts().txtBaseValue, "7");
}

TEST(UnitConverterModelKeys, AnUnknownEntrySenderTypesZero)
{
    UnitConverterModel model = loadedModel();
    press(model, "5");
    // btnBackspace has no entry text, and entryTextForOutlet gives 0 for it, so the press appends
    // a digit and 5 becomes 50.
    model.pressEntryKey(ConverterKeys::entryTextForOutlet("btnBackspace"));
    EXPECT_EQ(model.texts().txtBaseValue, "50");
    EXPECT_EQ(ConverterKeys::entryTextForOutlet("btnExtraZeroCalc"), "00");
    EXPECT_EQ(ConverterKeys::entryTextForOutlet("btnDotCalc"), ".");
}

// ---- units: swap and picker choices ---------------------------------------

TEST(UnitConverterModelUnits, SwitchOnLoadShowsKilometersToMeters)
{
    UnitConverterModel model = loadedModel();
    model.switchUnits();
    EXPECT_EQ(model.texts().lblBaseUnit, "Kilometer (km)");
    EXPECT_EQ(model.texts().lblBaseSymbol, "km");
    EXPECT_EQ(model.texts().lblResultUnit, "Meter (m)");
    EXPECT_EQ(model.texts().lblResultSymbol, "m");
    // After the switch the banner converts one kilometer: 1 x 1000 / 1 = 1,000 m.
    EXPECT_EQ(model.texts().lblBannerConversion, "1 km = 1,000 m");
    EXPECT_EQ(model.texts().txtResultValue, "0");
}

TEST(UnitConverterModelUnits, SwitchKeepsTheAmountAndConvertsTheOtherWay)
{
    UnitConverterModel model = loadedModel();
    press(model, "5");
    model.switchUnits();
    EXPECT_EQ(model.texts().txtBaseValue, "5");
    // The amount text stays and is read as kilometers, so 5 x 1000 / 1 gives 5,000 m.
    EXPECT_EQ(model.texts().txtResultValue, "5,000");
}

TEST(UnitConverterModelUnits, PickedUnitsShowOnlyAfterTheQueuedRefresh)
{
    UnitConverterModel model = loadedModel();
    press(model, "3");

    // applySelectedUnit stores the unit at once but only sets queueUnitLabelRefresh. The labels
    // and the result change when updateUnitLabels runs, as the screen's queued refresh would call
    // it.
    auto effects = model.applySelectedUnit(unitNamed(UnitCategory::length, "Foot"), Side::base);
    EXPECT_TRUE(effects.queueUnitLabelRefresh);
    EXPECT_EQ(model.baseUnit()->name, "Foot");
    // Stored at once, shown when the queued refresh runs.
    EXPECT_EQ(model.texts().lblBaseUnit, "Meter (m)");
    model.updateUnitLabels();

    effects = model.applySelectedUnit(unitNamed(UnitCategory::length, "Inch"), Side::result);
    EXPECT_TRUE(effects.queueUnitLabelRefresh);
    model.updateUnitLabels();

    EXPECT_EQ(model.texts().lblBaseUnit, "Foot (ft)");
    EXPECT_EQ(model.texts().lblResultUnit, "Inch (in)");
    EXPECT_EQ(model.texts().txtBaseValue, "3");
    // 3 ft x 0.3048 / 0.0254 shows as 36. The banner's exact quotient is 12.000000000000002, which
    // is shown as 12.
    EXPECT_EQ(model.texts().txtResultValue, "36");
    EXPECT_EQ(model.texts().lblBannerConversion, "1 ft = 12 in");
}

TEST(UnitConverterModelUnits, NoPickedUnitChangesNothing)
{
    UnitConverterModel model = loadedModel();
    // An empty selection changes nothing: no refresh is queued and the base unit stays Meter.
    const auto effects = model.applySelectedUnit(std::nullopt, Side::base);
    EXPECT_FALSE(effects.queueUnitLabelRefresh);
    EXPECT_EQ(model.baseUnit()->name, "Meter");
}

// ---- other locales --------------------------------------------------------

struct LocaleRow {
    const char* name;
    const char* locale;
    // One amount text per key of 1, 2, 3, 4, 5, 6, 7, point, 5. The test asserts that the two
    // lists are the same length.
    std::vector<std::string> amounts; // after each key of 1234567.5
    std::string result;
    std::string banner;
};

class UnitConverterModelLocale : public testing::TestWithParam<LocaleRow> {};

// The amount groups digits in the locale's way, for example hi_IN's 12,34,567, yet keeps "." as
// the typed point. The result uses the locale's own symbols: 1234567.5 m / 1000 shows as
// 1.234,5675 in de_DE. Both rows expect the same banner as en_US.
TEST_P(UnitConverterModelLocale, TypedAmountReadsBackToWhatTheResultShows)
{
    const LocaleRow& row = GetParam();
    UnitConverterModel model = loadedModel(row.locale);
    const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "6", "7", ".", "5"};
    ASSERT_EQ(keys.size(), row.amounts.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(model.pressEntryKey(keys[i]));
        EXPECT_EQ(model.texts().txtBaseValue, row.amounts[i]) << "after " << keys[i];
    }
    EXPECT_EQ(model.texts().txtResultValue, row.result);
    EXPECT_EQ(model.texts().lblBannerConversion, row.banner);

    // The amount as shown reads back to the value the result is made from.
    const auto value = AmountEntryRules::parse(model.texts().txtBaseValue, row.locale);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 1234567.5);
    const double converted = UnitConverter::convert(*value, *model.baseUnit(), *model.targetUnit());
    EXPECT_EQ(model.texts().txtResultValue, UnitConverter::formatResult(converted, icu::Locale(row.locale)));

    // And the result reads, in the locale's own way, as the converted value.
    UErrorCode status = U_ZERO_ERROR;
    // An ICU NumberFormat for the same locale must parse the result text back to the converted
    // double, so the displayed result stays readable in that locale.
    std::unique_ptr<icu::NumberFormat> reader(icu::NumberFormat::createInstance(icu::Locale(row.locale), status));
    ASSERT_TRUE(U_SUCCESS(status));
    icu::Formattable parsed;
    reader->parse(icu::UnicodeString::fromUTF8(model.texts().txtResultValue), parsed, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_DOUBLE_EQ(parsed.getDouble(status), converted);
}

INSTANTIATE_TEST_SUITE_P(Locales, UnitConverterModelLocale,
                         testing::Values(LocaleRow{"GermanGermany",
                                                   "de_DE",
                                                   {"1", "12", "123", "1" + kNarrowSpace + "234",
                                                    "12" + kNarrowSpace + "345", "123" + kNarrowSpace + "456",
                                                    "1" + kNarrowSpace + "234" + kNarrowSpace + "567",
                                                    "1" + kNarrowSpace + "234" + kNarrowSpace + "567.",
                                                    "1" + kNarrowSpace + "234" + kNarrowSpace + "567.5"},
                                                   "1.234,5675",
                                                   "1 m = .001 km"},
                                         LocaleRow{"HindiIndia",
                                                   "hi_IN",
                                                   {"1", "12", "123", "1,234", "12,345", "1,23,456", "12,34,567",
                                                    "12,34,567.", "12,34,567.5"},
                                                   "1,234.5675",
                                                   "1 m = .001 km"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitConverterModelLocale, IsAskedAtEveryConversion)
{
    std::string locale = "en_US";
    // The locale is captured by reference, so changing the string changes what the model reads on
    // its next call.
    UnitConverterModel model([&locale] { return locale; });
    model.viewDidLoad();
    for (const char* key : {"1", "2", "3"})
        model.pressEntryKey(key);
    locale = "hi_IN";
    model.pressEntryKey("4");
    model.pressEntryKey("5");
    model.pressEntryKey("6");
    // The locale is read at each conversion and not fixed at load. After the switch to hi_IN, the
    // next digit regroups the whole amount as 1,23,456, and formatInputValue uses the new locale
    // too.
    EXPECT_EQ(model.texts().txtBaseValue, "1,23,456");
    EXPECT_EQ(model.formatInputValue(1234567.5), "12,34,567.5");
}

} // namespace
