/*
 * Builds the settings screen's texts and decisions as plain values, apart from any widget: the
 * fixed confirmation sheet and messages, the feedback route chosen from whether mail can be sent,
 * and the feedback mail. Only the unavailable-mail message and the feedback mail read the address
 * stored at construction; the other methods are static and depend on their arguments alone.
 */
#include "app/SettingsModel.h"

#include <utility>

SettingsModel::SettingsModel(std::string feedbackAddress) : m_feedbackAddress(std::move(feedbackAddress)) {}

SettingsModel::ConfirmationSheet SettingsModel::clearHistoryConfirmation()
{
    return {"Clear Search History",
            "Are you sure you want to clear all search history and related data? \n This process can't be undone.",
            "Cancel", "Delete"};
}

std::optional<SettingsModel::Message> SettingsModel::messageAfterClearing(bool deleted)
{
    if (!deleted)
        return std::nullopt;
    return Message{"Message", "All the search history has been deleted.", "Ok"};
}

SettingsModel::FeedbackRoute SettingsModel::feedbackRoute(bool canSendMail)
{
    return canSendMail ? FeedbackRoute::ComposeMail : FeedbackRoute::ExplainNoMail;
}

SettingsModel::Message SettingsModel::mailUnavailableMessage() const
{
    return {"Message",
            "You dont have setup the device for sending email using default email services. \nPlease send any "
            "feedback or suggestions on this email - \n\n " +
                m_feedbackAddress,
            "Ok"};
}

platform::MailMessage SettingsModel::feedbackMail() const
{
    return {{m_feedbackAddress}, kFeedbackSubject, {}};
}
