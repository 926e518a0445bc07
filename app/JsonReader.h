#pragma once

#include "app/DecodeResult.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <string_view>

// Parses JSON text for the reply decoders. A number written with a fraction or
// an exponent ("2.0", "1e2") whose exact value is a whole number in the 64-bit
// signed range comes back as an integer; every other such number stays a
// floating-point value, so a decoder can tell a fractional or out-of-range
// number from an integral one without the rounding of a double in between.
//
// A failure says what kind of error was found and at which byte, never the
// text near it: a reply or a key file may hold what the console must not show.
class JsonReader {
public:
    static constexpr std::size_t unlimitedDepth = std::numeric_limits<std::size_t>::max();

    // A document nesting arrays and objects deeper than `maximumDepth` fails
    // as soon as the parser gets there; nothing deeper is built.
    static DecodeResult<nlohmann::json> parse(std::string_view text, std::size_t maximumDepth = unlimitedDepth);
};
