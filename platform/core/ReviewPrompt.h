#pragma once

namespace platform {

// Asks for an app-store review. Whether a prompt is shown is the platform's
// decision; here it never interrupts the user.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void requestReview() = 0;
};

} // namespace platform
