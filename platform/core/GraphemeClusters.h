#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// User-perceived characters of a UTF-8 text, as ICU's character break rules
// find them. The entry fields count and group what the user sees, so a flag,
// an accented letter or a CR LF pair each count as one.
class GraphemeClusters {
public:
    // Byte offsets of the cluster boundaries: 0 first, text.size() last
    // (just {0} for an empty text). Bytes that are not valid UTF-8 each
    // stand as a character of their own.
    static std::vector<std::size_t> boundaries(std::string_view text);
    static std::size_t count(std::string_view text);
};
