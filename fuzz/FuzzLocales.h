#pragma once

#include <unicode/locid.h>

#include <cstdint>
#include <string>
#include <vector>

// The locale ids the formatting harnesses pick from: a few chosen ones first
// (other separators, lakh grouping, Arabic digits, an unknown id, the empty
// id), then every locale ICU offers.
inline const std::vector<std::string>& fuzzLocaleIds()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> ids{"en_US", "de_DE", "fr_FR", "hi_IN", "ar_EG", "xx_YY", ""};
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            ids.emplace_back(available[i].getName());
        return ids;
    }();
    return all;
}
