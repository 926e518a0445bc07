#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// The on-device card-number checker: a Luhn validity test and a brand test by
// issuer prefix and number length. Both are pure functions of the number text
// (ASCII digits, no separators) and keep no state.
class CardChecker {
public:
    // In this order; callers rely on the values 0 to 8.
    enum class Brand {
        americanExpress,
        visa,
        mastercard,
        discover,
        dinersClub,
        jcb,
        maestro,
        rupay,
        mir,
    };

    // ISO/IEC 7812 numbers run to 19 digits; the shortest issued today are
    // Maestro's 12. Anything outside that span is no card number.
    static constexpr std::size_t minimumLength = 12;
    static constexpr std::size_t maximumLength = 19;

    // Yes when the text is minimumLength to maximumLength ASCII digits whose
    // Luhn checksum holds. Any other character, a space or a dot included,
    // makes the number invalid.
    static bool isValid(std::string_view number);

    // The brand whose published prefix range and lengths the number fits, or
    // nothing. The checksum is not looked at. Where ranges overlap, the longest
    // matching prefix wins (6521 50.. is RuPay although 65 is Discover; 5090..
    // is Elo, none of the nine, although 50 is Maestro); a tie between
    // prefixes of the same length goes to the brand first in the enumeration.
    static std::optional<Brand> brand(std::string_view number);
};

} // namespace platform
