#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <unicode/locid.h>

// The user's locale for numbers, as POSIX orders the environment: LC_ALL, then
// LC_NUMERIC, then LANG, the first that is set and not empty; the C locale when
// none is. ICU's own default locale is no substitute: it follows the locale
// for messages and is fixed when the process starts.
namespace platform::NumericLocale {

// Reads one environment variable: nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The POSIX locale name that decides numbers in that environment, "C" by default.
std::string posixName(const Environment& environment);

// ICU's identifier for a POSIX locale name: the code set goes, the modifiers
// "latin", "cyrillic" and "devanagari" become scripts and others go
// ("de_DE.UTF-8@euro" is "de_DE", "sr_RS@latin" is "sr_Latn_RS"). The C and
// POSIX locales, and any text that is no locale name, are "en_US_POSIX", as ICU
// itself reads them.
std::string icuLocaleID(std::string_view posixName);

// The numeric locale of that environment.
icu::Locale current(const Environment& environment);
// The numeric locale of the process's environment, read at each call.
icu::Locale current();

} // namespace platform::NumericLocale
