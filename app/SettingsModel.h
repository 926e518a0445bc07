#pragma once

#include "platform/core/MailMessage.h"

#include <optional>
#include <string>

// What the settings screen says and decides, apart from the widgets that show
// it: the confirmation before clearing the history, the messages, the route
// that the feedback takes and the feedback mail itself.
class SettingsModel {
public:
    // A two-choice sheet: a cancel choice that does nothing, then a destructive one.
    struct ConfirmationSheet {
        std::string title;
        std::string message;
        std::string cancelTitle;
        std::string destructiveTitle;
    };
    // A one-button message in the shared alert form.
    struct Message {
        std::string title;
        std::string message;
        std::string actionTitle;
    };
    enum class FeedbackRoute { ComposeMail, ExplainNoMail };

    static constexpr const char* kMailUnavailableLine = "Mail services are not available";
    static constexpr const char* kFeedbackSubject = "Feedback: Tarvolen";

    explicit SettingsModel(std::string feedbackAddress);

    const std::string& feedbackAddress() const { return m_feedbackAddress; }

    static ConfirmationSheet clearHistoryConfirmation();
    // After a confirmed clear: the message when every lookup was deleted;
    // nothing at all when the deletion failed (its console line says why).
    static std::optional<Message> messageAfterClearing(bool deleted);

    static FeedbackRoute feedbackRoute(bool canSendMail);
    // Where mail cannot be sent, the user is given the address instead.
    Message mailUnavailableMessage() const;
    // To the feedback address alone, with the fixed subject and no text.
    platform::MailMessage feedbackMail() const;

private:
    std::string m_feedbackAddress;
};
