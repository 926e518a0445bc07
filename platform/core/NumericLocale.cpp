/*
 * Works out the locale for numbers from the environment. posixName picks the POSIX name,
 * icuLocaleID turns it into an ICU identifier, and current builds the icu::Locale from it. The
 * environment is a function, so a caller can supply its own variables instead of the process's.
 */
#include "platform/core/NumericLocale.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform::NumericLocale {

namespace {

// Used for "C", "POSIX" and any name that fails the checks in icuLocaleID.
constexpr const char* kCLocaleID = "en_US_POSIX";

// Each char goes through unsigned char first, since ctype functions are undefined for negative
// values other than EOF.
bool allOf(std::string_view text, int (*test)(int))
{
    for (const char c : text)
        if (!test(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string transformed(std::string_view text, int (*change)(int))
{
    std::string out;
    for (const char c : text)
        out += static_cast<char>(change(static_cast<unsigned char>(c)));
    return out;
}

// Matched regardless of case; any other modifier, such as "euro", gives an empty script and is
// dropped.
std::string scriptOf(std::string_view modifier)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> scripts{{
        {"latin", "Latn"},
        {"cyrillic", "Cyrl"},
        {"devanagari", "Deva"},
    }};
    const std::string lowered = transformed(modifier, [](int c) { return std::tolower(c); });
    for (const auto& [name, script] : scripts)
        if (lowered == name)
            return std::string(script);
    return {};
}

} // namespace

std::string posixName(const Environment& environment)
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        // An empty function reads as nothing set, giving "C".
        const char* value = environment ? environment(variable) : nullptr;
        if (value && *value)
            return value;
    }
    return "C";
}

std::string icuLocaleID(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    std::string_view modifier;
    // The modifier is split off first, because it follows the code set: "sr_RS.UTF-8@latin" gives
    // modifier "latin", then "sr_RS", then territory "RS" and language "sr".
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    std::string_view territory;
    if (const auto underscore = name.find('_'); underscore != std::string_view::npos) {
        territory = name.substr(underscore + 1);
        name = name.substr(0, underscore);
    }

    // Two or three letters for the language; a territory of two letters or three digits such as
    // "419". "C" (one letter) and "POSIX" (five) fail here.
    const bool language = name.size() >= 2 && name.size() <= 3 && allOf(name, [](int c) { return std::isalpha(c); });
    const bool region = territory.empty() ||
                        (territory.size() == 2 && allOf(territory, [](int c) { return std::isalpha(c); })) ||
                        (territory.size() == 3 && allOf(territory, [](int c) { return std::isdigit(c); }));
    if (!language || !region)
        return kCLocaleID;

    // Tracing "sr_RS@latin": "sr", then "_Latn", then "_RS", giving "sr_Latn_RS".
    std::string id = transformed(name, [](int c) { return std::tolower(c); });
    if (const std::string script = scriptOf(modifier); !script.empty())
        id += "_" + script;
    if (!territory.empty())
        id += "_" + transformed(territory, [](int c) { return std::toupper(c); });
    return id;
}

icu::Locale current(const Environment& environment)
{
    return icu::Locale(icuLocaleID(posixName(environment)).c_str());
}

icu::Locale current()
{
    // getenv runs on each call, so later changes to the environment are seen.
    return current([](const char* variable) -> const char* { return std::getenv(variable); });
}

} // namespace platform::NumericLocale
