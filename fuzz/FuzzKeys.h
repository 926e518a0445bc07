#pragma once

#include "converters/ConverterKeys.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// How the converters' harnesses read a byte as a keypad action. The low three
// bits choose: 0 to 3 a digit key (the bits above choose which), 4 a menu key
// (bits 3 and 4 choose which; with bit 4 set, bits 5 to 7 are the caret), and
// 5 to 7 whatever else the harness drives.
namespace FuzzKeys {

inline bool isDigitKey(std::uint8_t command)
{
    return command % 8 < 4;
}

inline std::string_view digitKeyText(std::uint8_t command)
{
    return KeypadKeys::table[(command >> 3) % KeypadKeys::digitKeyCount].text;
}

inline bool isMenuKey(std::uint8_t command)
{
    return command % 8 == 4;
}

inline ConverterKeys::MenuKey menuKey(std::uint8_t command)
{
    return ConverterKeys::menuKeyFor(KeypadKeys::table[KeypadKeys::digitKeyCount + (command >> 3) % 4].key);
}

inline std::optional<std::size_t> caret(std::uint8_t command)
{
    if (!(command & 0x10))
        return std::nullopt;
    return static_cast<std::size_t>(command >> 5);
}

} // namespace FuzzKeys
