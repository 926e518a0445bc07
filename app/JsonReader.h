#pragma once

#include "app/DecodeResult.h"

#include <nlohmann/json.hpp>

#include <string_view>

// Parses JSON text for the reply decoders. A number written with a fraction or
// an exponent ("2.0", "1e2") whose exact value is a whole number in the 64-bit
// signed range comes back as an integer; every other such number stays a
// floating-point value, so a decoder can tell a fractional or out-of-range
// number from an integral one without the rounding of a double in between.
class JsonReader {
public:
    static DecodeResult<nlohmann::json> parse(std::string_view text);
};
