#pragma once

#include <string>
#include <vector>

namespace platform {

// One mail as the compose sheet holds it: who it goes to, its subject and its text.
struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;

    // The mail as a mailto: link (RFC 6068), which the desktop's mail
    // application opens as a new message. Every byte outside the unreserved set
    // is percent-encoded, so a subject or text holding "&", "?", "+" or "#"
    // cannot end a field early or add one; line breaks are sent as CR LF.
    std::string mailtoURL() const;
};

} // namespace platform
