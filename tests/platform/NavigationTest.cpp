/*
 * UI tests for the navigation stack and modal presentation in a PhoneWindow. RecordingScreen
 * appends name.event to a shared log on each lifecycle call, so a test can compare the full order
 * of load, appear and disappear calls across the screens involved. Before each test, the fixture
 * puts a NavigationController with a root screen into the window. Tests then push, pop, present
 * and dismiss with animations on or off, and check the log, the stack, geometry and when screens
 * are released.
 */
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/ViewController.h"
#include "tests/support/UiTest.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A screen that notes its lifecycle calls.
class RecordingScreen : public platform::ViewController {
public:
    // The name doubles as the title shown by the navigation bar; the log pointer is borrowed from
    // the fixture, which must outlive the screen.
    explicit RecordingScreen(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) { setTitle(m_name); }
    // Builds the view only when asked: a centred label with the screen's name on white, so
    // screenshots show which screen is on top.
    void loadView() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(m_name, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setStyleSheet(QStringLiteral("background: white;"));
    }
    void viewDidLoad() override { m_log->append(m_name + ".didLoad"); }
    void viewWillAppear(bool) override { m_log->append(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_log->append(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_log->append(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_log->append(m_name + ".didDisappear"); }

private:
    QString m_name;
    QStringList* m_log;
};

class NavigationTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        // The root is created during setup, so its load and appear calls are already in the log
        // when a test body starts.
        nav->setRootViewController(new RecordingScreen("root", &log));
        window->setRootViewController(nav);
        window->show();
        // Runs pending events so the root has fully appeared before the test body runs.
        processEvents();
    }
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    QStringList log;
};

TEST_F(NavigationTest, RootAppearsOnceWithLifecycleInOrder)
{
    // Setup alone loads the root and shows it once: load, then will-appear, then did-appear.
    EXPECT_EQ(log, (QStringList{"root.didLoad", "root.willAppear", "root.didAppear"}));
    // The window's default size.
    EXPECT_EQ(window->size(), QSize(390, 844));
}

TEST_F(NavigationTest, PushAndPopAnimatedRunTheLifecycleAndKeepTheStack)
{
    services().services().setAnimationsEnabled(true); // the slides are what this test is about
    log.clear();
    auto* second = new RecordingScreen("second", &log);
    nav->pushViewController(second, true);
    // With animations on, push returns mid-slide and the did-calls wait until the slide ends.
    EXPECT_TRUE(nav->isTransitioning());
    EXPECT_FALSE(log.contains("second.didAppear")) << "the screen appears once it has slid in";
    ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
    // Order for a push: the new screen loads, both will-calls come before the slide and both
    // did-calls after it, with the outgoing screen before the incoming one.
    EXPECT_EQ(log, (QStringList{"second.didLoad", "root.willDisappear", "second.willAppear", "root.didDisappear",
                                "second.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->topViewController(), second);
    // After the slide, the new screen rests at the top-left of its area.
    EXPECT_EQ(second->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(nav->navigationBar()->title(), "second");
    screenshot(window.get(), "pushed");

    log.clear();
    QPointer<platform::ViewController> popped = nav->popViewControllerAnimated(true);
    EXPECT_TRUE(nav->isTransitioning());
    // The popped screen is deleted when its slide ends, which nulls the QPointer, so waiting for
    // that also waits out the transition.
    ASSERT_TRUE(waitFor([&] { return popped.isNull(); }));
    // A pop has no load call because the root's view already exists.
    EXPECT_EQ(log, (QStringList{"second.willDisappear", "root.willAppear", "second.didDisappear", "root.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_TRUE(popped.isNull()) << "a popped screen is released";
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root is never popped";
}

TEST_F(NavigationTest, HiddenBarGivesItsRoomToTheScreenAndBackButtonPops)
{
    auto* second = new RecordingScreen("second", &log);
    nav->pushViewController(second, false);
    // The bar is shown explicitly so that the offset below is measured with it in place.
    nav->navigationBar()->setHidden(false);
    processEvents();
    // With the bar shown, the screen starts kHeight below the top of the window.
    EXPECT_EQ(second->mapTo(window.get(), QPoint(0, 0)).y(), platform::NavigationBar::kHeight);
    nav->navigationBar()->setShadowImage(QImage());
    screenshot(window.get(), "bar_shown");

    nav->navigationBar()->setHidden(true);
    processEvents();
    // Once the bar is hidden, its room goes to the screen, which starts at 0 and fills the whole
    // height.
    EXPECT_EQ(second->mapTo(window.get(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(second->height(), window->height());

    nav->navigationBar()->setHidden(false);
    // With animations off, clicking the back button pops the second screen before the click
    // returns.
    QTest::mouseClick(nav->navigationBar()->backButton(), Qt::LeftButton);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(NavigationTest, WithAnimationsOffAnimatedChangesAreDoneAtOnce)
{
    log.clear();
    auto* second = new RecordingScreen("second", &log);
    nav->pushViewController(second, true);
    // With animations off, the push is complete on return and gives the same lifecycle order as
    // the animated push.
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(log, (QStringList{"second.didLoad", "root.willDisappear", "second.willAppear", "root.didDisappear",
                                "second.didAppear"}));
    EXPECT_EQ(second->geometry().topLeft(), QPoint(0, 0));

    bool presented = false;
    auto* modal = new RecordingScreen("modal", &log);
    second->presentViewController(modal, true, [&] { presented = true; });
    // The completion has already run by the time present returns.
    EXPECT_TRUE(presented);
    // A full-screen modal fills the window.
    EXPECT_EQ(modal->geometry(), window->rect());

    bool dismissed = false;
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    nav->popViewControllerAnimated(true);
    // Popping without a running animation leaves the root on top at once.
    EXPECT_EQ(nav->topViewController()->title(), "root");
}

class NavigationAnimatedTest : public NavigationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavigationAnimatedTest, PresentAndDismissInsideTheWindow)
{
    services().services().setAnimationsEnabled(GetParam());
    auto* root = nav->topViewController();
    auto* modal = new RecordingScreen("modal", &log);
    bool completed = false;
    log.clear();
    root->presentViewController(modal, true, [&] { completed = true; });
    // With animations on, the completion waits for the slide, so it has not run yet; with them
    // off, it has.
    EXPECT_EQ(completed, !GetParam()) << "with animations off the slide takes no time";
    ASSERT_TRUE(waitFor([&] { return completed; }));
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    // The modal is placed inside the same window, not in a window of its own.
    EXPECT_EQ(modal->window(), window.get());
    EXPECT_EQ(modal->geometry(), window->rect());
    EXPECT_TRUE(log.contains("modal.didAppear"));
    screenshot(window.get(), "presented");

    QPointer<platform::ViewController> gone = modal;
    modal->dismissViewControllerAnimated(true);
    // Dismissal clears the presenting link at once, even while the slide out is still running.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The modal is deleted once dismissed, which nulls gone.
    ASSERT_TRUE(waitFor([&] { return gone.isNull(); }));
}

INSTANTIATE_TEST_SUITE_P(Animations, NavigationAnimatedTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "on" : "off"); });

TEST_F(NavigationTest, PageSheetWithMediumDetentTakesHalfTheWindow)
{
    auto* root = nav->topViewController();
    auto* sheet = new RecordingScreen("sheet", &log);
    sheet->setModalPresentationStyle(platform::ViewController::PresentationStyle::PageSheet);
    sheet->setSheetDetents(
        {platform::ViewController::SheetDetent::Medium, platform::ViewController::SheetDetent::Large});
    log.clear();
    root->presentViewController(sheet, false);
    processEvents();
    EXPECT_EQ(sheet->geometry().top(), window->height() / 2);
    EXPECT_FALSE(log.contains("root.willDisappear")) << "a sheet leaves the screen below in view";
    screenshot(window.get(), "sheet_medium");
    root->dismissViewControllerAnimated(false);
    processEvents();
    // Dismissing from the presenting screen removes the sheet without animation.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
