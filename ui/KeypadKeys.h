#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The sixteen keys of the keypad that the card screen and both converters
// share, in the order their outlets are declared: twelve digit keys, then the
// four menu keys.
enum class KeypadKey {
    dot,
    zero,
    extraZero,
    one,
    two,
    three,
    four,
    five,
    six,
    seven,
    eight,
    nine,
    backspace,
    plusMinus,
    swap,
    clear,
};

// The key table: each key's outlet name and the text a digit key types. The
// entry rules of every keypad screen read key texts from here; what a menu key
// does is each screen's own.
namespace KeypadKeys {

struct Entry {
    KeypadKey key;
    std::string_view outlet;
    // Empty for the menu keys.
    std::string_view text;
};

inline constexpr std::array<Entry, 16> table{{
    {KeypadKey::dot, "btnDotCalc", "."},
    {KeypadKey::zero, "btnZeroCalc", "0"},
    {KeypadKey::extraZero, "btnExtraZeroCalc", "00"},
    {KeypadKey::one, "btnOneCalc", "1"},
    {KeypadKey::two, "btnTwoCalc", "2"},
    {KeypadKey::three, "btnThreeCalc", "3"},
    {KeypadKey::four, "btnFourCalc", "4"},
    {KeypadKey::five, "btnFiveCalc", "5"},
    {KeypadKey::six, "btnSixCalc", "6"},
    {KeypadKey::seven, "btnSevenCalc", "7"},
    {KeypadKey::eight, "btnEightCalc", "8"},
    {KeypadKey::nine, "btnNineCalc", "9"},
    {KeypadKey::backspace, "btnBackspace", ""},
    {KeypadKey::plusMinus, "btnPlusMinus", ""},
    {KeypadKey::swap, "btnSwap", ""},
    {KeypadKey::clear, "btnClear", ""},
}};

inline constexpr std::size_t digitKeyCount = 12;

// What a sender that is no digit key types.
inline constexpr std::string_view unknownKeyText = "0";

constexpr std::size_t index(KeypadKey key)
{
    return static_cast<std::size_t>(key);
}

constexpr bool isDigitKey(KeypadKey key)
{
    return index(key) < digitKeyCount;
}

constexpr std::string_view outletName(KeypadKey key)
{
    return table[index(key)].outlet;
}

// The key whose outlet has exactly that name, or nothing.
std::optional<KeypadKey> keyForOutlet(std::string_view outletName);

// The text a key press types: the digit key's own text; a menu key, or a
// sender that is none of the keys, types unknownKeyText.
std::string_view keyText(std::optional<KeypadKey> key);

} // namespace KeypadKeys
