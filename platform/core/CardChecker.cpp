#include "platform/core/CardChecker.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

using Brand = CardChecker::Brand;

constexpr std::uint32_t lengthBit(std::size_t length)
{
    return std::uint32_t{1} << length;
}

constexpr std::uint32_t lengths(std::size_t from, std::size_t to)
{
    std::uint32_t mask = 0;
    for (std::size_t length = from; length <= to; ++length)
        mask |= lengthBit(length);
    return mask;
}

// One issuer range: numbers whose first `digits` digits lie in low..high and
// whose length is one of `lengthMask`. A range without a brand belongs to a
// network that is none of the nine; it only keeps a wider range of the nine
// from claiming its numbers.
struct PrefixRange {
    std::optional<Brand> brand;
    std::size_t digits;
    std::uint32_t low;
    std::uint32_t high;
    std::uint32_t lengthMask;
};

constexpr std::uint32_t kAnyLength = lengths(0, CardChecker::maximumLength);

// The networks' published issuer ranges. Co-branded ranges are left to the
// network that carries them: Diners Club's US and Canada cards (54, 55) run on
// Mastercard, RuPay's JCB cards (353, 356) on JCB, and China UnionPay's 62 is
// no brand of ours except where Discover carries it (622126-622925).
//
// Maestro is issued across 50, 56-59, 63 and 67 (and at 493698 inside Visa's
// 4), as the reference tables of card brands have it. Those two-digit ranges
// are the widest of the table, so every longer prefix of another brand inside
// them wins; the domestic networks issued inside them (Dankort, Elo, Verve,
// UzCard, Hiper) are listed without a brand so that they stay none.
constexpr auto prefixRanges = std::to_array<PrefixRange>({
    {Brand::americanExpress, 2, 34, 34, lengthBit(15)},
    {Brand::americanExpress, 2, 37, 37, lengthBit(15)},
    {Brand::visa, 1, 4, 4, lengthBit(13) | lengthBit(16) | lengthBit(19)},
    {Brand::mastercard, 2, 51, 55, lengthBit(16)},
    {Brand::mastercard, 4, 2221, 2720, lengthBit(16)},
    {Brand::discover, 4, 6011, 6011, lengths(16, 19)},
    {Brand::discover, 3, 644, 649, lengths(16, 19)},
    {Brand::discover, 2, 65, 65, lengths(16, 19)},
    {Brand::discover, 6, 622126, 622925, lengths(16, 19)},
    {Brand::dinersClub, 3, 300, 305, lengths(14, 19)},
    {Brand::dinersClub, 4, 3095, 3095, lengths(14, 19)},
    {Brand::dinersClub, 2, 36, 36, lengths(14, 19)},
    {Brand::dinersClub, 2, 38, 39, lengths(14, 19)},
    {Brand::jcb, 4, 3528, 3589, lengths(16, 19)},
    {Brand::maestro, 2, 50, 50, lengths(12, 19)},
    {Brand::maestro, 2, 56, 59, lengths(12, 19)},
    {Brand::maestro, 2, 63, 63, lengths(12, 19)},
    {Brand::maestro, 2, 67, 67, lengths(12, 19)},
    {Brand::maestro, 6, 493698, 493698, lengths(12, 19)},
    {Brand::rupay, 6, 508500, 508999, lengthBit(16)},
    {Brand::rupay, 6, 606985, 607984, lengthBit(16)},
    {Brand::rupay, 6, 608001, 608500, lengthBit(16)},
    {Brand::rupay, 6, 652150, 653149, lengthBit(16)},
    {Brand::rupay, 2, 81, 82, lengthBit(16)},
    {Brand::mir, 4, 2200, 2204, lengths(16, 19)},
    // Dankort
    {std::nullopt, 4, 5019, 5019, kAnyLength},
    // Elo
    {std::nullopt, 6, 504175, 504175, kAnyLength},
    {std::nullopt, 6, 506699, 506778, kAnyLength},
    {std::nullopt, 3, 509, 509, kAnyLength},
    {std::nullopt, 6, 636297, 636297, kAnyLength},
    {std::nullopt, 6, 636368, 636368, kAnyLength},
    // Verve
    {std::nullopt, 6, 506099, 506198, kAnyLength},
    {std::nullopt, 6, 507865, 507964, kAnyLength},
    // UzCard
    {std::nullopt, 4, 5614, 5614, kAnyLength},
    // Hiper
    {std::nullopt, 6, 637095, 637095, kAnyLength},
    {std::nullopt, 8, 63737423, 63737423, kAnyLength},
    {std::nullopt, 8, 63743358, 63743358, kAnyLength},
    {std::nullopt, 6, 637568, 637568, kAnyLength},
    {std::nullopt, 6, 637599, 637599, kAnyLength},
    {std::nullopt, 6, 637609, 637609, kAnyLength},
    {std::nullopt, 6, 637612, 637612, kAnyLength},
});

// Longer prefixes first; between prefixes of the same length, a brand before
// none and then the enumeration's order.
bool outranks(const PrefixRange& range, const PrefixRange& other)
{
    if (range.digits != other.digits)
        return range.digits > other.digits;
    if (range.brand.has_value() != other.brand.has_value())
        return range.brand.has_value();
    return range.brand < other.brand;
}

bool allDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::uint32_t leadingValue(std::string_view number, std::size_t digits)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i)
        value = value * 10 + static_cast<std::uint32_t>(number[i] - '0');
    return value;
}

} // namespace

bool CardChecker::isValid(std::string_view number)
{
    if (number.size() < minimumLength || number.size() > maximumLength || !allDigits(number))
        return false;
    unsigned sum = 0;
    bool doubled = false;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        unsigned digit = static_cast<unsigned>(*it - '0');
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

std::optional<CardChecker::Brand> CardChecker::brand(std::string_view number)
{
    if (number.empty() || number.size() > maximumLength || !allDigits(number))
        return std::nullopt;
    const PrefixRange* best = nullptr;
    for (const PrefixRange& range : prefixRanges) {
        if (number.size() < range.digits || (range.lengthMask & lengthBit(number.size())) == 0)
            continue;
        const std::uint32_t value = leadingValue(number, range.digits);
        if (value < range.low || value > range.high)
            continue;
        if (best == nullptr || outranks(range, *best))
            best = &range;
    }
    if (best == nullptr)
        return std::nullopt;
    return best->brand;
}

} // namespace platform
