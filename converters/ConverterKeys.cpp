#include "converters/ConverterKeys.h"

std::string_view ConverterKeys::entryTextForOutlet(std::string_view outlet)
{
    for (const EntryKey& key : entryKeys) {
        if (key.outlet == outlet)
            return key.text;
    }
    return unknownEntryText;
}

ConverterKeys::MenuKey ConverterKeys::menuKeyForOutlet(std::string_view outlet)
{
    for (const Menu& menu : menuKeys) {
        if (menu.outlet == outlet)
            return menu.key;
    }
    return MenuKey::unknown;
}
