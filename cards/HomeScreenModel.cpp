/*
 * Keeps the main card screen's state, the selected tab and the message line, and turns tab choices
 * and keypad presses into answers the screen applies. Every key press clears the message line
 * before anything else, so each press starts from an empty line; validateCard then refills it.
 * Menu keys map to actions by tab: backspace and the clear key mean different things on the BIN
 * and validate tabs.
 */
#include "cards/HomeScreenModel.h"

#include "cards/CardValidation.h"
#include "platform/core/Console.h"
#include "platform/core/GraphemeClusters.h"

void HomeScreenModel::selectTab(PresentTab tab)
{
    m_selectedTab = tab;
    clearMessage();
}

std::string_view HomeScreenModel::instruction() const
{
    return m_selectedTab == PresentTab::rezOdevi ? binInstruction : validateInstruction;
}

HomeScreenModel::TabStyle HomeScreenModel::tabStyle(PresentTab tab)
{
    if (tab == PresentTab::rezOdevi)
        return {true, "searchIcon", "Search", true};
    return {false, "tickIcon", "Validate", false};
}

HomeScreenModel::Frame HomeScreenModel::underlineFrame(const Frame& button, double underlineY)
{
    // Example: a button at x 20 and width 100, with the underline at y 44, gives {70, 44, 100,
    // 1.5}; the button's own y and height are not used.
    return {button.x + 50, underlineY, button.width, 1.5};
}

void HomeScreenModel::showMessage(std::string text, bool isError)
{
    m_message.text = std::move(text);
    m_message.visible = true;
    m_message.colorName = isError ? std::optional(errorColorName) : std::nullopt;
}

void HomeScreenModel::clearMessage()
{
    m_message.text.clear();
    m_message.visible = false;
}

CardEntryRules::KeyOutcome HomeScreenModel::pressDigitKey(std::optional<KeypadKey> key,
                                                          std::optional<std::string_view> activeFieldText)
{
    clearMessage();
    return CardEntryRules::applyCardKey(m_selectedTab, activeFieldText, KeypadKeys::keyText(key));
}

HomeScreenModel::MenuAction HomeScreenModel::pressMenuKey(std::optional<KeypadKey> key)
{
    clearMessage();
    // Read before the switch. On the BIN tab, backspace edits the BIN field and the clear key
    // starts a lookup; applyTabStyle shows that key as the search key.
    const bool validating = m_selectedTab == PresentTab::validate;
    if (!key) {
        platform::Console::log(unknownMenuKeyConsoleLine);
        return MenuAction::none;
    }
    switch (*key) {
    case KeypadKey::backspace:
        return validating ? MenuAction::deleteBackwardInCardField : MenuAction::deleteBackwardInBinField;
    case KeypadKey::plusMinus:
        platform::Console::log(historyConsoleLine);
        return MenuAction::presentHistory;
    case KeypadKey::swap:
        return MenuAction::showSettings;
    case KeypadKey::clear:
        return validating ? MenuAction::validateCard : MenuAction::lookupBin;
    default:
        platform::Console::log(unknownMenuKeyConsoleLine);
        return MenuAction::none;
    }
}

void HomeScreenModel::validateCard(std::optional<std::string_view> cardFieldText)
{
    const CardValidation::Verdict verdict = CardValidation::validateCardNumber(cardFieldText);
    showMessage(verdict.message, verdict.isError);
    // A valid card turns the line from the dark text colour to its own colour.
    if (!verdict.isError)
        m_message.colorName = verdict.colorName;
}
