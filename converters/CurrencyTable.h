#pragma once

#include "converters/CurrencyEntry.h"

#include <vector>

// The 72 currencies the converter offers, in code order with ids "1" to "72".
class CurrencyTable {
public:
    static const std::vector<CurrencyEntry>& entries();
    // The converter's default source and target: rows "69" and "21".
    static const CurrencyEntry& usd();
    static const CurrencyEntry& eur();
};
