/*
 * Checks CardChecker::isValid and CardChecker::brand against tables of card numbers. Each
 * NumberRow carries a number, the expected validity and the expected brand, with std::nullopt
 * meaning none of the nine brands. The single parameterized test checks both results, then for
 * each valid row changes the last digit and expects the checksum to fail while the brand stays the
 * same. Five suites feed it rows: published numbers, range edges, overlapping ranges, the wide
 * Maestro ranges and malformed text. rowName turns each row's name into its test name.
 */
#include "platform/core/CardChecker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::CardChecker;
using Brand = CardChecker::Brand;

// One table row; name becomes the gtest parameter name through rowName, so it must be non-empty,
// made of letters, digits or underscores, and unique within its suite.
struct NumberRow {
    const char* name;
    std::string number;
    // Expected isValid result, which covers length and characters as well as the check digit:
    // eleven and twenty digits are false even when the digits themselves are plain.
    bool valid;
    // Expected brand, given even for invalid rows: AmexBroken still expects
    // Brand::americanExpress, so brand does not depend on the check digit.
    // MaestroElevenDigitsTooShort expects std::nullopt, so length does affect it, and every
    // Malformed row expects std::nullopt, including WithSpace, whose leading digits alone would
    // match a brand.
    std::optional<Brand> brand;
};

// Holds no state; the fixture exists only so TEST_P can call GetParam for the current row.
class CardNumbers : public testing::TestWithParam<NumberRow> {};

// Runs once for every row of every suite instantiated below, under names such as
// Published/CardNumbers.ValidityAndBrand/Visa4242.
TEST_P(CardNumbers, ValidityAndBrand)
{
    const NumberRow& row = GetParam();
    // Streaming the number into the assertion puts it in the failure message, which helps when the
    // same number turns up in more than one row.
    EXPECT_EQ(CardChecker::isValid(row.number), row.valid) << row.number;
    EXPECT_EQ(CardChecker::brand(row.number), row.brand) << row.number;
    // Invalid rows stop here for two reasons. Changing the last digit of an invalid number can
    // make it valid: VisaBroken 4242424242424241 plus one is Visa4242. The Empty row would also
    // make broken.back() undefined on an empty string. Every row that gets past this check is all
    // ASCII digits.
    if (!row.valid)
        return;
    // One wrong check digit breaks the checksum but not the brand.
    std::string broken = row.number;
    // A digit goes up by one, and '9' wraps to '0' so the character stays a digit. Either way only
    // the check digit changes, so a number that passed must now fail. For example,
    // 4242424242424242 becomes 4242424242424243 and 3530111333300000 becomes 3530111333300001.
    // AllZerosPassChecksum becomes 000000000001.
    broken.back() = broken.back() == '9' ? '0' : static_cast<char>(broken.back() + 1);
    EXPECT_FALSE(CardChecker::isValid(broken)) << broken;
    // The brand comes from the leading digits and the length, and neither changes when only the
    // final digit is altered.
    EXPECT_EQ(CardChecker::brand(broken), row.brand) << broken;
}

// Generic lambda over testing::TestParamInfo. It returns the row's name, which gtest appends as
// the last part of each test name.
auto rowName = [](const auto& info) { return std::string(info.param.name); };

// Test numbers that card networks and payment processors publish for testing.
INSTANTIATE_TEST_SUITE_P(Published, CardNumbers,
                         testing::Values(NumberRow{"Amex378282", "378282246310005", true, Brand::americanExpress},
                                         NumberRow{"Amex371449", "371449635398431", true, Brand::americanExpress},
                                         NumberRow{"Visa4242", "4242424242424242", true, Brand::visa},
                                         NumberRow{"Visa4111", "4111111111111111", true, Brand::visa},
                                         NumberRow{"VisaThirteenDigits", "4222222222222", true, Brand::visa},
                                         NumberRow{"Mastercard5555", "5555555555554444", true, Brand::mastercard},
                                         NumberRow{"Mastercard5105", "5105105105105100", true, Brand::mastercard},
                                         NumberRow{"MastercardTwoSeries", "2223003122003222", true, Brand::mastercard},
                                         NumberRow{"Discover6011", "6011111111111117", true, Brand::discover},
                                         NumberRow{"Discover6011Other", "6011000990139424", true, Brand::discover},
                                         NumberRow{"DinersSixteenDigits", "3056930009020004", true, Brand::dinersClub},
                                         NumberRow{"DinersFourteenDigits36", "36227206271667", true, Brand::dinersClub},
                                         NumberRow{"DinersFourteenDigits38", "38520000023237", true, Brand::dinersClub},
                                         NumberRow{"Jcb3566", "3566002020360505", true, Brand::jcb},
                                         NumberRow{"Jcb3530", "3530111333300000", true, Brand::jcb},
                                         NumberRow{"Maestro6759", "6759649826438453", true, Brand::maestro},
                                         NumberRow{"Maestro6304", "6304000000000000", true, Brand::maestro},
                                         NumberRow{"Maestro5000", "5000000000000611", true, Brand::maestro},
                                         NumberRow{"Rupay607384", "6073849700004947", true, Brand::rupay},
                                         NumberRow{"Mir2201", "2201382000000013", true, Brand::mir},
                                         // Real networks that are none of the nine.
                                         NumberRow{"UnionPay", "6200000000000005", true, std::nullopt},
                                         NumberRow{"Hipercard", "6062825624254001", true, std::nullopt},
                                         NumberRow{"Elo", "5066991111111118", true, std::nullopt},
                                         NumberRow{"Dankort", "5019717010103742", true, std::nullopt},
                                         // Published numbers with a broken checksum.
                                         NumberRow{"AmexBroken", "378282246310006", false, Brand::americanExpress},
                                         NumberRow{"VisaBroken", "4242424242424241", false, Brand::visa},
                                         NumberRow{"DinersBroken", "36227206271668", false, Brand::dinersClub}),
                         rowName);

// The edges of each brand's ranges and lengths (check digits computed).
INSTANTIATE_TEST_SUITE_P(
    RangeEdges, CardNumbers,
    testing::Values(NumberRow{"VisaNineteenDigits", "4000000000000000006", true, Brand::visa},
                    NumberRow{"VisaSeventeenDigitsNoBrand", "40000000000000006", true, std::nullopt},
                    NumberRow{"Mastercard2221", "2221000000000009", true, Brand::mastercard},
                    NumberRow{"Mastercard2720", "2720999999999996", true, Brand::mastercard},
                    NumberRow{"Below2221", "2220000000000000", true, std::nullopt},
                    NumberRow{"Above2720", "2721000000000004", true, std::nullopt},
                    NumberRow{"Discover644", "6445644564456445", true, Brand::discover},
                    NumberRow{"Discover65", "6500000000000002", true, Brand::discover},
                    NumberRow{"DiscoverUnionPayCoBrand", "6221260000000000", true, Brand::discover},
                    NumberRow{"DiscoverNineteenDigits", "6221260000000000001", true, Brand::discover},
                    NumberRow{"Diners3095", "30950000000000", true, Brand::dinersClub},
                    NumberRow{"Diners300", "30000000000004", true, Brand::dinersClub},
                    NumberRow{"JcbSeventeenDigits", "35280000000000007", true, Brand::jcb},
                    NumberRow{"Maestro5018", "5018000000000009", true, Brand::maestro},
                    NumberRow{"MaestroTwelveDigits", "501800000009", true, Brand::maestro},
                    NumberRow{"Maestro5020", "5020000000000005", true, Brand::maestro},
                    NumberRow{"Maestro5893", "5893000000000009", true, Brand::maestro},
                    NumberRow{"Maestro6763", "6763000000000004", true, Brand::maestro},
                    NumberRow{"Rupay508500", "5085000000000007", true, Brand::rupay},
                    NumberRow{"Rupay606985", "6069850000000003", true, Brand::rupay},
                    NumberRow{"Rupay607984", "6079840000000002", true, Brand::rupay},
                    NumberRow{"Rupay608001", "6080010000000009", true, Brand::rupay},
                    NumberRow{"Rupay81", "8100000000000002", true, Brand::rupay},
                    NumberRow{"Rupay82", "8200000000000001", true, Brand::rupay},
                    NumberRow{"BelowRupay606985", "6069840000000004", true, std::nullopt},
                    NumberRow{"Mir2200", "2200000000000004", true, Brand::mir},
                    NumberRow{"MirNineteenDigits", "2204000000000000006", true, Brand::mir},
                    NumberRow{"Above2204", "2205000000000009", true, std::nullopt},
                    NumberRow{"PrefixOneNoBrand", "1234567812345670", true, std::nullopt},
                    NumberRow{"Prefix9792NoBrand", "9792000000000003", true, std::nullopt}),
    rowName);

// Where two ranges claim a number, the longer prefix decides.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, CardNumbers,
    testing::Values(NumberRow{"Rupay652150OverDiscover65", "6521500000000006", true, Brand::rupay},
                    NumberRow{"Rupay653149OverDiscover65", "6531490000000008", true, Brand::rupay},
                    NumberRow{"Discover65BeforeRupayRange", "6521490000000000", true, Brand::discover},
                    NumberRow{"Discover65AfterRupayRange", "6531500000000004", true, Brand::discover},
                    // RuPay issues only sixteen digits, so a longer 6521 50.. number falls back to Discover.
                    NumberRow{"Discover65LongerThanRupay", "652150000000000006", true, Brand::discover},
                    NumberRow{"JcbNotDiners35", "3569990010095841", true, Brand::jcb}),
    rowName);

// Maestro's wide ranges: every longer prefix inside them decides, whether it
// is another of the nine or a network that is none of them.
INSTANTIATE_TEST_SUITE_P(
    MaestroRanges, CardNumbers,
    testing::Values(NumberRow{"Maestro500000", "5000000000000009", true, Brand::maestro},
                    NumberRow{"Maestro504174", "5041740000000001", true, Brand::maestro},
                    NumberRow{"Elo504175", "5041750000000000", true, std::nullopt},
                    NumberRow{"Maestro504176", "5041760000000009", true, Brand::maestro},
                    NumberRow{"Verve506099", "5060990000000008", true, std::nullopt},
                    NumberRow{"Verve506198", "5061980000000008", true, std::nullopt},
                    NumberRow{"Maestro506199", "5061990000000007", true, Brand::maestro},
                    NumberRow{"Maestro506698", "5066980000000003", true, Brand::maestro},
                    NumberRow{"Elo506778", "5067780000000006", true, std::nullopt},
                    NumberRow{"Maestro506779", "5067790000000005", true, Brand::maestro},
                    NumberRow{"Verve507865", "5078650000000008", true, std::nullopt},
                    NumberRow{"Verve507964", "5079640000000008", true, std::nullopt},
                    NumberRow{"Maestro508499", "5084990000000000", true, Brand::maestro},
                    NumberRow{"Rupay508999", "5089990000000005", true, Brand::rupay},
                    NumberRow{"Elo509000", "5090000000000000", true, std::nullopt},
                    NumberRow{"Dankort5019", "5019000000000008", true, std::nullopt},
                    NumberRow{"Maestro56", "5600000000000003", true, Brand::maestro},
                    NumberRow{"UzCard5614", "5614000000000007", true, std::nullopt},
                    NumberRow{"Maestro57TwelveDigits", "570000000002", true, Brand::maestro},
                    NumberRow{"Maestro58NineteenDigits", "5800000000000000008", true, Brand::maestro},
                    NumberRow{"Maestro59", "5900000000000000", true, Brand::maestro},
                    NumberRow{"Maestro63", "6300000000000004", true, Brand::maestro},
                    NumberRow{"Elo636297", "6362970000000003", true, std::nullopt},
                    NumberRow{"Elo636368", "6363680000000007", true, std::nullopt},
                    NumberRow{"Maestro636369", "6363690000000006", true, Brand::maestro},
                    NumberRow{"Hiper637095", "6370950000000005", true, std::nullopt},
                    NumberRow{"Hiper63737423", "6373742300000000", true, std::nullopt},
                    NumberRow{"Hiper637612", "6376120000000009", true, std::nullopt},
                    NumberRow{"Maestro637613", "6376130000000008", true, Brand::maestro},
                    NumberRow{"Maestro67ThirteenDigits", "6700000000009", true, Brand::maestro},
                    NumberRow{"Maestro493698InsideVisa", "4936980000000004", true, Brand::maestro},
                    NumberRow{"Visa4936", "4936000000000001", true, Brand::visa},
                    NumberRow{"Mastercard51NotMaestro", "5100000000000008", true, Brand::mastercard},
                    NumberRow{"Discover6011NotMaestro", "6011000000000004", true, Brand::discover},
                    NumberRow{"Prefix60None", "6000000000000007", true, std::nullopt},
                    NumberRow{"UnionPay62None", "6221000000000000", true, std::nullopt},
                    NumberRow{"Prefix64None", "6400000000000003", true, std::nullopt},
                    NumberRow{"Prefix66None", "6600000000000001", true, std::nullopt},
                    NumberRow{"Prefix68None", "6800000000000009", true, std::nullopt},
                    NumberRow{"Prefix69None", "6900000000000008", true, std::nullopt},
                    NumberRow{"MaestroElevenDigitsTooShort", "50180000007", false, std::nullopt}),
    rowName);

// Text that is not a plain run of ASCII digits. Multi-byte rows are invalid even though their
// names call them digits, and so is every row with a separator or letter. EmbeddedNul is built
// with an explicit length of 17, so the trailing NUL stays in the string. Built from a const
// char*, it would stop at the NUL and leave the sixteen valid digits of Visa4242.
// AllZerosPassChecksum is the only valid row here: twelve zeros pass the checksum but claim no
// brand, and the test then expects 000000000001 to fail.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CardNumbers,
    testing::Values(NumberRow{"Empty", "", false, std::nullopt},
                    NumberRow{"ElevenDigitsTooShort", "42424242428", false, std::nullopt},
                    NumberRow{"TwentyDigitsTooLong", "42424242424242424242", false, std::nullopt},
                    NumberRow{"AllZerosPassChecksum", "000000000000", true, std::nullopt},
                    NumberRow{"WithDot", "4242.42424242424", false, std::nullopt},
                    NumberRow{"WithSpace", "4242 4242 4242 4242", false, std::nullopt},
                    NumberRow{"WithLetter", "424242424242424a", false, std::nullopt},
                    NumberRow{"ArabicIndicDigits",
                              "\xD9\xA4\xD9\xA2\xD9\xA4\xD9\xA2\xD9\xA4\xD9\xA2\xD9\xA4"
                              "\xD9\xA2\xD9\xA4\xD9\xA2\xD9\xA4\xD9\xA2",
                              false, std::nullopt},
                    NumberRow{"FullwidthDigits", "\xEF\xBC\x94\xEF\xBC\x92\xEF\xBC\x94\xEF\xBC\x92", false,
                              std::nullopt},
                    NumberRow{"EmbeddedNul", std::string("4242424242424242\0", 17), false, std::nullopt}),
    rowName);

} // namespace
