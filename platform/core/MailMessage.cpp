/*
 * Builds a mailto: link from a MailMessage. Recipients are percent-encoded with '@' kept and
 * joined by commas. The subject and the body then follow as query fields, and the body's line
 * breaks are turned into CR LF before encoding.
 */
#include "platform/core/MailMessage.h"

#include <cstddef>

namespace platform {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void appendEncoded(std::string& out, const std::string& text, bool keepAt)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        // '@' stays readable only in addresses; in the subject and body it is encoded as %40.
        if (isUnreserved(c) || (keepAt && c == '@')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

// Any line break (LF, CR or CR LF) becomes CR LF, as mail wants it.
std::string withMailLineBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // For example, "a\r\nb\rc\nd" gives "a\r\nb\r\nc\r\nd"; skipping the LF after a CR
            // keeps CR LF from becoming two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string MailMessage::mailtoURL() const
{
    std::string url = "mailto:";
    for (std::size_t i = 0; i < toRecipients.size(); ++i) {
        if (i > 0)
            url += ',';
        appendEncoded(url, toRecipients[i], true);
    }
    // The first field present takes '?' and a later one '&'. With neither, the link ends after the
    // recipients, and an empty recipient list gives just "mailto:".
    char separator = '?';
    if (!subject.empty()) {
        url += separator;
        url += "subject=";
        appendEncoded(url, subject, false);
        separator = '&';
    }
    if (!body.empty()) {
        url += separator;
        url += "body=";
        appendEncoded(url, withMailLineBreaks(body), false);
    }
    return url;
}

} // namespace platform
