/*
 * Checks the card entry rules and the character counting they rest on. GraphemeClusters counting
 * and boundaries are tested first, then groupCardDigits, which regroups text into fours separated
 * by spaces. applyCardKey turns a key pressed on a tab into one of three outcomes: new text,
 * ignored or refused, plus a mask flag. Its tests cover the lone-zero rule, per-tab length limits
 * and regrouping, followed by whole key sequences. Last come the outlet name per tab, the mask
 * text and shouldChangeCardText's nineteen-character limit on typed or pasted changes. Throughout,
 * lengths are counted in user-perceived characters, not bytes.
 */
#include "cards/CardEntryRules.h"
#include "platform/core/GraphemeClusters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = CardEntryRules::KeyOutcome::Kind;

// Quotes the text so that leading, trailing or doubled spaces show in failure messages; the bytes
// inside are not escaped.
std::string printable(const std::string& text)
{
    return "\"" + text + "\"";
}

// ---- characters -----------------------------------------------------------

struct CountRow {
    const char* name;
    std::string text;
    // Expected number of user-perceived characters, which is not the byte length:
    // PrecomposedAccent is two bytes but one character.
    std::size_t characters;
};

class CharacterCount : public testing::TestWithParam<CountRow> {};

TEST_P(CharacterCount, CountsUserPerceivedCharacters)
{
    const CountRow& row = GetParam();
    EXPECT_EQ(GraphemeClusters::count(row.text), row.characters);
    // boundaries gives the byte offset where each character starts, plus the end offset, so n
    // characters give n + 1 offsets starting at 0 and ending at the byte size. For Empty that is
    // the single offset 0. The ASSERT stops the test before front() or back() could be called on a
    // vector of the wrong size.
    const auto bounds = GraphemeClusters::boundaries(row.text);
    ASSERT_EQ(bounds.size(), row.characters + 1);
    EXPECT_EQ(bounds.front(), 0u);
    EXPECT_EQ(bounds.back(), row.text.size());
}

// CarriageReturnLineFeed shows that "\r\n" counts as one character, giving 3 in total.
// InvalidUtf8BytesStandAlone shows that each invalid byte counts as its own character, so 1, 0xFF,
// 0xFE and 2 give 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterCount,
    testing::Values(CountRow{"Empty", "", 0}, CountRow{"AsciiGrouped", "1234 5", 6},
                    CountRow{"PrecomposedAccent", "\xC3\xA9", 1}, // é
                    CountRow{"CombiningAccent", "e\xCC\x81", 1},  // e + U+0301
                    CountRow{"FlagPair", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1},
                    CountRow{"TwoFlags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
                    CountRow{"ZwjFamily", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                             1},
                    CountRow{"DevanagariSyllable", "\xE0\xA4\xA8\xE0\xA4\xBF", 1}, // नि
                    CountRow{"ArabicIndicDigits", "\xD9\xA1\xD9\xA2\xD9\xA3", 3},
                    CountRow{"CarriageReturnLineFeed", "1\r\n2", 3},
                    CountRow{"InvalidUtf8BytesStandAlone",
                             "1\xFF\xFE"
                             "2",
                             4}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- grouping -------------------------------------------------------------

struct GroupRow {
    const char* name;
    std::string text;
    std::string grouped;
};

class GroupCardDigits : public testing::TestWithParam<GroupRow> {};

TEST_P(GroupCardDigits, RegroupsInFours)
{
    const GroupRow& row = GetParam();
    // Every U+0020 is dropped, then a space goes after each run of four remaining characters. So
    // "12934 56" becomes 1293456, which is regrouped as "1293 456", and text made only of spaces
    // becomes empty.
    EXPECT_EQ(CardEntryRules::groupCardDigits(row.text), row.grouped) << printable(row.text);
}

TEST_P(GroupCardDigits, IsStableOnItsOwnResult)
{
    const std::string once = CardEntryRules::groupCardDigits(GetParam().text);
    // Idempotence holds because the spaces inserted the first time are removed and put back at the
    // same character positions.
    EXPECT_EQ(CardEntryRules::groupCardDigits(once), once);
}

// Literals split into two pieces stand for a field plus the key just typed. Anything other than
// U+0020 counts as a character: "12\t34" is 1, 2, tab, 3, 4, which gives "12\t3 4".
INSTANTIATE_TEST_SUITE_P(
    Texts, GroupCardDigits,
    testing::Values(GroupRow{"Empty", "", ""}, GroupRow{"OnlySpaces", "    ", ""}, GroupRow{"OneDigit", "5", "5"},
                    GroupRow{"FourDigitsStay", "1234", "1234"}, GroupRow{"FifthDigitStartsGroup", "12345", "1234 5"},
                    GroupRow{"StraySpacesDropped", "12 34 5", "1234 5"},
                    GroupRow{"LeadingAndTrailingSpaces", "  1234 5 ", "1234 5"},
                    GroupRow{"DigitAppendedToThirdGroup",
                             "1234 5678 901"
                             "2",
                             "1234 5678 9012"},
                    GroupRow{"TypedAtEnd",
                             "1234 56"
                             "7",
                             "1234 567"},
                    GroupRow{"TypedInFirstGroup", "12934 56", "1293 456"},
                    GroupRow{"DeletedInFirstGroup", "124 5678", "1245 678"},
                    GroupRow{"SixteenPasted", "4242424242424242", "4242 4242 4242 4242"},
                    GroupRow{"NineteenPasted", "1234567890123456789", "1234 5678 9012 3456 789"},
                    GroupRow{"PastedAfterGroups",
                             "1234 5678"
                             "90123",
                             "1234 5678 9012 3"},
                    GroupRow{"DotGroupedLikeDigit", "1234.", "1234 ."}, GroupRow{"DotsOnly", ".....", ".... ."},
                    // Only U+0020 is a grouping space; other blanks are characters.
                    GroupRow{"TabKept", "12\t34", "12\t3 4"},
                    GroupRow{"NoBreakSpaceKept",
                             "12\xC2\xA0"
                             "345",
                             "12\xC2\xA0"
                             "3 45"},
                    GroupRow{"ArabicIndicDigitsByCharacter", "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5",
                             "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4 \xD9\xA5"},
                    GroupRow{"CombiningMarkStaysWithItsLetter",
                             "123e\xCC\x81"
                             "5",
                             "123e\xCC\x81 5"},
                    GroupRow{"FlagsAreOneCharacterEach",
                             "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                             "123"
                             "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                             "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                             "123 "
                             "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- keys -----------------------------------------------------------------

struct KeyRow {
    const char* name;
    PresentTab tab;
    // std::nullopt is a field with no text at all, as opposed to an empty string; the ZeroRule
    // rows NoTextZero and EmptyZero expect the same result for both.
    std::optional<std::string> current;
    // May hold more than one character: the "00" key is applied as a whole.
    std::string key;
    Kind kind;
    std::string text; // the new text when kind is newText
};

class ApplyCardKey : public testing::TestWithParam<KeyRow> {};

TEST_P(ApplyCardKey, GivesOutcome)
{
    const KeyRow& row = GetParam();
    // The string_view points into the row's own string, which lives for the whole test, so it does
    // not dangle during the call.
    const std::optional<std::string_view> current =
        row.current ? std::optional<std::string_view>(*row.current) : std::nullopt;
    // The outcome carries kind, the replacement text (compared only for newText) and setsMask.
    const auto outcome = CardEntryRules::applyCardKey(row.tab, current, row.key);
    EXPECT_EQ(outcome.kind, row.kind);
    if (row.kind == Kind::newText) {
        EXPECT_EQ(outcome.text, row.text);
    }
    // The mask follows every key on the validate tab that the zero rule lets through.
    EXPECT_EQ(outcome.setsMask, row.tab == PresentTab::validate && row.kind != Kind::ignored);
}

// Short names used by the rows below: bin is the rezOdevi tab and card is the validate tab.
constexpr PresentTab bin = PresentTab::rezOdevi;
constexpr PresentTab card = PresentTab::validate;
const std::optional<std::string> none = std::nullopt;

// Fourteen characters of Arabic-Indic digits and spaces: 26 bytes.
const std::string arabic14 = "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4 \xD9\xA5\xD9\xA6\xD9\xA7\xD9\xA8 "
                             "\xD9\xA9\xD9\xA0\xD9\xA1\xD9\xA2";
// Five flags: one character each, 40 bytes.
const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
// Eighteen flags in groups of four, four, four, four and two, with four spaces: 22 characters, the
// same count as "1234 5678 9012 3456 78". Adding "9" fills the last group without a new space and
// gives 23 characters, while "00" would give 24.
const std::string flags22 = flag + flag + flag + flag + " " + flag + flag + flag + flag + " " + flag + flag + flag +
                            flag + " " + flag + flag + flag + flag + " " + flag + flag;

// Only when the current text is exactly "0" are "0" and "00" ignored. A field of "0 " is not a
// lone zero, and "00" followed by "0" is accepted. An ignored key on the validate tab leaves
// setsMask false.
INSTANTIATE_TEST_SUITE_P(ZeroRule, ApplyCardKey,
                         testing::Values(KeyRow{"NoTextZero", bin, none, "0", Kind::newText, "0"},
                                         KeyRow{"EmptyZero", bin, "", "0", Kind::newText, "0"},
                                         KeyRow{"ZeroThenZeroIgnored", bin, "0", "0", Kind::ignored, ""},
                                         KeyRow{"ZeroThenDoubleZeroIgnored", bin, "0", "00", Kind::ignored, ""},
                                         KeyRow{"ZeroThenFive", bin, "0", "5", Kind::newText, "05"},
                                         KeyRow{"ZeroThenDot", bin, "0", ".", Kind::newText, "0."},
                                         KeyRow{"EmptyDoubleZero", bin, "", "00", Kind::newText, "00"},
                                         KeyRow{"DoubleZeroThenZero", bin, "00", "0", Kind::newText, "000"},
                                         KeyRow{"ZeroWithSpaceIsNotLoneZero", bin, "0 ", "0", Kind::newText, "00"},
                                         KeyRow{"ValidateZeroThenZeroIgnoredWithoutMask", card, "0", "0", Kind::ignored,
                                                ""},
                                         KeyRow{"ValidateZeroThenOne", card, "0", "1", Kind::newText, "01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// All rows agree with a limit on the regrouped result: 16 characters on the BIN tab and 23 on the
// validate tab. For example, "1234 5678 901" plus "00" is 13 digits, giving "1234 5678 9010 0",
// which is 16 characters and accepted. "1234 5678 9012" plus "00" would reach 17 and is refused.
// Counting is by character, so arabic14 plus " 3" fits even though it takes far more than 16
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Limits, ApplyCardKey,
    testing::Values(
        KeyRow{"BinFourteenPlusOneAccepted", bin, "1234 5678 9012", "3", Kind::newText, "1234 5678 9012 3"},
        KeyRow{"BinFullRefusesDigit", bin, "1234 5678 9012 3", "4", Kind::refused, ""},
        KeyRow{"BinFullRefusesDot", bin, "1234 5678 9012 3", ".", Kind::refused, ""},
        KeyRow{"BinThirteenPlusDoubleZero", bin, "1234 5678 901", "00", Kind::newText, "1234 5678 9010 0"},
        KeyRow{"BinFourteenPlusDoubleZeroRefused", bin, "1234 5678 9012", "00", Kind::refused, ""},
        KeyRow{"BinCountsCharactersNotBytes", bin, arabic14, "3", Kind::newText, arabic14 + " 3"},
        KeyRow{"BinFullOfWideCharactersRefused", bin, arabic14 + " 3", "4", Kind::refused, ""},
        KeyRow{"CardTwentyTwoPlusOneAccepted", card, "1234 5678 9012 3456 78", "9", Kind::newText,
               "1234 5678 9012 3456 789"},
        KeyRow{"CardTwentyTwoPlusDoubleZeroRefused", card, "1234 5678 9012 3456 78", "00", Kind::refused, ""},
        KeyRow{"CardFullRefusesDigit", card, "1234 5678 9012 3456 789", "1", Kind::refused, ""},
        KeyRow{"CardFullRefusesZero", card, "1234 5678 9012 3456 789", "0", Kind::refused, ""},
        KeyRow{"CardFullRefusesDot", card, "1234 5678 9012 3456 789", ".", Kind::refused, ""},
        KeyRow{"CardBinLimitDoesNotApply", card, "1234 5678 9012 3", "4", Kind::newText, "1234 5678 9012 34"},
        KeyRow{"CardCountsFlagsAsOne", card, flags22, "9", Kind::newText, flags22 + "9"},
        KeyRow{"CardFlagsRefusedPastLimit", card, flags22, "00", Kind::refused, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is regrouped even when the current text was not grouped: "12345678" plus "9" gives
// "1234 5678 9". A dot is grouped like a digit.
INSTANTIATE_TEST_SUITE_P(
    Regrouping, ApplyCardKey,
    testing::Values(KeyRow{"FifthDigitOpensGroup", bin, "1234", "5", Kind::newText, "1234 5"},
                    KeyRow{"DotAfterGroupOfFour", bin, "1234", ".", Kind::newText, "1234 ."},
                    KeyRow{"DotAmongDigits", card, "12", ".", Kind::newText, "12."},
                    KeyRow{"CompletesThirdGroup", card, "1234 5678 901", "2", Kind::newText, "1234 5678 9012"},
                    KeyRow{"UngroupedFieldIsRegrouped", card, "12345678", "9", Kind::newText, "1234 5678 9"},
                    KeyRow{"NoTextDigit", card, none, "7", Kind::newText, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing on an empty BIN field the way a user does.
TEST(ApplyCardKeySequence, ZeroRuleThenDigit)
{
    std::string field;
    struct Step {
        const char* key;
        Kind kind;
        const char* shown;
    };
    const std::vector<Step> steps{
        {"0", Kind::newText, "0"}, {"0", Kind::ignored, "0"}, {"00", Kind::ignored, "0"}, {"5", Kind::newText, "05"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("key ") + step.key);
        const auto outcome = CardEntryRules::applyCardKey(PresentTab::rezOdevi, field, step.key);
        EXPECT_EQ(outcome.kind, step.kind);
        // Only newText replaces the field, so the ignored "0" and "00" leave it at "0" and the
        // following "5" produces "05".
        if (outcome.kind == Kind::newText)
            field = outcome.text;
        EXPECT_EQ(field, step.shown);
    }
}

// Pressing keys until the field refuses: 13 digits fit the BIN field, 19 the card field.
TEST(ApplyCardKeySequence, KeypadCapacityPerTab)
{
    struct Capacity {
        PresentTab tab;
        const char* full;
    };
    for (const Capacity& c : {Capacity{PresentTab::rezOdevi, "1234 5678 9123 4"},
                              Capacity{PresentTab::validate, "1234 5678 9123 4567 891"}}) {
        SCOPED_TRACE(c.full);
        std::string field;
        // The keys cycle through '1' to '9' and never include '0', so the zero rule never stops
        // the loop. It ends at the first outcome that is not newText. The cap of 40 presses is
        // above both capacities, so the loop ends even if a limit is never reached.
        for (int press = 0; press < 40; ++press) {
            const std::string key(1, static_cast<char>('1' + press % 9));
            const auto outcome = CardEntryRules::applyCardKey(c.tab, field, key);
            if (outcome.kind != Kind::newText)
                break;
            field = outcome.text;
        }
        // 13 digits grouped are 16 characters and 19 digits grouped are 23, matching the Limits
        // rows.
        EXPECT_EQ(field, c.full);
    }
}

// ---- active field and mask -------------------------------------------------

TEST(ActiveField, FollowsTheTab)
{
    EXPECT_EQ(CardEntryRules::activeFieldOutlet(PresentTab::rezOdevi), "txtFieldLeft");
    EXPECT_EQ(CardEntryRules::activeFieldOutlet(PresentTab::validate), "cardTextField");
    EXPECT_EQ(CardEntryRules::maskText, "---- ---- ---- ----");
    // Sixteen dashes and three spaces, laid out like a grouped sixteen-digit number.
    EXPECT_EQ(GraphemeClusters::count(CardEntryRules::maskText), 19u);
}

// ---- typed and pasted changes to the card field --------------------------------

struct ChangeRow {
    const char* name;
    std::string current;
    // The number of UTF-16 units being replaced, not characters: DeleteFlagByItsUnits removes one
    // flag with a length of 4.
    std::size_t rangeLength;
    std::string replacement;
    bool accepted;
};

class CardFieldChange : public testing::TestWithParam<ChangeRow> {};

TEST_P(CardFieldChange, AcceptsAtMostNineteen)
{
    const ChangeRow& row = GetParam();
    EXPECT_EQ(CardEntryRules::shouldChangeCardText(row.current, row.rangeLength, row.replacement), row.accepted);
}

// All rows agree with the rule that current characters plus replacement characters minus
// rangeLength must be at most 19, even for deletions. DeleteOneOfFullField leaves 22 characters
// and is refused. RangeWiderThanCharacters gives 2 + 19 − 8 = 13, which is accepted. In
// HugeRangeDoesNotWrap, 4 + 20 minus the largest size_t is below 19, so it is accepted, whereas
// wrapping unsigned arithmetic would give 25.
INSTANTIATE_TEST_SUITE_P(
    Changes, CardFieldChange,
    testing::Values(ChangeRow{"PasteNineteenIntoEmpty", "", 0, "1234567890123456789", true},
                    ChangeRow{"PasteTwentyIntoEmpty", "", 0, "12345678901234567890", false},
                    ChangeRow{"TypeOnEighteen", "1234 5678 9012 345", 0, "6", true},
                    ChangeRow{"TypeOnNineteen", "1234 5678 9012 3456", 0, "7", false},
                    ChangeRow{"ReplaceOneOfNineteen", "1234 5678 9012 3456", 1, "7", true},
                    ChangeRow{"DeleteOneOfTwenty", "1234 5678 9012 3456 ", 1, "", true},
                    ChangeRow{"DeleteOneOfTwentyOne", "1234 5678 9012 3456 7", 1, "", false},
                    ChangeRow{"TypeOnFullField", "1234 5678 9012 3456 789", 0, "1", false},
                    ChangeRow{"DeleteOneOfFullField", "1234 5678 9012 3456 789", 1, "", false},
                    ChangeRow{"ClearFullField", "1234 5678 9012 3456 789", 23, "", true},
                    ChangeRow{"EmptyChangeOnEmpty", "", 0, "", true},
                    // A flag is one character but four UTF-16 units.
                    ChangeRow{"PastedFlagCountsOne", "1234 5678 9012 345", 0, flag, true},
                    ChangeRow{"FlagAtLimitThenDigit", "1234 5678 9012 345" + flag, 0, "6", false},
                    ChangeRow{"DeleteFlagByItsUnits", "1234 5678 9012 345" + flag + "6", 4, "", true},
                    ChangeRow{"RangeWiderThanCharacters", flag + flag, 8, "1234567890123456789", true},
                    ChangeRow{"HugeRangeDoesNotWrap", "1234", static_cast<std::size_t>(-1), "12345678901234567890",
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
