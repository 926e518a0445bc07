/*
 * Drives the real settings screen through the storyboard, the navigation stack and alerts inside a
 * test window. The fixture installs the app delegate so lookups are stored in the test's data
 * folder, shows the card screen as root, and opens settings by pressing its key. A shared
 * RecordingUrlHandlers stands in for the link handlers, so mail hand-offs are recorded instead of
 * leaving the test. Helpers wait for navigation and alerts with qWaitFor, tap alert actions by
 * title, and count stored rows straight from the store file. The tests cover labels and colours,
 * going back, clearing history, feedback with and without mail, rating and help.
 */
#include "app/SettingsVC.h"
#include "app/AppDelegate.h"
#include "app/HelpViewController.h"
#include "app/RezOdevi.h"
#include "app/SharedColors.h"
#include "cards/HistoryViewController.h"
#include "cards/HomeViewController.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/Haptics.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/mail/MailComposeViewController.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/overlays/AlertController.h"
#include "tests/support/RawStore.h"
#include "tests/support/UiTest.h"
#include "ui/UIButtonX.h"
#include "ui/UIViewX.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AlertAction;
using platform::AlertController;

// Milliseconds given to QTest::qWaitFor. A wait that runs out fails the assertion around it.
constexpr int kPatience = 5000; // upper bound when waiting for an animation to end

// Stands in for the desktop's link handlers and records what it is handed.
class RecordingUrlHandlers : public platform::UrlHandlers {
public:
    // Records every scheme asked about, which is why asked is mutable in this const method. Only
    // "mailto" reports a handler, and only while mailHandler is true.
    bool hasHandlerForScheme(const std::string& scheme) const override
    {
        asked.push_back(scheme);
        return mailHandler && scheme == "mailto";
    }
    // Records the URL whether it is accepted or not. accepts sets the reply, so a test can
    // simulate a refused hand-off.
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return accepts;
    }

    bool mailHandler = true;
    bool accepts = true;
    mutable std::vector<std::string> asked;
    std::vector<std::string> opened;
};

long long storedLookups(const std::filesystem::path& store)
{
    // Counts rows by opening the store file directly, so it sees what was saved, not what the
    // app's context holds in memory.
    return testsupport::RawStore(store).count();
}

// The card screen in its navigation stack, as the start menu leaves it, with
// the application's own delegate holding a store in the test's data folder.
class SettingsVCTest : public testsupport::UiTest {
protected:
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void SetUp() override
    {
        UiTest::SetUp();
        // The app's own delegate, so its container and store are the ones the screens use.
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
        auto board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        // Hidden to match the card screen, which runs without the bar; the settings screen must
        // show it again.
        nav->setNavigationBarHidden(true);
        home = qobject_cast<HomeViewController*>(board->instantiateViewControllerWithIdentifier("homeVC"));
        ASSERT_NE(home, nullptr);
        nav->setRootViewController(home);
        window->setRootViewController(nav);
        window->show();
        // One pass of the event loop lays the window out before any press.
        processEvents();
        // Created here but handed to the settings screen only in openSettings, because each push
        // builds a new screen.
        handlers = std::make_shared<RecordingUrlHandlers>();
    }

    void TearDown() override
    {
        window.reset();
        platform::Application::shared().setDelegate(nullptr);
        UiTest::TearDown();
    }

    // Presses the card screen's settings key and waits for the settings screen.
    void openSettings()
    {
        QTest::mouseClick(home->btnSwap, Qt::LeftButton);
        // The push is animated, so topViewController is read only after the transition ends.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isTransitioning(); }, kPatience));
        settings = qobject_cast<SettingsVC*>(nav->topViewController());
        ASSERT_NE(settings, nullptr) << "the settings key pushes the settings screen";
        // Installed before any press, so feedback goes to the recorder.
        settings->setUrlHandlers(handlers);
    }

    // Finds a button by object name, or returns nullptr, which press turns into a failed
    // assertion.
    QPushButton* control(const char* name) const { return settings->findChild<QPushButton*>(name); }

    void press(const char* name)
    {
        QPushButton* button = control(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The alert taking taps over the window, once its appearance has settled.
    AlertController* shownAlert()
    {
        AlertController* alert = nullptr;
        // Polls until an alert is current over the window or kPatience runs out; on time-out it
        // returns nullptr.
        const bool shown = QTest::qWaitFor(
            [&] {
                alert = AlertController::current(window.get());
                return alert != nullptr;
            },
            kPatience);
        if (shown)
            settleForScreenshot();
        return alert;
    }

    // Animations are off in tests: one turn of the loop lays the alert out.
    static void settleForScreenshot() { processEvents(); }

    // Taps an action and waits until that alert has gone.
    void tap(AlertController* alert, const QString& title)
    {
        // The QPointer turns null if the alert is deleted when dismissed, so the wait never reads
        // a freed object. The last pass lets a follow-up alert be posted.
        QPointer<AlertController> watched = alert;
        ASSERT_TRUE(alert->tapAction(title));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, kPatience));
        processEvents();
    }

    // Clears the history from the open settings screen, confirming with
    // "Delete", and answers the alert that follows.
    AlertController* clearHistoryConfirmed()
    {
        press("btnClearHistory");
        AlertController* sheet = shownAlert();
        // EXPECT instead of ASSERT, because this helper returns a value; a nullptr return tells
        // the caller to stop.
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return nullptr;
        tap(sheet, "Delete");
        // nullptr when no alert follows within kPatience.
        return shownAlert();
    }

    void storeLookups(int count)
    {
        auto& context = AppDelegate::shared()->persistentContainer().viewContext();
        for (int i = 0; i < count; ++i)
            context.insertNewObject<RezOdevi>().value()->setCardnumber("5500 00" + std::to_string(i));
        // Saved so the rows are in the store file before any screen opens.
        ASSERT_TRUE(context.save().ok());
    }

    // The store file the delegate's container writes in the test's data folder.
    std::filesystem::path storePath() const { return dataFolder() / "Tarvolen.sqlite"; }
    // Read from the configuration, so the tests follow whatever address is set there.
    static std::string feedbackAddress() { return platform::Configuration::shared().feedbackAddress(); }

    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    HomeViewController* home = nullptr;
    SettingsVC* settings = nullptr;
    std::shared_ptr<RecordingUrlHandlers> handlers;
};

TEST_F(SettingsVCTest, TheSettingsKeyPushesTheScreenWithTheBarShownAndNoHairline)
{
    openSettings();
    // Settings shows the bar that the card screen hides.
    EXPECT_FALSE(nav->isNavigationBarHidden());
    const auto& shadow = nav->navigationBar()->shadowImage();
    ASSERT_TRUE(shadow.has_value());
    // The shadow is set to an empty image rather than left unset, which removes the hairline under
    // the bar.
    EXPECT_TRUE(shadow->isNull()) << "an empty shadow image";
    EXPECT_EQ(nav->navigationBar()->title(), "Settings");

    const std::vector<std::pair<const char*, QString>> controls{{"btnAboutUs", "Help"},
                                                                {"btnClearHistory", "Clear History"},
                                                                {"btnSendFeedback", "Send Feedback"},
                                                                {"btnRateUs", "Rate Us"},
                                                                {"btnBack", "Back"}};
    for (const auto& [name, label] : controls) {
        QPushButton* button = control(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_EQ(button->text(), label);
        EXPECT_EQ(button->accessibleName(), label);
        // Each button's accessible description is its own object name, the name control() looks it
        // up by.
        EXPECT_EQ(button->accessibleDescription(), QString::fromLatin1(name));
    }
    screenshot(window.get(), "settings");
}

// The screen's controls are the kit's buttons in the catalogue's colours, as
// the interface file sets them: rounded faces with a shadow beneath, the
// clearing in red; what a user sees is read from the window.
TEST_F(SettingsVCTest, ControlsAreTheKitsButtonsInTheCataloguesColours)
{
    openSettings();
    processEvents();
    // value() throws on a colour missing from the catalogue, which fails the test.
    const auto colour = [](const char* name) { return namedColor(name).value(); };
    const QImage image = window->grab().toImage();
    const auto distance = [](const QColor& a, const QColor& b) {
        // The sum of channel differences. For example, (250,250,250) against (255,255,255) is 15,
        // over the face's limit of 12.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    struct Look {
        const char* name;
        const char* face; // the colour at the top of the face
        const char* title;
    };
    for (const Look& look :
         {Look{"btnAboutUs", "surfaceColor", "textColorHome"}, Look{"btnClearHistory", "surfaceColor", "redColor"},
          Look{"btnSendFeedback", "surfaceColor", "textColorHome"}, Look{"btnRateUs", "surfaceColor", "textColorHome"},
          Look{"btnBack", "textColorHome", "surfaceColor"}}) {
        auto* button = qobject_cast<UIButtonX*>(control(look.name));
        ASSERT_NE(button, nullptr) << look.name;
        EXPECT_EQ(button->titleColor(), colour(look.title)) << look.name;
        EXPECT_GT(button->cornerRadius(), 0) << look.name;
        ASSERT_NE(button->shadowView(), nullptr) << look.name << ": a shadow beneath";
        const QPoint origin = button->mapTo(window.get(), QPoint(0, 0));
        // Near the top left of the face, inside its rounded corner, clear of the title.
        const QColor face = image.pixelColor(origin + QPoint(12, 6));
        EXPECT_LE(distance(face, colour(look.face)), 12) << look.name << " " << face.name().toStdString();
        // The corner is rounded away: the screen's background shows there,
        // at most faintly touched by the soft edge of the shadow beneath.
        const QColor corner = image.pixelColor(origin);
        EXPECT_LE(distance(corner, colour("bgColor")), 20) << look.name << " " << corner.name().toStdString();
    }
    EXPECT_EQ(settings->backgroundColor(), colour("bgColor"));
    screenshot(window.get(), "settings_look");
}

TEST_F(SettingsVCTest, BackReturnsToTheCardScreenWithTheBarHidden)
{
    openSettings();
    QPointer<SettingsVC> leaving = settings;
    press("btnBack");
    // leaving becomes null once the popped screen is deleted, so the wait covers both the
    // animation and the teardown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isTransitioning() && !leaving; }, kPatience));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(nav->isNavigationBarHidden());

    openSettings();
    EXPECT_NE(settings, leaving.data()) << "a new screen for every push";
}

TEST_F(SettingsVCTest, ClearHistoryAsksFirstAndCancelDeletesNothing)
{
    storeLookups(3);
    openSettings();
    press("btnClearHistory");
    AlertController* sheet = shownAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(sheet->title(), "Clear Search History");
    EXPECT_EQ(sheet->message(),
              "Are you sure you want to clear all search history and related data? \n This process can't be undone.");
    // Exactly two actions: Cancel first with the cancel style, then Delete with the destructive
    // style.
    ASSERT_EQ(sheet->actions().size(), 2u);
    EXPECT_EQ(sheet->actions()[0].title, "Cancel");
    EXPECT_EQ(sheet->actions()[0].style, AlertAction::Style::Cancel);
    EXPECT_EQ(sheet->actions()[1].title, "Delete");
    EXPECT_EQ(sheet->actions()[1].style, AlertAction::Style::Destructive);
    screenshot(window.get(), "confirmation");

    // Capture starts after the sheet is shown, so only Cancel's output is seen.
    platform::ConsoleCapture console;
    tap(sheet, "Cancel");
    processEvents();
    EXPECT_EQ(AlertController::current(window.get()), nullptr) << "Cancel shows nothing";
    // The store file still holds all three rows.
    EXPECT_EQ(storedLookups(storePath()), 3);
    EXPECT_TRUE(console.lines().empty());
}

struct ClearCase {
    const char* name;
    int stored;
};

class SettingsVCClearTest : public SettingsVCTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(SettingsVCClearTest, DeleteEmptiesTheStoreAndSaysSo)
{
    // With 0 rows and with 40, the same confirmation and success message appear.
    storeLookups(GetParam().stored);
    openSettings();
    AlertController* message = clearHistoryConfirmed();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->preferredStyle(), AlertController::Style::Alert);
    EXPECT_EQ(message->title(), "Message");
    EXPECT_EQ(message->message(), "All the search history has been deleted.");
    ASSERT_EQ(message->actions().size(), 1u);
    EXPECT_EQ(message->actions()[0].title, "Ok");
    EXPECT_EQ(message->actions()[0].style, AlertAction::Style::Default);
    EXPECT_EQ(message->tintColor(), SharedColors::textColorHome().value());
    // After Delete the store file holds no rows.
    EXPECT_EQ(storedLookups(storePath()), 0);
    screenshot(window.get(), "cleared");

    tap(message, "Ok");
    EXPECT_EQ(AlertController::current(window.get()), nullptr);
    // Ok dismisses only the alert; settings stays on top.
    EXPECT_EQ(nav->topViewController(), settings) << "the screen stays";
}

INSTANTIATE_TEST_SUITE_P(Histories, SettingsVCClearTest,
                         ::testing::Values(ClearCase{"empty", 0}, ClearCase{"full", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card screen's history key: the history's own stack, presented.
HistoryViewController* openHistory(HomeViewController* home)
{
    // The history key presents a navigation controller modally. It is in place once its y reaches
    // 0.
    QTest::mouseClick(home->btnPlusMinus, Qt::LeftButton);
    auto* presented = qobject_cast<platform::NavigationController*>(home->presentedViewController());
    EXPECT_NE(presented, nullptr);
    if (!presented || !QTest::qWaitFor([&] { return presented->y() == 0; }, kPatience))
        return nullptr;
    // nullptr if nothing was presented, the slide-in timed out, or another screen is on top.
    return qobject_cast<HistoryViewController*>(presented->topViewController());
}

TEST_F(SettingsVCTest, AfterClearingTheHistoryScreenHasNoMoreRecords)
{
    storeLookups(3);
    // Seen once before, so the store's context already holds the records.
    HistoryViewController* history = openHistory(home);
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->arrData()->size(), 3u);
    QPointer<HistoryViewController> closing = history;
    QTest::mouseClick(history->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    // Waits until the closed history screen is deleted, so the next open builds a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing; }, kPatience));

    openSettings();
    AlertController* message = clearHistoryConfirmed();
    ASSERT_NE(message, nullptr);
    tap(message, "Ok");
    press("btnBack");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !nav->isTransitioning() && nav->topViewController() == home; }, kPatience));

    history = openHistory(home);
    ASSERT_NE(history, nullptr);
    processEvents();
    // The new history screen reads an empty store: the table is hidden and the empty-state label
    // is shown.
    EXPECT_TRUE(history->arrData()->empty());
    EXPECT_TRUE(history->tblHistory->isHidden());
    EXPECT_TRUE(history->lblEmptyState->isVisible());
    EXPECT_EQ(history->lblEmptyState->text(), "There are no more records.");
    screenshot(window.get(), "history_after_clearing");
}

TEST_F(SettingsVCTest, AFailedClearShowsNothingAndKeepsTheStore)
{
    storeLookups(2);
    // The store file is set to refuse deletions, so the app's delete fails. The ASSERT stops the
    // test if this cannot be set up.
    ASSERT_TRUE(testsupport::RawStore(storePath()).refuseDeletes());
    openSettings();
    // These steps are done by hand, not through clearHistoryConfirmed, which would wait the full
    // kPatience for a message that never comes.
    press("btnClearHistory");
    AlertController* sheet = shownAlert();
    ASSERT_NE(sheet, nullptr);
    platform::ConsoleCapture console;
    tap(sheet, "Delete");
    processEvents();
    EXPECT_EQ(AlertController::current(window.get()), nullptr) << "no alert after a failure";
    ASSERT_EQ(console.lines().size(), 1u);
    // One console line: the app's failure prefix, followed by the store's refusal text.
    EXPECT_EQ(console.lines()[0].rfind("delete fail-- ", 0), 0u) << console.lines()[0];
    EXPECT_NE(console.lines()[0].find("deletions refused"), std::string::npos) << console.lines()[0];
    EXPECT_EQ(storedLookups(storePath()), 2);
}

TEST_F(SettingsVCTest, FeedbackWithAMailHandlerOpensTheComposeSheetAndSendHandsItOver)
{
    openSettings();
    platform::ConsoleCapture console;
    press("btnSendFeedback");
    auto* composer = qobject_cast<platform::MailComposeViewController*>(settings->presentedViewController());
    ASSERT_NE(composer, nullptr);
    // The screen asked about "mailto" exactly once before presenting the composer.
    EXPECT_EQ(handlers->asked, std::vector<std::string>{"mailto"});
    // The composer reports back to the settings screen.
    EXPECT_EQ(composer->mailComposeDelegate(), settings);
    ASSERT_FALSE(feedbackAddress().empty());
    EXPECT_EQ(composer->recipientsLabel()->text(), QString::fromStdString(feedbackAddress()));
    EXPECT_EQ(composer->subjectField()->text(), "Feedback: Tarvolen");
    EXPECT_TRUE(composer->bodyField()->toPlainText().isEmpty());
    EXPECT_EQ(composer->sendButton()->accessibleName(), "Send");
    EXPECT_EQ(composer->cancelButton()->accessibleName(), "Cancel");
    settleForScreenshot();
    screenshot(window.get(), "compose");

    QTest::keyClicks(composer->bodyField(), "Works well.");
    QPointer<platform::MailComposeViewController> watched = composer;
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    EXPECT_EQ(handlers->opened, std::vector<std::string>{"mailto:" + feedbackAddress() +
                                                         "?subject=Feedback%3A%20Tarvolen&body=Works%20well."});
    // The dismissal is visible right after the click. The wait below lets the sheet finish
    // closing.
    EXPECT_EQ(settings->presentedViewController(), nullptr) << "the sheet is dismissed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, kPatience));
    EXPECT_EQ(AlertController::current(window.get()), nullptr);
    // A successful send prints nothing.
    EXPECT_TRUE(console.lines().empty());
}

struct ComposeEndCase {
    const char* name;
    bool send;
    bool accepts;
};

class SettingsVCComposeEndTest : public SettingsVCTest, public ::testing::WithParamInterface<ComposeEndCase> {};

TEST_P(SettingsVCComposeEndTest, TheSheetIsDismissedAndNothingFollows)
{
    openSettings();
    // Set after openSettings; the handlers object is shared with the screen, so the change still
    // takes effect.
    handlers->accepts = GetParam().accepts;
    press("btnSendFeedback");
    auto* composer = qobject_cast<platform::MailComposeViewController*>(settings->presentedViewController());
    ASSERT_NE(composer, nullptr);
    QTest::mouseClick(GetParam().send ? composer->sendButton() : composer->cancelButton(), Qt::LeftButton);
    // Cancel hands nothing over, while Send hands over one URL even when it is refused.
    EXPECT_EQ(handlers->opened.size(), GetParam().send ? 1u : 0u);
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    processEvents();
    // A refused hand-off still shows no alert.
    EXPECT_EQ(AlertController::current(window.get()), nullptr);
    EXPECT_EQ(nav->topViewController(), settings);
}

INSTANTIATE_TEST_SUITE_P(Endings, SettingsVCComposeEndTest,
                         ::testing::Values(ComposeEndCase{"cancelled", false, true},
                                           ComposeEndCase{"handoff_refused", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsVCTest, WithoutAMailHandlerTheAddressIsGivenInstead)
{
    // Set before opening, so the very first scheme query already gets false.
    handlers->mailHandler = false;
    openSettings();
    platform::ConsoleCapture console;
    press("btnSendFeedback");
    // No composer is presented when there is no handler.
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Mail services are not available"});
    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Message");
    EXPECT_EQ(alert->message().toStdString(),
              "You dont have setup the device for sending email using default email services. \nPlease send any "
              "feedback or suggestions on this email - \n\n " +
                  feedbackAddress());
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Ok");
    EXPECT_EQ(alert->tintColor(), SharedColors::textColorHome().value());
    EXPECT_TRUE(handlers->opened.empty());
    screenshot(window.get(), "no_mail");
    // Closes the alert so the test ends with none shown.
    tap(alert, "Ok");
}

TEST_F(SettingsVCTest, RateUsAsksForAReviewAndShowsNothing)
{
    openSettings();
    // Read before the press, so only this press counts.
    const int before = services().reviewPrompt().requests();
    press("btnRateUs");
    EXPECT_EQ(services().reviewPrompt().requests(), before + 1);
    processEvents();
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_EQ(AlertController::current(window.get()), nullptr);
}

TEST_F(SettingsVCTest, HelpPushesTheHelpScreenWhoseBackReturnsHereWithTheBarShown)
{
    openSettings();
    press("btnAboutUs");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isTransitioning(); }, kPatience));
    auto* help = qobject_cast<HelpViewController*>(nav->topViewController());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->navigationBar()->title(), "Help");
    ASSERT_NE(help->webView, nullptr);
    // The same shared handlers object, compared by pointer.
    EXPECT_EQ(help->webView->urlHandlers(), handlers) << "links go where the settings screen's go";
    // The page lies on a rounded card of the catalogue's surface colour, its
    // corners rounded away to the screen's background.
    processEvents();
    auto* page = help->findChild<UIViewX*>("viewPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->backgroundColor(), namedColor("surfaceColor").value());
    EXPECT_TRUE(help->webView->parentWidget() == page);
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(page->mapTo(window.get(), QPoint(0, 0))), namedColor("bgColor").value());
    // Four pixels in at half height is clear of the rounded corner.
    EXPECT_EQ(image.pixelColor(page->mapTo(window.get(), QPoint(4, page->height() / 2))),
              namedColor("surfaceColor").value());
    auto* kitBack = help->findChild<UIButtonX*>("btnBack");
    ASSERT_NE(kitBack, nullptr);
    // The help screen's back button uses the same inverted colours as the settings back button.
    EXPECT_EQ(kitBack->titleColor(), namedColor("surfaceColor").value());
    EXPECT_EQ(kitBack->firstColor(), namedColor("textColorHome").value());
    screenshot(window.get(), "help");

    QPointer<HelpViewController> leaving = help;
    QPushButton* back = help->findChild<QPushButton*>("btnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->accessibleName().isEmpty());
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isTransitioning() && !leaving; }, kPatience));
    EXPECT_EQ(nav->topViewController(), settings);
    // The bar stays shown after returning, because settings shows it.
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

} // namespace
