#pragma once

#include <optional>
#include <string>

namespace platform {

class MailComposeViewController;

// How a compose sheet ended.
enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// Told when the user has finished with a compose sheet; it is the delegate's
// task to dismiss the sheet.
class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController& controller,
                                                          MailComposeResult result,
                                                          const std::optional<std::string>& error) = 0;
};

} // namespace platform
