/*
 * Tests CardValidation::validateCardNumber, which turns an optional field text into a verdict made
 * of a message, an error flag and a colour name. The Verdicts suite passes in the two callbacks of
 * a ScriptedChecker, so each row fixes the checksum answer and the brand. It then checks the
 * verdict and which space-stripped number, if any, each callback received. BrandNames runs every
 * brand through the same scripted path to pin the brand text in the valid message. DeviceChecker
 * calls the one-argument overload, so real card numbers exercise the built-in checksum and brand
 * detection.
 */
#include "cards/CardValidation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Brand = platform::CardChecker::Brand;

// A checker that answers as told and records what it was asked.
class ScriptedChecker {
public:
    ScriptedChecker(bool valid, std::optional<Brand> brand) : m_valid(valid), m_brand(brand) {}

    // Builds a CardValidation::Checker whose first lambda answers validity and whose second
    // answers brand. Both capture this, so the ScriptedChecker must outlive every call made
    // through the returned checker.
    CardValidation::Checker checker()
    {
        return {[this](std::string_view number) {
                    // The view is copied into a std::string, so the recorded text stays readable
                    // after the caller's buffer is gone.
                    validityAsked.emplace_back(number);
                    return m_valid;
                },
                [this](std::string_view number) {
                    brandAsked.emplace_back(number);
                    return m_brand;
                }};
    }

    // These hold every number passed to each callback, in call order. The tests compare them with
    // a one-element vector, which proves a callback was asked exactly once.
    std::vector<std::string> validityAsked;
    std::vector<std::string> brandAsked;

private:
    bool m_valid;
    std::optional<Brand> m_brand;
};

// One Verdicts case: the field text (absent or present), the scripted checksum answer and brand,
// the expected verdict, and the number the checker should see after plain spaces are removed.
struct VerdictRow {
    const char* name;
    std::optional<std::string> field;
    bool valid;
    std::optional<Brand> brand;
    std::string message;
    bool isError;
    std::string colorName;
    std::optional<std::string> numberChecked; // nothing when the checker is not asked
};

class Verdicts : public testing::TestWithParam<VerdictRow> {};

TEST_P(Verdicts, MessageColourAndQuestionsAsked)
{
    const VerdictRow& row = GetParam();
    ScriptedChecker scripted(row.valid, row.brand);
    // Turns the owned optional string into the optional view the function takes. The view points
    // into row.field, which lives for the whole test.
    const std::optional<std::string_view> field =
        row.field ? std::optional<std::string_view>(*row.field) : std::nullopt;

    const auto verdict = CardValidation::validateCardNumber(field, scripted.checker());

    EXPECT_EQ(verdict.message, row.message);
    EXPECT_EQ(verdict.isError, row.isError);
    EXPECT_EQ(verdict.colorName, row.colorName);
    // When numberChecked is set, validity must have been asked once with exactly that text.
    // Otherwise it is never asked, as for an absent or empty field.
    if (row.numberChecked) {
        EXPECT_EQ(scripted.validityAsked, std::vector<std::string>{*row.numberChecked});
    } else {
        EXPECT_TRUE(scripted.validityAsked.empty());
    }
    // The brand is asked once, of the same number, and only after the checksum passed.
    if (row.numberChecked && row.valid) {
        EXPECT_EQ(scripted.brandAsked, std::vector<std::string>{*row.numberChecked});
    } else {
        EXPECT_TRUE(scripted.brandAsked.empty());
    }
}

const std::string red = "redColor";
const std::string green = "greenColor";
// Prefix of every branded valid message. The brand's display name is appended to it, so the
// expected text is issuedBy plus the name.
const std::string issuedBy = "The entered card is valid. It's issued by ";

// The lambda at the end turns each row's name into its test name. ValidNoBrand shows that a
// passing checksum with no brand gives the unbranded valid message. DotReachesChecker and
// OnlyPlainSpacesRemoved show that only plain spaces are stripped, so any other byte reaches the
// checker unchanged and the scripted answer decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, Verdicts,
    testing::Values(
        VerdictRow{"NoText", std::nullopt, true, Brand::visa, "Please enter card details.", true, red, std::nullopt},
        VerdictRow{"EmptyText", "", true, Brand::visa, "Please enter card details.", true, red, std::nullopt},
        // Emptiness is judged before the spaces go: spaces alone reach the checker as nothing.
        VerdictRow{"OnlySpaces", "   ", false, std::nullopt, "Entered card details are invalid.", true, red, ""},
        VerdictRow{"Invalid", "4242 4242 4242 4241", false, Brand::visa, "Entered card details are invalid.", true, red,
                   "4242424242424241"},
        VerdictRow{"ValidVisa", "4242 4242 4242 4242", true, Brand::visa, issuedBy + "Visa", false, green,
                   "4242424242424242"},
        VerdictRow{"ValidNoBrand", "1234 5678 1234 5670", true, std::nullopt, "The entered card is valid.", false,
                   green, "1234567812345670"},
        VerdictRow{"DotReachesChecker", "4242 4242 4242 424.", false, std::nullopt, "Entered card details are invalid.",
                   true, red, "424242424242424."},
        VerdictRow{"OnlyPlainSpacesRemoved",
                   "4242\xC2\xA0"
                   "4242",
                   false, std::nullopt, "Entered card details are invalid.", true, red,
                   "4242\xC2\xA0"
                   "4242"}),
    [](const auto& info) { return std::string(info.param.name); });

// Validity is scripted true and only the brand varies. The four-digit number shows that the
// message follows the checker's answers, not the length of the number.
TEST(BrandNames, EachBrandIsNamedInTheValidMessage)
{
    const std::vector<std::pair<Brand, std::string>> names{
        {Brand::americanExpress, "American Express"},
        {Brand::visa, "Visa"},
        {Brand::mastercard, "Mastercard"},
        {Brand::discover, "Discover"},
        {Brand::dinersClub, "Diner's Club"},
        {Brand::jcb, "JCB"},
        {Brand::maestro, "Maestro"},
        {Brand::rupay, "Rupay"},
        {Brand::mir, "Mir"},
    };
    for (const auto& [brand, name] : names) {
        // One loop covers all nine brands, so each failure is labelled with the brand name it
        // expected.
        SCOPED_TRACE(name);
        ScriptedChecker scripted(true, brand);
        const auto verdict = CardValidation::validateCardNumber("4242", scripted.checker());
        EXPECT_EQ(verdict.message, issuedBy + name);
        EXPECT_EQ(verdict.colorName, green);
    }
}

// The device's own checker behind the field texts the keypad produces.
struct FieldRow {
    const char* name;
    std::string field;
    std::string message;
    std::string colorName;
};

class DeviceChecker : public testing::TestWithParam<FieldRow> {};

// No checker is passed, so the verdict comes from the built-in detection rather than a script, and
// no callbacks are recorded.
TEST_P(DeviceChecker, GivesVerdict)
{
    const FieldRow& row = GetParam();
    const auto verdict = CardValidation::validateCardNumber(std::optional<std::string_view>(row.field));
    EXPECT_EQ(verdict.message, row.message);
    EXPECT_EQ(verdict.colorName, row.colorName);
    // Pressing the key again on the same text says the same.
    const auto again = CardValidation::validateCardNumber(std::optional<std::string_view>(row.field));
    EXPECT_EQ(again.message, verdict.message);
}

// The rows cover each named brand with a passing number and a nineteen-digit number. One passing
// number gets the unbranded valid message because its brand has no name. Four texts fail: a broken
// checksum, too few digits, a trailing dot, and trailing non-digit bytes. An empty field gives the
// prompt to enter details instead of the invalid message.
INSTANTIATE_TEST_SUITE_P(
    Fields, DeviceChecker,
    testing::Values(FieldRow{"Amex", "3782 8224 6310 005", issuedBy + "American Express", green},
                    FieldRow{"Visa", "4242 4242 4242 4242", issuedBy + "Visa", green},
                    FieldRow{"Mastercard", "5555 5555 5555 4444", issuedBy + "Mastercard", green},
                    FieldRow{"Discover", "6011 1111 1111 1117", issuedBy + "Discover", green},
                    FieldRow{"Diners", "3622 7206 2716 67", issuedBy + "Diner's Club", green},
                    FieldRow{"Jcb", "3566 0020 2036 0505", issuedBy + "JCB", green},
                    FieldRow{"Maestro", "6759 6498 2643 8453", issuedBy + "Maestro", green},
                    FieldRow{"Rupay", "6073 8497 0000 4947", issuedBy + "Rupay", green},
                    FieldRow{"Mir", "2201 3820 0000 0013", issuedBy + "Mir", green},
                    FieldRow{"NineteenDigitVisa", "4000 0000 0000 0000 006", issuedBy + "Visa", green},
                    FieldRow{"UnionPayHasNoName", "6200 0000 0000 0005", "The entered card is valid.", green},
                    FieldRow{"ChecksumBroken", "4242 4242 4242 4241", "Entered card details are invalid.", red},
                    FieldRow{"TooShort", "4242 4242 42", "Entered card details are invalid.", red},
                    FieldRow{"WithDot", "4242 4242 4242 424.", "Entered card details are invalid.", red},
                    FieldRow{"WithFlag", "4242 4242 4242 424\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
                             "Entered card details are invalid.", red},
                    FieldRow{"Empty", "", "Please enter card details.", red}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
