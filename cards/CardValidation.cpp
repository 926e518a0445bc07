/*
 * Turns the card field's text into a message, an error flag and a colour name. Both
 * validateCardNumber overloads go through verdictFor, which checks for emptiness, strips the
 * spaces, asks for the checksum and then the brand, in that order. The overloads differ only in
 * where those two answers come from.
 */
#include "cards/CardValidation.h"

#include "cards/CardEntryRules.h"

namespace {

using Brand = platform::CardChecker::Brand;

// Every failure shares the red colour name and the error flag.
CardValidation::Verdict errorVerdict(std::string_view message)
{
    return {std::string(message), true, CardValidation::errorColorName};
}

template <typename IsValid, typename BrandOf>
CardValidation::Verdict verdictFor(std::optional<std::string_view> fieldText, IsValid&& isValid, BrandOf&& brandOf)
{
    // Emptiness is judged on the text as typed: a field of spaces is not empty.
    if (!fieldText || fieldText->empty())
        return errorVerdict(CardValidation::emptyMessage);
    const std::string number = CardEntryRules::removeSpaces(*fieldText);
    if (!isValid(number))
        return errorVerdict(CardValidation::invalidMessage);
    // The brand is asked only of a number that passed the checksum.
    const std::optional<Brand> brand = brandOf(number);
    std::string message;
    if (brand) {
        message = CardValidation::validIssuedByPrefix;
        message += CardValidation::brandName(*brand);
    } else {
        message = CardValidation::validMessage;
    }
    return {std::move(message), false, CardValidation::validColorName};
}

} // namespace

std::string_view CardValidation::brandName(Brand brand)
{
    // The enum's value is the index into brandNames; a value past its nine entries gives an empty
    // name instead of reading outside the array.
    const auto index = static_cast<std::size_t>(brand);
    return index < brandNames.size() ? brandNames[index] : std::string_view{};
}

CardValidation::Verdict CardValidation::validateCardNumber(std::optional<std::string_view> fieldText)
{
    return verdictFor(fieldText, &platform::CardChecker::isValid, &platform::CardChecker::brand);
}

CardValidation::Verdict CardValidation::validateCardNumber(std::optional<std::string_view> fieldText,
                                                           const Checker& checker)
{
    // A missing answer falls back to the device's own checker.
    return verdictFor(
        fieldText,
        [&](std::string_view number) {
            // Each answer falls back on its own, so a Checker with only isValid set still asks the
            // device for the brand.
            return checker.isValid ? checker.isValid(number) : platform::CardChecker::isValid(number);
        },
        [&](std::string_view number) {
            return checker.brand ? checker.brand(number) : platform::CardChecker::brand(number);
        });
}
