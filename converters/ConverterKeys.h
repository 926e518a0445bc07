#pragma once

#include <array>
#include <string_view>

// Which key of the converters' sixteen-key keypad a sender is, by its outlet
// name. The screens compare a sender with their outlets in this order; the
// first match decides. This is the one place that maps outlets to keys.
class ConverterKeys {
public:
    // The four keys that send the menu action.
    enum class MenuKey { backspace, plusMinus, swap, clear, unknown };

    struct EntryKey {
        std::string_view outlet;
        std::string_view text;
    };

    struct Menu {
        std::string_view outlet;
        MenuKey key;
    };

    static constexpr std::array<EntryKey, 12> entryKeys{{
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
    }};

    static constexpr std::array<Menu, 4> menuKeys{{
        {"btnBackspace", MenuKey::backspace},
        {"btnPlusMinus", MenuKey::plusMinus},
        {"btnSwap", MenuKey::swap},
        {"btnClear", MenuKey::clear},
    }};

    // A sender that is no entry key types "0".
    static constexpr std::string_view unknownEntryText = "0";

    static std::string_view entryTextForOutlet(std::string_view outlet);
    static MenuKey menuKeyForOutlet(std::string_view outlet);
};
