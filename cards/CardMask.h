#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The X's that complete a stored card number to the sixteen-digit layout, as
// the result screen's header and the history rows show them beside the number.
class CardMask {
public:
    // Characters of the number once every space is gone; a character is one
    // Unicode code point of the UTF-8 text.
    static std::size_t digitCount(std::string_view cardNumber);

    // "XX XXXX XXXX" for 6 digits, "X XXXX XXXX" for 7, "XXXX XXXX" for 8;
    // nothing for any other count.
    static std::optional<std::string> maskFor(std::string_view cardNumber);

    // What the mask label shows: the mask, or an empty text where there is
    // none, so that a reused row never keeps the mask of the record it showed before.
    static std::string labelTextFor(std::string_view cardNumber);
};
