#pragma once

#include <string>
#include <string_view>

// How a text field draws its edge; the width of a side view depends on it.
enum class TextBorderStyle { none = 0, line = 1, bezel = 2, roundedRect = 3 };

// A side view of a designable text field: a container of `width` × `height`
// points that holds, when there is one, an image of 20 × 20 points at
// (`imageX`, 0).
struct TextFieldSideView {
    double width = 0;
    double height = 20;
    bool hasImage = false;
    double imageX = 0;
    double imageSize = 20;
    // The right image is fitted into its square by aspect; the left one fills it.
    bool aspectFit = false;
};

// The plain rules of the designable text field: the length limit and the
// geometry of its side views. Lengths count user-perceived characters
// (grapheme clusters), so an accented letter or a composed emoji is one.
class TextFieldRules {
public:
    // What reading a field's limit gives when none was written.
    static constexpr int defaultMaxLength = 150;

    // The first `maxLength` characters of `text` (UTF-8), or the text itself
    // when it has no more. A negative limit cuts as 0 does.
    static std::string truncatedText(int maxLength, std::string_view text);

    // The left view: the padding comes before the image; a field drawn
    // without a frame or with a line gets 5 points more beside the image.
    static TextFieldSideView leftView(bool hasImage, double padding, TextBorderStyle style);
    // The right view: the image at the left edge, the padding after it; an
    // image shows only while the right view is visible.
    static TextFieldSideView rightView(bool hasImage, bool visible, double padding, TextBorderStyle style);

private:
    static double extraWidth(TextBorderStyle style);
};
