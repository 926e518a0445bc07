/*
 * Finds the help page in the bundle, reads it whole and accepts it only as well-formed UTF-8,
 * recording which of the three outcomes happened.
 */
#include "app/HelpPage.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <fstream>
#include <iterator>
#include <system_error>

HelpPage HelpPage::load(const platform::Bundle& bundle)
{
    HelpPage page;
    const auto path = bundle.pathForResource(kResourceName, kResourceType);
    if (!path) {
        platform::Console::log(kMissingLine);
        return page;
    }
    // Set before reading so the path is kept even when the page turns out Unreadable.
    page.m_path = *path;
    std::error_code ec;
    std::ifstream in;
    // The error_code form does not throw; a missing or non-regular path leaves the stream
    // unopened, and the next check then treats the page as unreadable.
    if (std::filesystem::is_regular_file(*path, ec))
        in.open(*path, std::ios::binary);
    std::string bytes;
    bool read = false;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        read = !in.bad();
    }
    if (!read || !isValidUtf8(bytes)) {
        platform::Console::log(kUnreadableLine);
        page.m_outcome = Outcome::Unreadable;
        return page;
    }
    page.m_html = std::move(bytes);
    page.m_outcome = Outcome::Loaded;
    return page;
}

bool HelpPage::isValidUtf8(std::string_view bytes)
{
    // Well-formed UTF-8 as Unicode defines it: no overlong forms, no
    // surrogates, nothing above U+10FFFF, no truncated sequence.
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // The allowed range of the second byte, narrowed for a few lead bytes; any later
        // continuation byte always takes 0x80-0xBF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong U+0000 and fails on low 0xA0; ED A0 80 is the
            // surrogate U+D800 and fails on high 0x9F.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            // Lone continuation bytes, C0 and C1 (always overlong), and F5 and above all land
            // here.
            return false;
        }
        // Checked before any continuation byte is read, so a sequence cut off at the end never
        // indexes past n.
        if (n - i < length)
            return false;
        if (byte(i + 1) < low || byte(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
                return false;
        i += length;
    }
    return true;
}
