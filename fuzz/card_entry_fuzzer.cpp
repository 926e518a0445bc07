// The card screen's entry rules fed random key sequences: digit keys, an
// unknown sender, tab switches, pasted or typed changes of any UTF-8 (or not),
// and the regrouping that follows every change.
#include "cards/CardEntryRules.h"
#include "fuzz/FuzzCheck.h"
#include "ui/KeypadKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Regrouping is stable and keeps every non-space byte in its order.
std::string regrouped(const std::string& text)
{
    std::string grouped = CardEntryRules::groupCardDigits(text);
    require(CardEntryRules::groupCardDigits(grouped) == grouped);
    require(CardEntryRules::removeSpaces(grouped) == CardEntryRules::removeSpaces(text));
    return grouped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PresentTab tab = PresentTab::rezOdevi;
    std::string fields[2];
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t command = data[i++];
        std::string& field = fields[tab == PresentTab::validate ? 1 : 0];
        const unsigned choice = command % 16;
        if (choice < KeypadKeys::digitKeyCount || choice == 12) {
            // A digit key found by its outlet, as the keypad finds it, or a
            // sender that is no key at all.
            const std::string_view key =
                choice < KeypadKeys::digitKeyCount
                    ? KeypadKeys::keyText(KeypadKeys::keyForOutlet(KeypadKeys::table[choice].outlet))
                    : KeypadKeys::keyText(KeypadKeys::keyForOutlet("someOtherSender"));
            const auto outcome = CardEntryRules::applyCardKey(
                tab, field.empty() && (command & 0x80) ? std::nullopt : std::optional<std::string_view>(field), key);
            require(outcome.setsMask ==
                    (tab == PresentTab::validate && outcome.kind != CardEntryRules::KeyOutcome::Kind::ignored));
            if (outcome.kind == CardEntryRules::KeyOutcome::Kind::newText)
                field = regrouped(outcome.text);
        } else if (choice == 13) {
            tab = tab == PresentTab::validate ? PresentTab::rezOdevi : PresentTab::validate;
            (void)CardEntryRules::activeFieldOutlet(tab);
        } else if (choice == 14) {
            // A typed or pasted change: a range length, then a replacement of
            // the next bytes, appended when the field takes it.
            if (i >= size)
                break;
            const std::size_t range = data[i++] % 8;
            const std::size_t length = std::min<std::size_t>(command >> 4, size - i);
            const std::string replacement(reinterpret_cast<const char*>(data + i), length);
            i += length;
            if (CardEntryRules::shouldChangeCardText(field, range, replacement))
                field = regrouped(field + replacement);
        } else {
            field.clear(); // the long press on backspace
        }
    }
    return 0;
}
