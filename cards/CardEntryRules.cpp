/*
 * Implements the card entry rules: the active field and key limit per tab, removing plain spaces,
 * regrouping into fours by grapheme cluster, and checking keypad and typed changes against
 * character limits that count spaces.
 */
#include "cards/CardEntryRules.h"

#include "platform/core/GraphemeClusters.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::string_view CardEntryRules::activeFieldOutlet(PresentTab tab)
{
    // Any tab other than validate gets the BIN tab's field.
    return tab == PresentTab::validate ? "cardTextField" : "txtFieldLeft";
}

std::size_t CardEntryRules::keyLimit(PresentTab tab)
{
    return tab == PresentTab::validate ? validateKeyLimit : binKeyLimit;
}

std::string CardEntryRules::removeSpaces(std::string_view text)
{
    // In UTF-8 the byte 0x20 only ever stands for U+0020 itself.
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ')
            result.push_back(c);
    }
    return result;
}

std::string CardEntryRules::groupCardDigits(std::string_view text)
{
    const std::string packed = removeSpaces(text);
    if (packed.empty())
        return {};
    // Consecutive boundaries delimit one character, so a character of several bytes is appended
    // whole and never split by a space.
    const std::vector<std::size_t> bounds = GraphemeClusters::boundaries(packed);
    std::string grouped;
    grouped.reserve(packed.size() + packed.size() / 4);
    for (std::size_t position = 0; position + 1 < bounds.size(); ++position) {
        // A space goes before the fifth, ninth, thirteenth character and so on: "123456" gives
        // "1234 56".
        if (position != 0 && position % 4 == 0)
            grouped.push_back(' ');
        grouped.append(packed, bounds[position], bounds[position + 1] - bounds[position]);
    }
    return grouped;
}

CardEntryRules::KeyOutcome CardEntryRules::applyCardKey(PresentTab tab, std::optional<std::string_view> currentText,
                                                        std::string_view keyText)
{
    KeyOutcome outcome;
    const bool zeroKey = keyText == "0" || keyText == "00";
    // A lone zero is not worth a second one in front of what follows.
    if (zeroKey && currentText && *currentText == "0")
        return outcome;

    std::string newText(currentText.value_or(std::string_view{}));
    newText.append(keyText);

    // Set before the limit check, so a refused key on the validate tab still writes the mask.
    outcome.setsMask = tab == PresentTab::validate;
    // The current text is already grouped, so its spaces count: on the BIN tab "1234 5678 9012"
    // has 14 characters, one more key makes 15 and is accepted, the next makes 16 and is refused.
    if (GraphemeClusters::count(newText) > keyLimit(tab)) {
        outcome.kind = KeyOutcome::Kind::refused;
        return outcome;
    }
    outcome.kind = KeyOutcome::Kind::newText;
    outcome.text = groupCardDigits(newText);
    return outcome;
}

bool CardEntryRules::shouldChangeCardText(std::string_view currentText, std::size_t rangeLength,
                                          std::string_view replacement)
{
    // The range is in UTF-16 units while the texts are counted in characters,
    // so the difference may go below zero for a range over wide characters.
    const auto range =
        static_cast<std::int64_t>(std::min<std::size_t>(rangeLength, std::numeric_limits<std::int64_t>::max()));
    // Example: 19 characters, a range of 1 and one replacement character give 19 and are accepted;
    // an insertion with no range gives 20 and is refused.
    const std::int64_t resulting = static_cast<std::int64_t>(GraphemeClusters::count(currentText)) +
                                   static_cast<std::int64_t>(GraphemeClusters::count(replacement)) - range;
    return resulting <= static_cast<std::int64_t>(cardFieldChangeLimit);
}
