#include "cards/CardMask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct MaskCase {
    std::string name;
    std::string number;
    std::size_t digits;
    std::optional<std::string> mask;
};

class CardMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(CardMaskTest, CompletesSixToEightDigitsAndNothingElse)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(CardMask::digitCount(c.number), c.digits);
    EXPECT_EQ(CardMask::maskFor(c.number), c.mask);
    // The label is always written, so a reused row never keeps an old mask.
    EXPECT_EQ(CardMask::labelTextFor(c.number), c.mask.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CardMaskTest,
    ::testing::Values(
        MaskCase{"sixAsTyped", "1234 56", 6, "XX XXXX XXXX"}, MaskCase{"sevenAsTyped", "1234 567", 7, "X XXXX XXXX"},
        MaskCase{"eightAsTyped", "1234 5678", 8, "XXXX XXXX"},
        MaskCase{"sixWithoutSpaces", "123456", 6, "XX XXXX XXXX"},
        MaskCase{"spacesAnywhere", " 1 2 3 4 5 6 ", 6, "XX XXXX XXXX"},
        MaskCase{"nine", "1234 5678 9", 9, std::nullopt}, MaskCase{"thirteen", "1234 5678 9012 3", 13, std::nullopt},
        MaskCase{"five", "1234 5", 5, std::nullopt}, MaskCase{"empty", "", 0, std::nullopt},
        // Only spaces go: a tab is a character of its own.
        MaskCase{"tabCounts", "1234\t56", 7, "X XXXX XXXX"},
        // Characters, not bytes: six Arabic-Indic digits are six.
        MaskCase{"multiByteDigits", "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4 \xD9\xA5\xD9\xA6", 6, "XX XXXX XXXX"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

} // namespace
