/*
 * Maps the shared keypad's keys to the converters' menu meanings, and resolves outlet names
 * through the shared key table into entry texts and menu keys.
 */
#include "converters/ConverterKeys.h"

ConverterKeys::MenuKey ConverterKeys::menuKeyFor(std::optional<KeypadKey> key)
{
    if (!key)
        return MenuKey::unknown;
    switch (*key) {
    case KeypadKey::backspace:
        return MenuKey::backspace;
    case KeypadKey::plusMinus:
        return MenuKey::plusMinus;
    case KeypadKey::swap:
        return MenuKey::swap;
    case KeypadKey::clear:
        return MenuKey::clear;
    // Every other key, such as a digit key, counts as unknown here.
    default:
        return MenuKey::unknown;
    }
}

std::string_view ConverterKeys::entryTextForOutlet(std::string_view outlet)
{
    return KeypadKeys::keyText(KeypadKeys::keyForOutlet(outlet));
}

ConverterKeys::MenuKey ConverterKeys::menuKeyForOutlet(std::string_view outlet)
{
    return menuKeyFor(KeypadKeys::keyForOutlet(outlet));
}
