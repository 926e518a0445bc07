/*
 * Tests the text field's length limit and the side views beside its text. truncatedText keeps at
 * most maxLength characters as a user sees them: a character made of several code points, or
 * "\r\n", counts as one, and bytes that are not UTF-8 count one each. A negative limit acts as
 * zero. The side-view cases check a side view's width, height and image placement for each border
 * style, on the left and on the right.
 */
#include "ui/TextFieldRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ---- the length limit ---------------------------------------------------------------

struct CutCase {
    const char* name;
    int maxLength;
    std::string text;
    std::string expected;
};

class TruncatedText : public ::testing::TestWithParam<CutCase> {};

TEST_P(TruncatedText, KeepsTheFirstCharactersAUserSees)
{
    // Each case gives the limit, the input and the exact bytes expected back.
    EXPECT_EQ(TextFieldRules::truncatedText(GetParam().maxLength, GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedText,
    ::testing::Values(
        CutCase{"within", 6, "1234", "1234"}, CutCase{"exactly", 4, "1234", "1234"},
        CutCase{"longer", 6, "12345678", "123456"}, CutCase{"zero", 0, "12", ""},
        CutCase{"negativeCutsAsZero", -3, "12", ""}, CutCase{"empty", 5, "", ""},
        // a thumb with a skin tone: two code points, one character
        CutCase{"emojiWithModifier", 3, "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDxy", "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
        // a family joined by zero-width joiners
        CutCase{"joinedEmoji", 1, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7z",
                "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
        // e and a combining acute accent
        CutCase{"combiningMark", 2,
                "e\xCC\x81"
                "e\xCC\x81"
                "e",
                "e\xCC\x81"
                "e\xCC\x81"},
        CutCase{"flag", 1,
                "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                "1",
                "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},
        CutCase{"crlfIsOne", 2, "a\r\nb", "a\r\n"},
        // bytes that are no UTF-8 count one each and are kept, never split
        CutCase{"invalidBytes", 2, "\xFF\xFEzz", "\xFF\xFE"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- side views ---------------------------------------------------------------------

struct SideCase {
    const char* name;
    bool left;
    bool hasImage;
    double padding;
    // The border style, which changes the width expected.
    TextBorderStyle style;
    double width;
    // Whether the view is expected to show the image; imageX is checked only then.
    bool showsImage;
    double imageX;
};

class SideViews : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideViews, WidthPerBorderStyle)
{
    const SideCase& c = GetParam();
    // The right view's second argument is passed as true here; the test after these cases passes
    // false.
    const TextFieldSideView view = c.left ? TextFieldRules::leftView(c.hasImage, c.padding, c.style)
                                          : TextFieldRules::rightView(c.hasImage, true, c.padding, c.style);
    EXPECT_DOUBLE_EQ(view.width, c.width);
    // The height is 20 in every case, whatever the style or padding.
    EXPECT_DOUBLE_EQ(view.height, 20);
    EXPECT_EQ(view.hasImage, c.showsImage);
    if (c.showsImage) {
        EXPECT_DOUBLE_EQ(view.imageX, c.imageX);
        EXPECT_DOUBLE_EQ(view.imageSize, 20);
        EXPECT_EQ(view.aspectFit, !c.left) << "only the right image is fitted by aspect";
    }
}

// The expected widths work out as padding + 20 + 5 for none and line (10 gives 35, 4 gives 29) and
// padding + 20 for bezel and roundedRect (30 and 24). The left image sits at the padding; the
// right image sits at 0.
INSTANTIATE_TEST_SUITE_P(
    Styles, SideViews,
    ::testing::Values(SideCase{"leftNone", true, true, 10, TextBorderStyle::none, 35, true, 10},
                      SideCase{"leftLine", true, true, 10, TextBorderStyle::line, 35, true, 10},
                      SideCase{"leftBezel", true, true, 10, TextBorderStyle::bezel, 30, true, 10},
                      SideCase{"leftRoundedRect", true, true, 10, TextBorderStyle::roundedRect, 30, true, 10},
                      SideCase{"leftPaddingOnly", true, false, 12, TextBorderStyle::none, 12, false, 0},
                      SideCase{"rightLine", false, true, 4, TextBorderStyle::line, 29, true, 0},
                      SideCase{"rightNone", false, true, 4, TextBorderStyle::none, 29, true, 0},
                      SideCase{"rightBezel", false, true, 4, TextBorderStyle::bezel, 24, true, 0},
                      SideCase{"rightRoundedRect", false, true, 4, TextBorderStyle::roundedRect, 24, true, 0},
                      SideCase{"rightNothing", false, false, 0, TextBorderStyle::line, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SideViews, AHiddenRightViewShowsOnlyItsPadding)
{
    // With the second argument false, the image is dropped and only the padding of 4 is left.
    const TextFieldSideView view = TextFieldRules::rightView(true, false, 4, TextBorderStyle::none);
    EXPECT_FALSE(view.hasImage);
    EXPECT_DOUBLE_EQ(view.width, 4);
}

} // namespace
