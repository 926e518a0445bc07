#pragma once

#include "cards/PresentTab.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How the card screen's keypad, typed and pasted changes edit the active
// entry field, and how that field's text is kept in groups of four. Key texts
// come from the keypad's key table (KeypadKeys). Texts are
// UTF-8 and every length is in user-perceived characters, spaces included.
// Only the plain space (U+0020) is ever inserted or removed.
class CardEntryRules {
public:
    // What one key press does to the active field.
    struct KeyOutcome {
        enum class Kind {
            ignored, // nothing changes, the mask included
            refused, // the field keeps its text
            newText, // the field takes `text`
        };
        Kind kind = Kind::ignored;
        std::string text;
        // On the validate tab every key that is not ignored writes maskText
        // into the mask field, a refused one too.
        bool setsMask = false;
    };

    static constexpr std::size_t binKeyLimit = 15;
    static constexpr std::size_t validateKeyLimit = 23;
    // A typed or pasted change to the card field may leave at most this many.
    static constexpr std::size_t cardFieldChangeLimit = 19;
    static constexpr std::string_view maskText = "---- ---- ---- ----";
    // "txtFieldLeft" on the BIN tab, "cardTextField" on the validate tab.
    static std::string_view activeFieldOutlet(PresentTab tab);
    static std::size_t keyLimit(PresentTab tab);

    static std::string removeSpaces(std::string_view text);
    // The text without spaces, rebuilt in groups of four characters separated
    // by single spaces: "12 34 5" gives "1234 5", a text of spaces gives "".
    static std::string groupCardDigits(std::string_view text);

    // One digit key on the given tab. `currentText` is the active field's text,
    // or nothing when the field has none.
    static KeyOutcome applyCardKey(PresentTab tab, std::optional<std::string_view> currentText,
                                   std::string_view keyText);

    // Whether the card field accepts a typed or pasted change that replaces
    // `rangeLength` UTF-16 code units of `currentText` by `replacement`.
    // Spaces count and nothing is regrouped here; the change notification
    // regroups afterwards.
    static bool shouldChangeCardText(std::string_view currentText, std::size_t rangeLength,
                                     std::string_view replacement);
};
