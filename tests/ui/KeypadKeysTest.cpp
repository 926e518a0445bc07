/*
 * Checks the keypad key table: every outlet name maps to a key whose typed text is checked, and
 * the table's order, indices, outlet names and digit flags agree with one another.
 */
#include "ui/KeypadKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KeypadKeys, EachOutletTypesItsTextAndAnyOtherSenderTypesZero)
{
    const std::vector<std::pair<std::string, std::string>> expected{
        {"btnDotCalc", "."},
        {"btnZeroCalc", "0"},
        {"btnExtraZeroCalc", "00"},
        {"btnOneCalc", "1"},
        {"btnTwoCalc", "2"},
        {"btnThreeCalc", "3"},
        {"btnFourCalc", "4"},
        {"btnFiveCalc", "5"},
        {"btnSixCalc", "6"},
        {"btnSevenCalc", "7"},
        {"btnEightCalc", "8"},
        {"btnNineCalc", "9"},
        {"btnBackspace", "0"},
        {"btnPlusMinus", "0"},
        {"btnSwap", "0"},
        {"btnClear", "0"},
        {"", "0"},
        {"btndotcalc", "0"},
        {"btnOneCalc ", "0"},
    };
    for (const auto& [outlet, text] : expected) {
        SCOPED_TRACE(outlet);
        // keyForOutlet matches names exactly, so wrong case, a trailing space or an empty name
        // give no key; keyText gives "0" for no key and for each menu key.
        EXPECT_EQ(KeypadKeys::keyText(KeypadKeys::keyForOutlet(outlet)), text);
    }
    EXPECT_EQ(KeypadKeys::keyText(std::nullopt), "0");
}

TEST(KeypadKeys, TableIsInOutletOrderWithTheDigitKeysFirst)
{
    const std::vector<std::string> outlets{
        "btnDotCalc",   "btnZeroCalc",  "btnExtraZeroCalc", "btnOneCalc",   "btnTwoCalc",   "btnThreeCalc",
        "btnFourCalc",  "btnFiveCalc",  "btnSixCalc",       "btnSevenCalc", "btnEightCalc", "btnNineCalc",
        "btnBackspace", "btnPlusMinus", "btnSwap",          "btnClear",
    };
    // Asserted so that a size mismatch stops the test before table[i] is read past the end of
    // either list.
    ASSERT_EQ(KeypadKeys::table.size(), outlets.size());
    for (std::size_t i = 0; i < outlets.size(); ++i) {
        SCOPED_TRACE(outlets[i]);
        const KeypadKey key = KeypadKeys::table[i].key;
        EXPECT_EQ(KeypadKeys::index(key), i);
        EXPECT_EQ(KeypadKeys::outletName(key), outlets[i]);
        EXPECT_EQ(KeypadKeys::keyForOutlet(outlets[i]), key);
        // The twelve entries up to btnNineCalc are digit keys; the four after them are menu keys.
        EXPECT_EQ(KeypadKeys::isDigitKey(key), i < 12);
    }
}

} // namespace
