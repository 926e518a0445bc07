#pragma once

#include <map>
#include <string>

// One currency of the table, by the keys "id" (1-based position as text),
// "currency" (the code, and the key into the rates), "name", "icon" (the flag
// image's name) and "symbol" (shown beside amounts only).
using CurrencyEntry = std::map<std::string, std::string>;
