/*
 * Checks the plain data the settings screen is built from: the confirmation sheet texts, the alert
 * after clearing, the choice of feedback route, the no-mail message, and the feedback mail with
 * its mailto form. The last two come from a model built with the feedback address.
 */
#include "app/SettingsModel.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsModel, ConfirmationSheetHasItsTitleTwoLineMessageAndChoicesInOrder)
{
    const auto sheet = SettingsModel::clearHistoryConfirmation();
    EXPECT_EQ(sheet.title, "Clear Search History");
    EXPECT_EQ(sheet.message,
              "Are you sure you want to clear all search history and related data? \n This process can't be undone.");
    // The first and last break share one index only when there is a single break; the full text
    // above already rules out none.
    EXPECT_EQ(sheet.message.find('\n'), sheet.message.rfind('\n')) << "exactly one line break";
    EXPECT_EQ(sheet.cancelTitle, "Cancel");
    EXPECT_EQ(sheet.destructiveTitle, "Delete");
}

TEST(SettingsModel, OnlyASuccessfulClearIsConfirmed)
{
    const auto cleared = SettingsModel::messageAfterClearing(true);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->title, "Message");
    EXPECT_EQ(cleared->message, "All the search history has been deleted.");
    EXPECT_EQ(cleared->actionTitle, "Ok");
    // A failed clear gives an empty optional rather than an error message.
    EXPECT_FALSE(SettingsModel::messageAfterClearing(false)) << "a failed deletion shows nothing";
}

TEST(SettingsModel, FeedbackComposesOnlyWhenMailCanBeSent)
{
    EXPECT_EQ(SettingsModel::feedbackRoute(true), SettingsModel::FeedbackRoute::ComposeMail);
    EXPECT_EQ(SettingsModel::feedbackRoute(false), SettingsModel::FeedbackRoute::ExplainNoMail);
    EXPECT_STREQ(SettingsModel::kMailUnavailableLine, "Mail services are not available");
}

TEST(SettingsModel, NoMailMessageEndsWithTheAddressAfterAnEmptyLineAndASpace)
{
    const SettingsModel model("help@example.org");
    const auto message = model.mailUnavailableMessage();
    EXPECT_EQ(message.title, "Message");
    EXPECT_EQ(message.actionTitle, "Ok");
    // The address comes after a blank line and one leading space.
    EXPECT_EQ(message.message, "You dont have setup the device for sending email using default email services. "
                               "\nPlease send any feedback or suggestions on this email - \n\n help@example.org");
}

TEST(SettingsModel, FeedbackMailGoesToTheAddressAloneWithTheFixedSubjectAndNoText)
{
    const SettingsModel model("help@example.org");
    const auto mail = model.feedbackMail();
    EXPECT_EQ(mail.toRecipients, std::vector<std::string>{"help@example.org"});
    EXPECT_EQ(mail.subject, "Feedback: Tarvolen");
    EXPECT_TRUE(mail.body.empty());
    // In the URL the colon becomes %3A and the space %20, and an empty body adds no body
    // parameter.
    EXPECT_EQ(mail.mailtoURL(), "mailto:help@example.org?subject=Feedback%3A%20Tarvolen");
}

} // namespace
