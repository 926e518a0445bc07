/*
 * Pins the exact text that UnitConverter::formatResult gives for a converted value. Zero gives
 * "0". Sizes of one million and above, and non-zero sizes below 0.0001, use exponent form with
 * four decimals. Sizes from one up to below one million use the locale's grouped form with at most
 * six fraction digits. Below one, a fixed form always uses a point and drops the leading zero of
 * positive values. The one-argument overload reads the POSIX locale variables at each call; two
 * fixtures save and restore the environment and the C numeric locale so cases do not affect each
 * other.
 */
#include "converters/UnitConverter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FormatCase {
    // Becomes the test name through the lambda at the end of the instantiation, so it must be
    // unique and an identifier.
    const char* rowName;
    double value;
    std::string enUS;
    std::string deDE;
};

class UnitResultFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(UnitResultFormatTest, InEnglishUS)
{
    EXPECT_EQ(UnitConverter::formatResult(GetParam().value, icu::Locale("en", "US")), GetParam().enUS);
}

// Decimal comma and "." grouping; only the locale-formatted band may differ.
TEST_P(UnitResultFormatTest, InGermanGermany)
{
    EXPECT_EQ(UnitConverter::formatResult(GetParam().value, icu::Locale("de", "DE")), GetParam().deDE);
}

// Worked cases. 1.00005e7 is an exact integer, so its mantissa 1.00005 is a true tie and rounds to
// the even 1.0000. 999.9999996 rounds to 1000.000000, its zeros and point are trimmed, and it is
// grouped as "1,000". 0.9999996 stays in the band below one although it rounds to 1, which is why
// it keeps its trailing point as "1.". 12.000000000000002 rounds to 12.000000 and is trimmed to
// "12".
INSTANTIATE_TEST_SUITE_P(
    Bands, UnitResultFormatTest,
    testing::Values(FormatCase{"zero", 0.0, "0", "0"}, FormatCase{"negative_zero", -0.0, "0", "0"},
                    // Exponent band: at and above one million, and below 0.0001.
                    FormatCase{"one_million", 1000000, "1.0000e+06", "1.0000e+06"},
                    FormatCase{"minus_one_million", -1000000, "-1.0000e+06", "-1.0000e+06"},
                    FormatCase{"minus_twenty_five_million", -25000000, "-2.5000e+07", "-2.5000e+07"},
                    FormatCase{"just_below_ten_thousandth", 0.00009999, "9.9990e-05", "9.9990e-05"},
                    FormatCase{"negative_just_below_ten_thousandth", -0.00009999, "-9.9990e-05", "-9.9990e-05"},
                    FormatCase{"three_digit_exponent", 1e-300, "1.0000e-300", "1.0000e-300"},
                    FormatCase{"exponent_rounds_half_even_on_exact_tie", 1.00005e7, "1.0000e+07", "1.0000e+07"},
                    // Locale band: one up to just below one million.
                    FormatCase{"one", 1, "1", "1"}, FormatCase{"thousand", 1000, "1,000", "1.000"},
                    FormatCase{"just_below_one_million", 999999.4, "999,999.4", "999.999,4"},
                    FormatCase{"negative_just_below_one_million", -999999.4, "-999,999.4", "-999.999,4"},
                    FormatCase{"one_decimal", 33.8, "33.8", "33,8"},
                    FormatCase{"six_fraction_digits_at_most", 37.77777777777778, "37.777778", "37,777778"},
                    FormatCase{"negative_two_decimals", -273.15, "-273.15", "-273,15"},
                    FormatCase{"negative_kelvin_in_fahrenheit", -457.87, "-457.87", "-457,87"},
                    FormatCase{"last_bit_noise_dropped", 12.000000000000002, "12", "12"},
                    // 1.0078125 and 1.0234375 are exact binary values: true ties at the sixth digit.
                    FormatCase{"ties_round_to_even_down", 1.0078125, "1.007812", "1,007812"},
                    FormatCase{"ties_round_to_even_up", 1.0234375, "1.023438", "1,023438"},
                    FormatCase{"rounds_up_to_the_next_group", 999.9999996, "1,000", "1.000"},
                    // Fixed band below one: "." always, zeros trimmed from both ends.
                    FormatCase{"ten_thousandth", 0.0001, ".0001", ".0001"}, FormatCase{"half", 0.5, ".5", ".5"},
                    FormatCase{"negative_half_keeps_its_leading_zero", -0.5, "-0.5", "-0.5"},
                    FormatCase{"negative_ten_thousandth", -0.0001, "-0.0001", "-0.0001"},
                    FormatCase{"one_third", 1.0 / 3.0, ".333333", ".333333"},
                    FormatCase{"two_thirds", 2.0 / 3.0, ".666667", ".666667"},
                    FormatCase{"thousandth", 0.001, ".001", ".001"},
                    FormatCase{"rounds_up_to_one_keeps_its_point", 0.9999996, "1.", "1."},
                    FormatCase{"fixed_tie_rounds_to_even", 0.0078125, ".007812", ".007812"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.rowName); });

struct LocaleCase {
    const char* rowName;
    const char* locale;
    double value;
    std::string shown;
};

class UnitResultLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(UnitResultLocaleTest, FollowsTheLocalesSeparatorsAndGroupSizes)
{
    // The locale comes from a plain name string, so each row exercises that locale's own symbols
    // and group sizes.
    EXPECT_EQ(UnitConverter::formatResult(GetParam().value, icu::Locale(GetParam().locale)), GetParam().shown);
}

// The last row shows that the locale plays no part below one: de_DE still gives a point.
INSTANTIATE_TEST_SUITE_P(Locales, UnitResultLocaleTest,
                         testing::Values(
                             // Indian grouping: three digits, then groups of two.
                             LocaleCase{"en_IN_secondary_groups", "en_IN", 999999.4, "9,99,999.4"},
                             // Grouped from four digits on, as the platform's decimal formatter does,
                             // although the locale's data would wait for five.
                             LocaleCase{"es_ES_groups_four_digits", "es_ES", 1000, "1.000"},
                             LocaleCase{"es_ES_decimal_comma", "es_ES", 12345.678, "12.345,678"},
                             LocaleCase{"de_CH_apostrophe_grouping", "de_CH", 1234.5,
                                        "1\xE2\x80\x99"
                                        "234.5"},
                             LocaleCase{"de_DE_below_one_keeps_point", "de_DE", 0.25, ".25"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.rowName);
                         });

// Pins the locale variables of the environment for a test and puts the
// previous values back, so that no case sees another's.
class EnvironmentLocaleTest : public testing::Test {
protected:
    // Saves each variable, including whether it was unset, and then unsets all four so nothing
    // from the outer shell reaches a case. ICU's default is set to fr_FR so that a result taken
    // from it would not match the expected texts.
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("fr_FR"), status);
    }

    // Puts back the variables that were set, with overwrite, and unsets the ones that were absent,
    // so a variable a case created does not survive it.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_previousDefault, status);
    }

    // Unsets all four first, so each call replaces the whole set. Callers should pass only the
    // names in kVariables, the only ones TearDown puts back.
    static void pin(const std::map<std::string, std::string>& variables)
    {
        for (const char* name : kVariables)
            unsetenv(name);
        for (const auto& [name, value] : variables)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    // Captured when the fixture is built, which is before SetUp changes ICU's default.
    icu::Locale m_previousDefault = icu::Locale::getDefault();
};

struct EnvironmentCase {
    const char* rowName;
    std::map<std::string, std::string> variables;
    double value;
    std::string shown;
};

class UserNumericLocaleTest : public EnvironmentLocaleTest, public testing::WithParamInterface<EnvironmentCase> {};

// ICU's default locale (pinned to fr_FR here) plays no part.
TEST_P(UserNumericLocaleTest, DecidesTheLocaleBand)
{
    pin(GetParam().variables);
    EXPECT_EQ(UnitConverter::formatResult(GetParam().value), GetParam().shown);
}

// The rows fix the POSIX order: LC_ALL wins over LC_NUMERIC, which wins over LANG. LC_MESSAGES
// plays no part in numbers, and with nothing set the C locale gives en_US-style text.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserNumericLocaleTest,
    testing::Values(
        EnvironmentCase{
            "lcNumericBeforeLang", {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, 1234.5, "1.234,5"},
        EnvironmentCase{
            "lcAllBeforeLcNumeric", {{"LC_ALL", "en_US.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, 1234.5, "1,234.5"},
        EnvironmentCase{
            "messagesDecideNothing", {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "en_IN.UTF-8"}}, 999999.4, "9,99,999.4"},
        EnvironmentCase{"langAlone", {{"LANG", "es_ES.UTF-8"}}, 12345.678, "12.345,678"},
        EnvironmentCase{"noneSetIsC", {}, 1234.5, "1,234.5"},
        EnvironmentCase{"belowOneKeepsThePoint", {{"LC_NUMERIC", "de_DE.UTF-8"}}, 0.25, ".25"}),
    [](const testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.rowName); });

TEST_F(EnvironmentLocaleTest, CurrentLocaleIsTakenAtEachCall)
{
    // Two calls with different settings in one test show that the locale is read again at each
    // call, with nothing cached.
    pin({{"LC_NUMERIC", "de_DE.UTF-8"}});
    EXPECT_EQ(UnitConverter::formatResult(1234.5), "1.234,5");
    pin({{"LC_NUMERIC", "en_US.UTF-8"}});
    EXPECT_EQ(UnitConverter::formatResult(1234.5), "1,234.5");
}

// The desktop toolkit adopts the user's C locale (LC_NUMERIC included) at
// start-up; the exponent and small-value forms must not pick up its comma.
class CLocaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A nullptr argument only queries the current name. The name is copied into a string
        // because a later setlocale call may overwrite the buffer it points to.
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        // A skip in SetUp skips the test body, and TearDown still puts the saved locale back.
        if (!useCommaLocale())
            GTEST_SKIP() << "no C locale with a decimal comma could be loaded";
    }

    void TearDown() override { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

private:
    static bool tryNames()
    {
        // Common spellings of the same locale. The first one setlocale accepts stays active for
        // the test.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
                return true;
        }
        return false;
    }

    // Machines often carry no compiled locales besides C; one is then built
    // into this test's private data folder.
    static bool useCommaLocale()
    {
        if (tryNames())
            return true;
        const char* dataDir = std::getenv("TARVOLEN_DATA_DIR");
        // Without the data folder variable the test is skipped rather than writing anywhere else.
        if (dataDir == nullptr)
            return false;
        const std::filesystem::path folder = std::filesystem::path(dataDir) / "locales";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return false;
        // LOCPATH points glibc at the folder for compiled locales, so a locale built there by an
        // earlier run is found before localedef is run again.
        setenv("LOCPATH", folder.c_str(), 1);
        if (tryNames())
            return true;
        // Compiles de_DE in UTF-8 into the folder with its output discarded. Success needs both a
        // zero exit status and a setlocale call that then succeeds.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 && tryNames();
    }

    std::string m_previous;
};

TEST_F(CLocaleTest, PrintfFormsKeepThePoint)
{
    // Confirms that a comma locale is really active, so a pass means the exponent and below-one
    // forms ignore the C locale. The grouped form still follows the ICU locale passed in.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(UnitConverter::formatResult(1000000, icu::Locale("en", "US")), "1.0000e+06");
    EXPECT_EQ(UnitConverter::formatResult(0.5, icu::Locale("en", "US")), ".5");
    EXPECT_EQ(UnitConverter::formatResult(-0.5, icu::Locale("en", "US")), "-0.5");
    EXPECT_EQ(UnitConverter::formatResult(1234.5, icu::Locale("en", "US")), "1,234.5");
}

TEST(UnitResultNonFiniteTest, GivesPrintfTextsWithoutFailing)
{
    const icu::Locale enUS("en", "US");
    // Infinity and NaN bypass every band and give lower-case printf texts. The expected NaN text
    // has no sign.
    EXPECT_EQ(UnitConverter::formatResult(std::numeric_limits<double>::infinity(), enUS), "inf");
    EXPECT_EQ(UnitConverter::formatResult(-std::numeric_limits<double>::infinity(), enUS), "-inf");
    EXPECT_EQ(UnitConverter::formatResult(std::numeric_limits<double>::quiet_NaN(), enUS), "nan");
}

} // namespace
