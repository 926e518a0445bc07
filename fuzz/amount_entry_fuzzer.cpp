// The converters' amount entry in every installed locale, fed random key
// sequences: the entry rules directly (both point rules), then the unit
// converter's model with the same keys and its menu keys, categories and units.
#include "converters/AmountEntryRules.h"
#include "converters/ConverterKeys.h"
#include "converters/UnitConverter.h"
#include "converters/UnitConverterModel.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzKeys.h"
#include "fuzz/FuzzLocales.h"
#include "platform/core/GraphemeClusters.h"

#include <unicode/locid.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void entryRules(const std::uint8_t* data, std::size_t size, const std::string& locale)
{
    const AmountEntryRules rules((data[0] & 1) ? AmountEntryRules::PointRule::anyPoints
                                               : AmountEntryRules::PointRule::onePoint);
    std::string amount;
    for (std::size_t i = 1; i < size; ++i) {
        const auto& key = KeypadKeys::table[data[i] % KeypadKeys::digitKeyCount];
        const auto next = rules.textAfterKey(amount, std::string(key.text));
        if (!next)
            continue;
        require(GraphemeClusters::count(*next) <= AmountEntryRules::characterLimit);
        amount = *next;
        // What the field shows after the key reads back as the value it was read as.
        if (const auto reading = AmountEntryRules::read(amount, locale)) {
            const auto again = AmountEntryRules::parse(reading->text, locale);
            require(again.has_value() && *again == reading->value);
            amount = reading->text;
        }
    }
}

void unitModel(const std::uint8_t* data, std::size_t size, const std::string& locale)
{
    UnitConverterModel model([&locale] { return locale; });
    model.viewDidLoad();
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t command = data[i];
        if (FuzzKeys::isDigitKey(command)) {
            model.pressEntryKey(std::string(FuzzKeys::digitKeyText(command)));
            continue;
        }
        if (FuzzKeys::isMenuKey(command)) {
            (void)model.pressMenuKey(FuzzKeys::menuKey(command), FuzzKeys::caret(command));
            continue;
        }
        switch (command % 8) {
        case 5:
            model.selectCategory(static_cast<int>(command >> 3) - 4);
            break;
        case 6: {
            const auto units = UnitConverter::shared().unitsForCategory(model.currentCategory());
            const std::size_t row = (command >> 4) % (units.size() + 1);
            (void)model.applySelectedUnit(row < units.size() ? std::optional<UnitItem>(units[row]) : std::nullopt,
                                          (command & 8) ? UnitConverterModel::Side::base
                                                        : UnitConverterModel::Side::result);
            break;
        }
        default:
            model.updateUnitLabels(); // the queued refresh running
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string& locale = fuzzLocaleIds()[(data[0] | (data[1] << 8)) % fuzzLocaleIds().size()];
    data += 1;
    // Past a hundred keys an amount has been typed, cleared and retyped many
    // times over; longer inputs only slow the search down.
    size = std::min<std::size_t>(size - 1, 128);
    entryRules(data, size, locale);
    unitModel(data, size, locale);
    return 0;
}
