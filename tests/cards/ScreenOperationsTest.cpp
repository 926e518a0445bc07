/*
 * Exercises the static helpers of ScreenOperations inside the card screens fixture, where home is
 * the top of the navigation controller nav in a window. Opening details or settings needs the
 * caller on a navigation stack. hideProgress takes a screen or a QPointer to one, and must
 * tolerate a missing overlay or a deleted screen. showAlert must build a one-button alert in the
 * home text colour that goes away when tapped.
 */
#include "cards/ScreenOperations.h"
#include "app/SettingsVC.h"
#include "app/SharedColors.h"
#include "cards/DetailViewController.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/overlays/ProgressHUD.h"
#include "tests/cards/CardScreensFixture.h"

#include <QPointer>

namespace {

using platform::ProgressHUD;

class ScreenOperationsTest : public cardstest::CardScreensFixture {};

TEST_F(ScreenOperationsTest, ACallerOutsideANavigationStackOpensNothing)
{
    // Presented from home rather than pushed, so this screen is on no navigation stack.
    auto* bare = new platform::ViewController;
    home->presentViewController(bare, false);
    processEvents();
    ScreenOperations::showCardDetails(storeLookup("4111 11"), *bare);
    ScreenOperations::showSettings(*bare);
    processEvents();
    EXPECT_TRUE(window->findChildren<DetailViewController*>().isEmpty());
    EXPECT_TRUE(window->findChildren<SettingsVC*>().isEmpty());
    // home is still on top, so nothing was pushed in place of the bare screen.
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(ScreenOperationsTest, SettingsArePushedOnTheCallersStack)
{
    ScreenOperations::showSettings(*home);
    settle(nav);
    EXPECT_NE(qobject_cast<SettingsVC*>(nav->topViewController()), nullptr);
}

TEST_F(ScreenOperationsTest, HideProgressHidesTheOverlayOverTheScreenOnly)
{
    ProgressHUD::showHUDAddedTo(home->view(), false)->setLabelText("Loading...");
    ScreenOperations::hideProgress(*home);
    EXPECT_EQ(ProgressHUD::HUDForView(home->view()), nullptr);
    // Nothing shown: nothing happens.
    ScreenOperations::hideProgress(*home);
    EXPECT_EQ(ProgressHUD::HUDForView(home->view()), nullptr);

    ProgressHUD::showHUDAddedTo(home->view(), false);
    // A QPointer to a live screen hides its overlay just as the reference form does.
    ScreenOperations::hideProgress(QPointer<platform::ViewController>(home));
    EXPECT_EQ(ProgressHUD::HUDForView(home->view()), nullptr) << "the weak form of a live screen hides too";
}

TEST_F(ScreenOperationsTest, TheWeakFormOfAScreenThatHasGoneDoesNothing)
{
    auto* gone = new platform::ViewController;
    QPointer<platform::ViewController> weak = gone;
    ProgressHUD::showHUDAddedTo(gone->view(), false);
    delete gone;
    ASSERT_TRUE(weak.isNull());
    // The pointer is null here, so the call must return without reaching the deleted screen or its
    // view.
    ScreenOperations::hideProgress(weak);
    SUCCEED();
}

TEST_F(ScreenOperationsTest, TheAlertHasOneButtonTintedInTheHomeColour)
{
    ScreenOperations::showAlert(*home, "Error", "Something went wrong", "Okay");
    platform::AlertController* alert = nullptr;
    // The alert appears asynchronously, so the test polls for it for up to kPatience.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (alert = platform::AlertController::current(window.get())); },
                                cardstest::kPatience));
    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), "Something went wrong");
    EXPECT_EQ(alert->preferredStyle(), platform::AlertController::Style::Alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions().front().title, "Okay");
    EXPECT_EQ(alert->actions().front().style, platform::AlertAction::Style::Default);
    EXPECT_EQ(alert->tintColor(), SharedColors::textColorHome().value());
    settleForScreenshot();
    screenshot(window.get(), "alert");
    // A QPointer becomes null once the alert object is destroyed; that is how the wait below sees
    // the tap dismiss it.
    QPointer<platform::AlertController> watched = alert;
    ASSERT_TRUE(alert->tapAction("Okay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched; }, cardstest::kPatience));
}

} // namespace
