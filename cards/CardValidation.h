#pragma once

#include "platform/core/CardChecker.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The verdict of the validate key on the card field's text. Nothing is
// stored: each press checks the field's current text afresh.
class CardValidation {
public:
    // What the message line shows. The screen writes `message` with its usual
    // message rule (red when `isError`) and, for a valid card, then sets the
    // named colour `colorName` ("greenColor").
    struct Verdict {
        std::string message;
        bool isError = true;
        std::string_view colorName;
    };

    // The checker's two answers, replaceable so that a caller can see which
    // one is asked and when.
    struct Checker {
        std::function<bool(std::string_view number)> isValid;
        std::function<std::optional<platform::CardChecker::Brand>(std::string_view number)> brand;
    };

    static constexpr std::string_view errorColorName = "redColor";
    static constexpr std::string_view validColorName = "greenColor";

    static constexpr std::string_view emptyMessage = "Please enter card details.";
    static constexpr std::string_view invalidMessage = "Entered card details are invalid.";
    static constexpr std::string_view validIssuedByPrefix = "The entered card is valid. It's issued by ";
    static constexpr std::string_view validMessage = "The entered card is valid.";

    // Indexed by platform::CardChecker::Brand.
    static constexpr std::array<std::string_view, 9> brandNames{
        "American Express", "Visa", "Mastercard", "Discover", "Diner's Club", "JCB", "Maestro", "Rupay", "Mir",
    };

    static std::string_view brandName(platform::CardChecker::Brand brand);

    // `fieldText` is the card field's text as typed, or nothing when the field
    // has none. Only the grouping spaces are dropped before the check.
    static Verdict validateCardNumber(std::optional<std::string_view> fieldText);
    static Verdict validateCardNumber(std::optional<std::string_view> fieldText, const Checker& checker);
};
