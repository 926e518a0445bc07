#pragma once

#include "cards/CardEntryRules.h"
#include "cards/PresentTab.h"
#include "ui/KeypadKeys.h"

#include <optional>
#include <string>
#include <string_view>

// What the main card screen decides, apart from its widgets: the selected
// tab, the texts of each tab, the message line, and what each keypad key
// does. The screen binds it: it hands over the field texts and the key, and
// shows what the model answers.
class HomeScreenModel {
public:
    // The message line as it should show.
    struct Message {
        std::string text;
        bool visible = false;
        // The named colour of the text; nothing stands for the system's dark text colour.
        std::optional<std::string_view> colorName;
    };

    // How the tab buttons and the two tab-dependent keys look on a tab, once
    // the underline has moved there.
    struct TabStyle {
        // The BIN button's title takes highlightColorName and the validate
        // button's the system gray; the other way round when false.
        bool binButtonHighlighted;
        std::string_view searchKeyImage;
        std::string_view searchKeyName;
        bool historyKeyEnabled;
    };

    // What a menu key asks of the screen.
    enum class MenuAction {
        deleteBackwardInCardField,
        // The BIN field takes the focus first, then deletes backward.
        deleteBackwardInBinField,
        presentHistory,
        showSettings,
        validateCard,
        lookupBin,
        // Not one of the four menu keys: nothing happens.
        none,
    };

    // Frames in the screen's points.
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool operator==(const Frame& other) const = default;
    };

    static constexpr std::string_view binInstruction = "*Enter first 6 to 8 digits of credit card and tap on search";
    static constexpr std::string_view validateInstruction =
        "*Enter your full card number and tap to validate your card.";
    static constexpr std::string_view binPlaceholder = "____ ____";
    static constexpr std::string_view cardPlaceholder = "XXXX XXXX XXXX XXXX";
    static constexpr std::string_view minimumMessage = "Please enter first 6 to 8 digits of your credit card";
    static constexpr std::string_view historyConsoleLine = "History call";
    static constexpr std::string_view unknownMenuKeyConsoleLine = "Default Called";
    static constexpr std::string_view highlightColorName = "textColorHome";
    static constexpr std::string_view errorColorName = "redColor";
    static constexpr std::string_view historyScene = "navHistoryCont";
    static constexpr double tabAnimationSeconds = 0.15;
    static constexpr double longPressSeconds = 1.0;
    // The fewest characters, spaces left out, that a lookup goes out with.
    static constexpr std::size_t minimumBinLength = 6;

    PresentTab selectedTab() const { return m_selectedTab; }
    // The tab takes its value at once, and the message line clears. The
    // screen then empties both fields and moves the underline.
    void selectTab(PresentTab tab);
    // The instruction line of the selected tab.
    std::string_view instruction() const;
    static TabStyle tabStyle(PresentTab tab);
    // The underline under a tab button: 50 points right of the button, as wide
    // as it, 1.5 high, at the underline's own height.
    static Frame underlineFrame(const Frame& button, double underlineY);

    const Message& message() const { return m_message; }
    // The text in "redColor" when it is an error, in the dark text colour otherwise.
    void showMessage(std::string text, bool isError);
    void clearMessage();

    // A digit key on the active field, whose text is `activeFieldText` (or
    // nothing when it has none). The message line clears for every key, one
    // that is ignored or refused too. `key` is the pressed key as the keypad
    // knows it; any other sender types "0".
    CardEntryRules::KeyOutcome pressDigitKey(std::optional<KeypadKey> key,
                                             std::optional<std::string_view> activeFieldText);

    // A menu key: the message line clears and the answer says what follows.
    // Writes "History call" for the history key and "Default Called" for a
    // sender that is no menu key.
    MenuAction pressMenuKey(std::optional<KeypadKey> key);

    // The validate key's verdict on the card field's text goes to the message line.
    void validateCard(std::optional<std::string_view> cardFieldText);

    // The BIN to look up, spaces removed; nothing, with the minimum message
    // shown, when it is too short.
    std::optional<std::string> binForLookup(std::string_view binFieldText);

private:
    PresentTab m_selectedTab = PresentTab::rezOdevi;
    Message m_message;
};
