#pragma once

#include "ui/KeypadKeys.h"

#include <optional>
#include <string_view>

// What the converters make of the shared keypad's keys. The keys, their
// outlets and the texts the digit keys type are the shared key table's
// (ui/KeypadKeys.h); the converters give the four menu keys their meaning.
class ConverterKeys {
public:
    // The four keys that send the menu action, as the converters use them.
    enum class MenuKey { backspace, plusMinus, swap, clear, unknown };

    // The menu key a pressed key is; a digit key or no key at all is unknown.
    static MenuKey menuKeyFor(std::optional<KeypadKey> key);

    // By outlet name: the text an entry key types (a sender that is no digit
    // key types "0"), and the menu key an outlet is.
    static std::string_view entryTextForOutlet(std::string_view outlet);
    static MenuKey menuKeyForOutlet(std::string_view outlet);
};
