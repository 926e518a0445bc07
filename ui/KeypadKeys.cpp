/*
 * Looks keys up in KeypadKeys::table by outlet name, and reads the text a digit key types from the
 * same table.
 */
#include "ui/KeypadKeys.h"

namespace KeypadKeys {

std::optional<KeypadKey> keyForOutlet(std::string_view outletName)
{
    for (const Entry& entry : table) {
        if (entry.outlet == outletName)
            return entry.key;
    }
    return std::nullopt;
}

std::string_view keyText(std::optional<KeypadKey> key)
{
    // A missing key and menu keys give unknownKeyText.
    if (!key || !isDigitKey(*key))
        return unknownKeyText;
    return table[index(*key)].text;
}

} // namespace KeypadKeys
