/*
 * Implements the designable text field's plain rules: cutting text to a limit counted in grapheme
 * clusters, and sizing the left and right side views from the padding, whether an image shows, and
 * the border style.
 */
#include "ui/TextFieldRules.h"

#include "platform/core/GraphemeClusters.h"

#include <algorithm>
#include <vector>

std::string TextFieldRules::truncatedText(int maxLength, std::string_view text)
{
    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    if (GraphemeClusters::count(text) <= limit)
        return std::string(text);
    // Reached only when the text has more than `limit` clusters, so `bounds` has an entry at
    // `limit`; cutting at a cluster boundary never splits an accented letter or a composed emoji.
    const std::vector<std::size_t> bounds = GraphemeClusters::boundaries(text);
    return std::string(text.substr(0, bounds[limit]));
}

double TextFieldRules::extraWidth(TextBorderStyle style)
{
    return style == TextBorderStyle::none || style == TextBorderStyle::line ? 5 : 0;
}

TextFieldSideView TextFieldRules::leftView(bool hasImage, double padding, TextBorderStyle style)
{
    TextFieldSideView view;
    if (!hasImage) {
        view.width = padding;
        return view;
    }
    view.hasImage = true;
    view.imageX = padding;
    // Example: padding 8 with a line border gives 20 + 8 + 5 = 33 points; with a rounded rect, 28.
    view.width = 20 + padding + extraWidth(style);
    return view;
}

TextFieldSideView TextFieldRules::rightView(bool hasImage, bool visible, double padding, TextBorderStyle style)
{
    TextFieldSideView view;
    if (!hasImage || !visible) {
        view.width = padding;
        return view;
    }
    view.hasImage = true;
    view.imageX = 0;
    view.aspectFit = true;
    view.width = 20 + padding + extraWidth(style);
    return view;
}
