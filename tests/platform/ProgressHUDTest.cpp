/*
 * Tests the progress overlay's static helpers that show, find and hide one overlay per view. The
 * fixture is a window split into two screens, each holding a line edit and a button whose clicks
 * bump one shared counter. The tests check that an overlay covers its view and takes the view's
 * taps and keyboard focus, and that hiding hands these back at once. They also check that a hidden
 * overlay, or one whose view is deleted, is destroyed, and how overlays stack with an alert. Two
 * tests switch animations on to exercise the fades.
 */
#include "platform/qt/overlays/ProgressHUD.h"

#include "platform/qt/overlays/AlertController.h"

#include "tests/support/UiTest.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using platform::AlertAction;
using platform::AlertController;
using platform::ProgressHUD;

namespace {

// The phone window with two screens side by side, each with a field and a button.
class ProgressHUDTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(390, 844);
        left = makeScreen(QRect(0, 0, 390, 600));
        // The second screen sits below the first, from y 600, and fills the remaining 244 pixels
        // of the 844-pixel window.
        right = makeScreen(QRect(0, 600, 390, 244));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QWidget* makeScreen(const QRect& geometry)
    {
        auto* screen = new QWidget(window.get());
        screen->setGeometry(geometry);
        screen->setAutoFillBackground(true);
        auto* field = new QLineEdit(screen);
        field->setGeometry(20, 20, 350, 40);
        auto* button = new QPushButton(QStringLiteral("Search"), screen);
        button->setGeometry(20, 80, 350, 44);
        // Every button increments the same counter, so a nonzero count means a tap got through an
        // overlay.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        return screen;
    }

    // Each screen built here holds a single line edit and a single push button.
    static QLineEdit* fieldOf(QWidget* screen) { return screen->findChild<QLineEdit*>(); }
    static QPushButton* buttonOf(QWidget* screen) { return screen->findChild<QPushButton*>(); }

    std::unique_ptr<QWidget> window;
    QWidget* left = nullptr;
    QWidget* right = nullptr;
    int clicks = 0;
};

TEST_F(ProgressHUDTest, ShowsLabelledOverlayOverTheViewUntilHidden)
{
    services().services().setAnimationsEnabled(true); // the fades are part of what this test checks
    // A QPointer is used because the overlay deletes itself after hiding, and later checks need to
    // see that.
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(left, true);
    ASSERT_FALSE(hud.isNull());
    hud->setLabelText(QStringLiteral("Loading..."));
    EXPECT_EQ(hud->labelText(), QStringLiteral("Loading..."));
    EXPECT_EQ(ProgressHUD::HUDForView(left), hud.data());
    EXPECT_EQ(hud->geometry(), left->rect()) << "the overlay covers the view";
    EXPECT_EQ(hud->accessibleName(), QStringLiteral("Loading..."));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(hud.data());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Loading..."));

    // The box fades in, centred, dark behind its light spinner and label.
    const QRect box = hud->boxRect();
    EXPECT_EQ(box.center(), hud->rect().center());
    const QPoint inBox = hud->mapTo(window.get(), box.topLeft() + QPoint(12, 12));
    // Samples a pixel 12 pixels inside the box's top-left corner, mapped to window coordinates. It
    // waits until the fade-in darkens that pixel below lightness 60.
    EXPECT_TRUE(waitFor([&] { return window->grab().toImage().pixelColor(inBox).lightness() < 60; }));
    screenshot(window.get(), QStringLiteral("loading"));

    // Taps on the view reach the overlay, not the button under it.
    QPushButton* search = buttonOf(left);
    // The overlay's geometry equals the view's rect, so the button's centre in view coordinates is
    // the same point on the overlay.
    QTest::mouseClick(hud.data(), Qt::LeftButton, {}, search->geometry().center());
    EXPECT_EQ(left->childAt(search->geometry().center()), hud.data());
    EXPECT_EQ(clicks, 0);

    EXPECT_TRUE(ProgressHUD::hideHUDForView(left, true));
    // The overlay is still fading out here but is already no longer found or hit.
    EXPECT_EQ(ProgressHUD::HUDForView(left), nullptr) << "an overlay on its way out is not found";
    EXPECT_EQ(left->childAt(search->geometry().center()), search) << "the view takes taps again at once";
    EXPECT_TRUE(waitFor([&] { return hud.isNull(); })) << "a hidden overlay is deleted";
    // A second hide finds nothing and returns false.
    EXPECT_FALSE(ProgressHUD::hideHUDForView(left, true));
}

TEST_F(ProgressHUDTest, HideWithNoneShownChangesNothing)
{
    const int childrenBefore = left->children().size();
    EXPECT_FALSE(ProgressHUD::hideHUDForView(left, true));
    EXPECT_FALSE(ProgressHUD::hideHUDForView(left, false));
    EXPECT_FALSE(ProgressHUD::hideHUDForView(nullptr, true));
    EXPECT_EQ(ProgressHUD::HUDForView(nullptr), nullptr);
    // Every helper tolerates a null view by returning false or null without adding anything.
    EXPECT_EQ(ProgressHUD::showHUDAddedTo(nullptr, true), nullptr);
    processEvents();
    EXPECT_EQ(left->children().size(), childrenBefore);
    EXPECT_TRUE(buttonOf(left)->isVisible());
}

TEST_F(ProgressHUDTest, EachViewHasItsOwnOverlay)
{
    QPointer<ProgressHUD> a = ProgressHUD::showHUDAddedTo(left, false);
    QPointer<ProgressHUD> b = ProgressHUD::showHUDAddedTo(right, false);
    a->setLabelText(QStringLiteral("Loading..."));
    b->setLabelText(QStringLiteral("Updating Latest Prices..."));
    ASSERT_NE(a.data(), b.data());
    EXPECT_EQ(ProgressHUD::HUDForView(left), a.data());
    EXPECT_EQ(ProgressHUD::HUDForView(right), b.data());
    EXPECT_EQ(ProgressHUD::HUDForView(window.get()), nullptr) << "the window itself has none";
    screenshot(window.get(), QStringLiteral("two_views"));

    EXPECT_TRUE(ProgressHUD::hideHUDForView(left, false));
    // Events are processed so the hidden overlay's deletion runs.
    processEvents();
    EXPECT_TRUE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(ProgressHUD::HUDForView(right), b.data());
    EXPECT_EQ(b->labelText(), QStringLiteral("Updating Latest Prices..."));
    ProgressHUD::hideHUDForView(right, false);
}

TEST_F(ProgressHUDTest, ShowingTwiceOverOneViewNeedsOnlyOneHide)
{
    ProgressHUD* first = ProgressHUD::showHUDAddedTo(left, true);
    // Showing again over the same view returns the existing overlay rather than stacking a second
    // one.
    ProgressHUD* second = ProgressHUD::showHUDAddedTo(left, true);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(ProgressHUD::hideHUDForView(left, false));
    processEvents();
    EXPECT_EQ(ProgressHUD::HUDForView(left), nullptr);
    EXPECT_TRUE(left->findChildren<ProgressHUD*>().isEmpty()) << "nothing is left covering the view";
}

TEST_F(ProgressHUDTest, DeletedViewTakesItsOverlayWithIt)
{
    QPointer<QWidget> view = left;
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view, true);
    // The overlay is a child of the view, so deleting the view deletes the overlay at once.
    delete view.data();
    EXPECT_TRUE(hud.isNull());
    EXPECT_FALSE(ProgressHUD::hideHUDForView(view.data(), true));

    // A view that goes while its overlay fades out.
    services().services().setAnimationsEnabled(true);
    QPointer<QWidget> fading = right;
    hud = ProgressHUD::showHUDAddedTo(fading, true);
    // An animated hide keeps the overlay alive until its fade ends.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(fading, true));
    processEvents();
    ASSERT_FALSE(hud.isNull()) << "still fading";
    delete fading.data();
    EXPECT_TRUE(hud.isNull());
    // This lets any pending fade work run after both the view and the overlay are gone.
    processEvents();
}

TEST_F(ProgressHUDTest, FollowsTheViewSizeAndKeepsTheBoxCentred)
{
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(left, false);
    hud->setLabelText(QStringLiteral("Loading..."));
    left->resize(300, 400);
    processEvents();
    // The overlay tracks the view's new size after the resize events are handled.
    EXPECT_EQ(hud->geometry(), left->rect());
    EXPECT_EQ(hud->boxRect().center(), hud->rect().center());

    // A long label wraps inside the view instead of running off it.
    hud->setLabelText(QStringLiteral("Updating Latest Prices from the rates service, please wait a moment"));
    EXPECT_TRUE(hud->rect().contains(hud->boxRect()));
    // Wrapping should make the box taller than half of boxSize's width.
    EXPECT_GT(hud->boxRect().height(), hud->boxSize().width() / 2);
    hud->hideAnimated(false);
}

TEST_F(ProgressHUDTest, KeepsTheKeyboardFromTheViewAndGivesItBack)
{
    QLineEdit* field = fieldOf(left);
    field->setFocus();
    processEvents();
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(left, false);
    // Showing over the view that holds focus moves focus onto the overlay.
    EXPECT_EQ(window->focusWidget(), hud);
    QTest::keyClicks(window->focusWidget(), QStringLiteral("123"));
    // Neither typing nor Tab gets past the overlay, so the field stays empty.
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), hud);
    EXPECT_TRUE(field->text().isEmpty());

    ProgressHUD::hideHUDForView(left, true);
    // Focus returns to the field as soon as the hide is called, even with an animated hide.
    EXPECT_EQ(window->focusWidget(), field);

    // An overlay over a view that did not have the keyboard leaves it where it is.
    QLineEdit* other = fieldOf(right);
    other->setFocus();
    ProgressHUD::showHUDAddedTo(left, false);
    // Focus held outside the covered view is left where it is.
    EXPECT_EQ(window->focusWidget(), other);
    ProgressHUD::hideHUDForView(left, false);
}

TEST_F(ProgressHUDTest, SpinnerTurnsWhileShown)
{
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(left, false);
    processEvents();
    const QRect box = hud->boxRect();
    const QImage before = hud->grab(box).toImage();
    // The box image is expected to change over time while the spinner turns.
    EXPECT_TRUE(waitFor([&] { return hud->grab(box).toImage() != before; }));
    hud->hideAnimated(false);
}

TEST_F(ProgressHUDTest, AlertShownBeforeTheOverlayGoesStaysOnTop)
{
    // The error path: the alert appears first, the overlay goes on the next turn.
    ProgressHUD::showHUDAddedTo(left, true)->setLabelText(QStringLiteral("Loading..."));
    auto* alert =
        new AlertController(QStringLiteral("Error"), QStringLiteral("Bad request"), AlertController::Style::Alert);
    alert->addAction({QStringLiteral("Okay"), AlertAction::Style::Default, {}});
    ASSERT_TRUE(alert->present(left, false));
    processEvents();
    screenshot(window.get(), QStringLiteral("alert_over_overlay"));
    QPointer<ProgressHUD> hud = ProgressHUD::HUDForView(left);
    EXPECT_TRUE(ProgressHUD::hideHUDForView(left, true));
    EXPECT_TRUE(waitFor([&] { return hud.isNull(); }));
    EXPECT_EQ(AlertController::current(left), alert);
    QWidget* hit = window->childAt(window->rect().center());
    // The window centre lies inside the left screen, so a hit on the alert or one of its children
    // shows the alert still above the overlay.
    EXPECT_TRUE(hit == alert || alert->isAncestorOf(hit));

    // An overlay over the window itself goes under an alert that is already up.
    ProgressHUD* overWindow = ProgressHUD::showHUDAddedTo(window.get(), false);
    hit = window->childAt(window->rect().center());
    // An overlay added over the whole window is placed under an alert that is already up.
    EXPECT_TRUE(hit == alert || alert->isAncestorOf(hit));
    ASSERT_TRUE(alert->tapAction(QStringLiteral("Okay")));
    processEvents();
    // Once "Okay" dismisses the alert, the window overlay is what receives taps.
    EXPECT_EQ(window->childAt(window->rect().center()), overWindow);
    EXPECT_EQ(window->focusWidget(), overWindow) << "the keyboard stays under the overlays";
    overWindow->hideAnimated(false);
}

} // namespace
