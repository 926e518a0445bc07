/*
 * Checks that the locale used for numbers is picked from the environment in POSIX order (LC_ALL,
 * then LC_NUMERIC, then LANG, with an empty value counting as unset) and turned into an ICU locale
 * ID. Each case hands a private lookup to NumericLocale and checks two paths: the
 * posixName-then-icuLocaleID path and current(). Names meaning C or POSIX, paths and malformed
 * text all end as en_US_POSIX.
 */
#include "platform/core/NumericLocale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

namespace NumericLocale = platform::NumericLocale;

// One row of the table: name becomes the test's suffix, environment is every variable the lookup
// can see, and localeID is the ID both code paths must produce.
struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string localeID;
};

class NumericLocaleOfEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // The case's own environment; the process's is never read or changed.
    NumericLocale::Environment environment() const
    {
        // The returned pointer points into the map held by the test parameter, so it stays valid
        // for the whole test. A variable missing from the map reads as nullptr, like an unset
        // variable.
        return [this](const char* variable) -> const char* {
            auto it = GetParam().environment.find(variable);
            return it == GetParam().environment.end() ? nullptr : it->second.c_str();
        };
    }
};

TEST_P(NumericLocaleOfEnvironment, FollowsThePosixOrder)
{
    // Both calls must agree. A case that passed only through posixName and icuLocaleID could still
    // differ in the Locale that current() builds.
    EXPECT_EQ(NumericLocale::icuLocaleID(NumericLocale::posixName(environment())), GetParam().localeID);
    EXPECT_STREQ(NumericLocale::current(environment()).getName(), GetParam().localeID.c_str());
}

// The last two cases show that a value which is not a locale name is treated like C, not partly
// parsed. A modifier is dropped, except @latin, which becomes the script Latn.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericLocaleOfEnvironment,
    ::testing::Values(
        EnvironmentCase{"lcAllBeforeAll",
                        {{"LC_ALL", "de_DE.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}},
                        "de_DE"},
        EnvironmentCase{"lcNumericBeforeLang", {{"LC_NUMERIC", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "fr_FR"},
        EnvironmentCase{"emptyLcAllIsUnset", {{"LC_ALL", ""}, {"LC_NUMERIC", "de_CH.UTF-8"}}, "de_CH"},
        EnvironmentCase{"emptyLcNumericIsUnset", {{"LC_NUMERIC", ""}, {"LANG", "en_IN.UTF-8"}}, "en_IN"},
        EnvironmentCase{"messagesDecideNothing", {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "en_GB"},
        EnvironmentCase{"nothingSetIsC", {}, "en_US_POSIX"}, EnvironmentCase{"cLocale", {{"LANG", "C"}}, "en_US_POSIX"},
        EnvironmentCase{"cUtf8Locale", {{"LC_ALL", "C.UTF-8"}}, "en_US_POSIX"},
        EnvironmentCase{"posixLocale", {{"LC_NUMERIC", "POSIX"}}, "en_US_POSIX"},
        EnvironmentCase{"euroModifierGoes", {{"LANG", "de_DE@euro"}}, "de_DE"},
        EnvironmentCase{"latinModifierIsAScript", {{"LANG", "sr_RS.UTF-8@latin"}}, "sr_Latn_RS"},
        EnvironmentCase{"languageAlone", {{"LANG", "fr"}}, "fr"},
        EnvironmentCase{"numericRegion", {{"LANG", "es_419.UTF-8"}}, "es_419"},
        EnvironmentCase{"threeLetterLanguage", {{"LANG", "fil_PH.UTF-8"}}, "fil_PH"},
        EnvironmentCase{"casesNormalised", {{"LANG", "EN_us.utf8"}}, "en_US"},
        EnvironmentCase{"aPathIsNoLocaleName", {{"LC_ALL", "/usr/lib/locale/de_DE"}}, "en_US_POSIX"},
        EnvironmentCase{"garbageIsNoLocaleName", {{"LC_NUMERIC", "de_DE;rm -rf"}}, "en_US_POSIX"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
