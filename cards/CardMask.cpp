/*
 * Counts a stored number's characters, leaving out spaces, and picks the X's that pad it to
 * sixteen digits; labelTextFor turns a missing mask into empty text.
 */
#include "cards/CardMask.h"

std::size_t CardMask::digitCount(std::string_view cardNumber)
{
    std::size_t count = 0;
    for (const char c : cardNumber) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes belong to the character before them.
        if (byte != ' ' && (byte & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}

std::optional<std::string> CardMask::maskFor(std::string_view cardNumber)
{
    // Example: "4242 4242" counts 8 characters and gets "XXXX XXXX"; a number of sixteen digits
    // gets no mask.
    switch (digitCount(cardNumber)) {
    case 6:
        return "XX XXXX XXXX";
    case 7:
        return "X XXXX XXXX";
    case 8:
        return "XXXX XXXX";
    default:
        return std::nullopt;
    }
}

std::string CardMask::labelTextFor(std::string_view cardNumber)
{
    return maskFor(cardNumber).value_or(std::string());
}
