/*
 * Exercises the home screen's model with no widgets: each test builds a HomeScreenModel, drives it
 * through tab selection, key presses, validation or lookup, and reads back the tab, instruction,
 * style, message line or key outcome. The message line is the state most tests watch: showMessage
 * sets it, and selecting a tab or pressing any menu or digit key clears it. The menu and verdict
 * cases are table-driven suites whose test names come from each row's name field.
 */
#include "cards/HomeScreenModel.h"

#include "platform/core/Console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = HomeScreenModel::MenuAction;
using Kind = CardEntryRules::KeyOutcome::Kind;

// Selecting a tab changes the instruction and empties the message in the same call, so no event
// loop or animation is involved at this level.
TEST(HomeScreenModel, TabChangesAtOnceAndClearsTheMessage)
{
    HomeScreenModel model;
    EXPECT_EQ(model.selectedTab(), PresentTab::rezOdevi);
    EXPECT_EQ(model.instruction(), "*Enter first 6 to 8 digits of credit card and tap on search");
    model.showMessage("old", true);
    model.selectTab(PresentTab::validate);
    EXPECT_EQ(model.selectedTab(), PresentTab::validate);
    EXPECT_EQ(model.instruction(), "*Enter your full card number and tap to validate your card.");
    EXPECT_FALSE(model.message().visible);
    EXPECT_TRUE(model.message().text.empty());
}

// tabStyle is static, so each tab's style is read without building a model.
TEST(HomeScreenModel, EachTabHasItsStyle)
{
    const auto bin = HomeScreenModel::tabStyle(PresentTab::rezOdevi);
    EXPECT_TRUE(bin.binButtonHighlighted);
    EXPECT_EQ(bin.searchKeyImage, "searchIcon");
    EXPECT_EQ(bin.searchKeyName, "Search");
    EXPECT_TRUE(bin.historyKeyEnabled);
    const auto validate = HomeScreenModel::tabStyle(PresentTab::validate);
    EXPECT_FALSE(validate.binButtonHighlighted);
    EXPECT_EQ(validate.searchKeyImage, "tickIcon");
    EXPECT_EQ(validate.searchKeyName, "Validate");
    EXPECT_FALSE(validate.historyKeyEnabled);
}

// Worked numbers: a button at x 20 and width 150, with a line y of 44, gives x 20 + 50 = 70, y 44,
// the same width and the fixed height 1.5. The y comes from the second argument, not from the
// button's own y of 3. A zero frame still gets the 50 offset.
TEST(HomeScreenModel, UnderlineSitsFiftyRightOfTheButtonAtItsOwnHeight)
{
    EXPECT_EQ(HomeScreenModel::underlineFrame({20, 3, 150, 40}, 44), (HomeScreenModel::Frame{70, 44, 150, 1.5}));
    EXPECT_EQ(HomeScreenModel::underlineFrame({0, 0, 0, 0}, 7.5), (HomeScreenModel::Frame{50, 7.5, 0, 1.5}));
}

// An error message is red; any other message has no named colour, so the label keeps its default
// text colour.
TEST(HomeScreenModel, MessageColourFollowsTheKindOfMessage)
{
    HomeScreenModel model;
    model.showMessage("bad", true);
    EXPECT_TRUE(model.message().visible);
    EXPECT_EQ(model.message().colorName, "redColor");
    model.showMessage("fine", false);
    EXPECT_EQ(model.message().text, "fine");
    EXPECT_EQ(model.message().colorName, std::nullopt) << "the system's dark text colour";
}

// One row of the menu-key table: the tab to select, the key (empty for a sender that is no keypad
// key), the action expected back and the console lines the press must write.
struct MenuCase {
    const char* name;
    PresentTab tab;
    std::optional<KeypadKey> key;
    Action action;
    std::vector<std::string> console;
};

class HomeScreenMenuKey : public ::testing::TestWithParam<MenuCase> {};

TEST_P(HomeScreenMenuKey, ClearsTheMessageAndSaysWhatFollows)
{
    const auto& c = GetParam();
    HomeScreenModel model;
    model.selectTab(c.tab);
    model.showMessage("old", true);
    // The capture starts after selectTab and showMessage, so only what pressMenuKey writes is
    // compared. The message shown just before proves that every menu key clears it, whatever
    // action it returns.
    platform::ConsoleCapture console;
    EXPECT_EQ(model.pressMenuKey(c.key), c.action);
    EXPECT_EQ(console.lines(), c.console);
    EXPECT_FALSE(model.message().visible);
    EXPECT_TRUE(model.message().text.empty());
}

// The clear key means search on the bin tab and validate on the card tab. Backspace deletes in the
// field of the selected tab, and swap shows settings on both tabs. A digit key or no key returns
// none and logs "Default Called", and only the plus-minus key logs "History call".
INSTANTIATE_TEST_SUITE_P(
    Keys, HomeScreenMenuKey,
    ::testing::Values(
        MenuCase{"backspace_bin", PresentTab::rezOdevi, KeypadKey::backspace, Action::deleteBackwardInBinField, {}},
        MenuCase{"backspace_card", PresentTab::validate, KeypadKey::backspace, Action::deleteBackwardInCardField, {}},
        MenuCase{"history", PresentTab::rezOdevi, KeypadKey::plusMinus, Action::presentHistory, {"History call"}},
        MenuCase{"settings_bin", PresentTab::rezOdevi, KeypadKey::swap, Action::showSettings, {}},
        MenuCase{"settings_card", PresentTab::validate, KeypadKey::swap, Action::showSettings, {}},
        MenuCase{"search", PresentTab::rezOdevi, KeypadKey::clear, Action::lookupBin, {}},
        MenuCase{"validate", PresentTab::validate, KeypadKey::clear, Action::validateCard, {}},
        MenuCase{"digit_key", PresentTab::rezOdevi, KeypadKey::one, Action::none, {"Default Called"}},
        MenuCase{"no_key", PresentTab::validate, std::nullopt, Action::none, {"Default Called"}}),
    [](const auto& info) { return std::string(info.param.name); });

// pressDigitKey takes the key and the active field's current text, or none, and returns the entry
// rules' outcome.
TEST(HomeScreenModel, DigitKeysFollowTheEntryRulesOfTheTab)
{
    HomeScreenModel model;
    model.showMessage("old", true);
    // Worked example: "123" plus the "00" key is "12300", which the rules group in fours as "1230
    // 0"; the bin tab asks for no mask.
    auto outcome = model.pressDigitKey(KeypadKey::extraZero, std::string_view("123"));
    EXPECT_EQ(outcome.kind, Kind::newText);
    EXPECT_EQ(outcome.text, "1230 0");
    EXPECT_FALSE(outcome.setsMask);
    EXPECT_FALSE(model.message().visible) << "every key clears the message line";

    // A sender that is no digit key types "0".
    EXPECT_EQ(model.pressDigitKey(std::nullopt, std::string_view("5")).text, "50");
    // With no current text, the fallback "0" is the whole result.
    EXPECT_EQ(model.pressDigitKey(KeypadKey::clear, std::nullopt).text, "0");

    model.selectTab(PresentTab::validate);
    model.showMessage("old", true);
    // The text already holds 23 characters, the validate tab's limit, so the nine is refused; the
    // outcome still asks for the mask.
    outcome = model.pressDigitKey(KeypadKey::nine, std::string_view("1234 5678 9012 3456 789"));
    EXPECT_EQ(outcome.kind, Kind::refused);
    EXPECT_TRUE(outcome.setsMask);
    EXPECT_FALSE(model.message().visible) << "a refused key clears it too";
}

// One verdict row: the card text (empty for a field with no text), the expected message and its
// colour name.
struct VerdictCase {
    const char* name;
    std::optional<std::string> card;
    std::string message;
    std::string colorName;
};

class HomeScreenVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(HomeScreenVerdict, GoesToTheMessageLineInItsColour)
{
    const auto& c = GetParam();
    HomeScreenModel model;
    model.selectTab(PresentTab::validate);
    // The string_view borrows the row's string, which lives in the suite's parameter for the whole
    // call.
    model.validateCard(c.card ? std::optional<std::string_view>(*c.card) : std::nullopt);
    EXPECT_TRUE(model.message().visible);
    EXPECT_EQ(model.message().text, c.message);
    EXPECT_EQ(model.message().colorName, c.colorName);
}

// An absent text and an empty one give the same prompt. The invalid number differs from the Visa
// number only in its last digit, which is enough to fail the check.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, HomeScreenVerdict,
    ::testing::Values(VerdictCase{"no_text", std::nullopt, "Please enter card details.", "redColor"},
                      VerdictCase{"empty", "", "Please enter card details.", "redColor"},
                      VerdictCase{"invalid", "4111 1111 1111 1112", "Entered card details are invalid.", "redColor"},
                      VerdictCase{"visa", "4111 1111 1111 1111", "The entered card is valid. It's issued by Visa",
                                  "greenColor"}),
    [](const auto& info) { return std::string(info.param.name); });

// binForLookup counts the characters other than spaces. "1234 5" has five, so it returns nothing
// and sets the red prompt. "1234 56" has six and comes back with its space removed.
TEST(HomeScreenModel, LookupNeedsSixCharactersBesidesTheSpaces)
{
    HomeScreenModel model;
    EXPECT_EQ(model.binForLookup("1234 5"), std::nullopt);
    EXPECT_EQ(model.message().text, "Please enter first 6 to 8 digits of your credit card");
    EXPECT_EQ(model.message().colorName, "redColor");
    // The message is cleared by hand first, so the hidden line afterwards shows that a successful
    // lookup sets no message.
    model.clearMessage();
    EXPECT_EQ(model.binForLookup("1234 56"), "123456");
    EXPECT_FALSE(model.message().visible);
}

} // namespace
