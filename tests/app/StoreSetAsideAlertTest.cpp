/*
 * UI tests for StoreSetAsideAlert, which tells the user that the store was set aside or that the
 * history cannot be saved. Each test runs in a phone window over a data folder whose store file
 * holds plain text, so the first open through AppDelegate::persistentContainer() sets it aside and
 * leaves a notice. The tests check the alert's title, message, single Ok action and tint. They
 * also check that the alert appears only once the event loop runs past the store operation, and
 * that a notice left by an earlier run shows at launch. A set-aside notice and an unsaved notice
 * must be shown one after the other.
 */
#include "app/StoreSetAsideAlert.h"
#include "app/AppDelegate.h"
#include "app/SharedColors.h"
#include "platform/core/Application.h"
#include "platform/core/store/SetAsideNote.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/overlays/AlertController.h"

#include "tests/support/UiTest.h"

#include <QPointer>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using platform::AlertController;

namespace {

constexpr int kPatience = 5000; // upper bound when waiting for a fade to end

// The phone window over a data folder whose store cannot be read.
class StoreSetAsideAlertTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Plain text where the store file goes cannot be read as a store, so the first open sets
        // it aside.
        std::ofstream(dataFolder() / "Tarvolen.sqlite") << "4111 1111 1111 1111\n";
        window = std::make_unique<platform::PhoneWindow>();
        window->show();
        processEvents();
    }

    void TearDown() override
    {
        // The shared delegate is cleared before the window is destroyed, because launchDelegate
        // gives the delegate a raw pointer to this window.
        platform::Application::shared().setDelegate(nullptr);
        window.reset();
        UiTest::TearDown();
    }

    // Makes the delegate as the main loop does, with the screens' hook.
    AppDelegate& launchDelegate()
    {
        // Registers with StoreSetAsideAlert::install as the hook and then makes the delegate by
        // class name; TellsWhereUntilOk instead builds a plain AppDelegate and calls
        // presentIfPending itself.
        AppDelegate::registerClass(StoreSetAsideAlert::install);
        platform::Application::shared().setDelegate(platform::Application::makeDelegate(AppDelegate::className()));
        AppDelegate* delegate = AppDelegate::shared();
        delegate->window = window.get();
        return *delegate;
    }

    AlertController* shown() const { return AlertController::current(window.get()); }

    void tapOk()
    {
        // The QPointer goes null when the alert is destroyed, which is how the wait below sees it
        // gone.
        QPointer<AlertController> alert = shown();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->tapAction(QStringLiteral("Ok")));
        // The action's handler runs once the alert has closed, and the alert then goes.
        EXPECT_TRUE(QTest::qWaitFor([&alert] { return alert.isNull(); }, kPatience));
    }

    std::unique_ptr<platform::PhoneWindow> window;
};

TEST_F(StoreSetAsideAlertTest, TellsWhereUntilOk)
{
    AppDelegate delegate;
    // Before persistentContainer() has opened the store there is no notice, so nothing is
    // presented.
    EXPECT_FALSE(StoreSetAsideAlert::presentIfPending(delegate, window.get())) << "nothing set aside yet";
    // Opening the store here meets the plain-text file, sets it aside and records the notice read
    // on the next line.
    delegate.persistentContainer();
    const auto setAside = delegate.storeSetAsideNotice();
    ASSERT_TRUE(setAside);

    ASSERT_TRUE(StoreSetAsideAlert::presentIfPending(delegate, window.get()));
    AlertController* alert = shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->preferredStyle(), AlertController::Style::Alert);
    EXPECT_EQ(alert->title(), "History set aside");
    // The path may carry break opportunities (zero-width spaces) for the wrapping.
    EXPECT_TRUE(alert->message().remove(QChar(0x200B)).contains(QString::fromStdString(setAside->string())))
        << alert->message().toStdString();
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Ok");
    // The alert's tint is compared with the shared home text colour, so that colour must be
    // present for the comparison to mean anything.
    ASSERT_TRUE(SharedColors::textColorHome());
    EXPECT_EQ(alert->tintColor(), *SharedColors::textColorHome());
    processEvents();
    screenshot(window.get(), QStringLiteral("alert"));

    // A second call while the alert is still up presents nothing.
    EXPECT_FALSE(StoreSetAsideAlert::presentIfPending(delegate, window.get())) << "one alert at a time";
    tapOk();
    EXPECT_FALSE(delegate.storeSetAsideNotice());
    EXPECT_FALSE(StoreSetAsideAlert::presentIfPending(delegate, window.get())) << "told once";
    // Ok clears the notice but leaves the set-aside file where it was.
    EXPECT_TRUE(std::filesystem::exists(*setAside)) << "the old history is kept";
}

TEST_F(StoreSetAsideAlertTest, ShowsAfterTheStoreOperationThatSetTheStoreAside)
{
    AppDelegate& delegate = launchDelegate();
    processEvents();
    EXPECT_EQ(shown(), nullptr) << "nothing to tell at start";

    delegate.persistentContainer();
    // Right after the store opens the alert is not up yet; it appears only once the event loop
    // runs.
    EXPECT_EQ(shown(), nullptr) << "not in the middle of the screen's operation";
    processEvents();
    ASSERT_NE(shown(), nullptr);
    tapOk();
    EXPECT_FALSE(delegate.storeSetAsideNotice());
}

TEST_F(StoreSetAsideAlertTest, ANoticeLeftByAnEarlierRunShowsAtStart)
{
    {
        AppDelegate earlier;
        // Termination opens the store for its last save, which sets the file aside; the notice
        // outlives this delegate and is found by the one launched next.
        earlier.applicationWillTerminate(platform::Application::shared());
        ASSERT_TRUE(earlier.storeSetAsideNotice());
    }
    AppDelegate& delegate = launchDelegate();
    processEvents();
    ASSERT_NE(shown(), nullptr);
    tapOk();
    EXPECT_FALSE(delegate.storeSetAsideNotice());
}

// A folder where the store file should be: the store cannot be created, so the
// run keeps its history in memory and says where it cannot save it.
TEST_F(StoreSetAsideAlertTest, TellsOnceThatTheHistoryCannotBeSaved)
{
    const auto store = dataFolder() / "Tarvolen.sqlite";
    // A directory in place of the store file makes creating the store fail, so the run raises the
    // unsaved notice, which names the data folder.
    std::filesystem::remove(store);
    std::filesystem::create_directories(store / "inside");
    AppDelegate& delegate = launchDelegate();
    processEvents();
    EXPECT_EQ(shown(), nullptr) << "nothing to tell before the store is opened";

    delegate.persistentContainer();
    processEvents();
    AlertController* alert = shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "History not saved");
    EXPECT_TRUE(alert->message().remove(QChar(0x200B)).contains(QString::fromStdString(dataFolder().string())))
        << alert->message().toStdString();
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Ok");
    screenshot(window.get(), QStringLiteral("unsaved-alert"));
    tapOk();
    processEvents();
    EXPECT_EQ(shown(), nullptr) << "told once";
    EXPECT_FALSE(delegate.storeUnsavedNotice());
    // A later save raises no second alert, and the directory in the store's place is left
    // untouched.
    delegate.saveContext();
    processEvents();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(store / "inside"));
}

// An earlier run's set-aside notice comes first; this run's follows its "Ok".
TEST_F(StoreSetAsideAlertTest, OneNoticeAfterTheOther)
{
    const auto store = dataFolder() / "Tarvolen.sqlite";
    std::filesystem::remove(store);
    // With a directory at the store path this run cannot save, and the note written beside it
    // names a set-aside file as an earlier run would have, so both notices are pending once the
    // store opens.
    std::filesystem::create_directories(store);
    ASSERT_TRUE(platform::SetAsideNote(store).write(dataFolder() / "Tarvolen-unreadable-20240101-000000.sqlite"));
    AppDelegate& delegate = launchDelegate();
    delegate.persistentContainer();
    processEvents();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->title(), "History set aside");
    // The second alert shows only after the first one's Ok and a pass of the event loop.
    tapOk();
    processEvents();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->title(), "History not saved");
    tapOk();
    processEvents();
    EXPECT_EQ(shown(), nullptr);
}

} // namespace
