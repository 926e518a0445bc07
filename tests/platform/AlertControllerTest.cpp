/*
 * Tests for the Qt alert overlay: each test builds a phone-sized window with a text field and a
 * button, presents an AlertController over it, and checks what is drawn, where the cards sit,
 * which action runs for a tap, key or backdrop tap, and where focus goes afterwards. makeAlert
 * records each action's handler runs in the shared runs vector, one slot per action. buttonsOf,
 * inWindow and showsColour turn the live widget tree into button lists, window rectangles and
 * pixel checks. Every test ends with the alert taken down, by an action or by closeImmediately, so
 * that no overlay outlives its test.
 */
#include "platform/qt/overlays/AlertController.h"

#include "tests/support/UiTest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

using platform::AlertAction;
using platform::AlertController;

namespace {

// Expected colour of a tinted action title, set on every alert that makeAlert builds; showsColour
// looks for it inside button rectangles.
const QColor kTint(0x1D, 0x2B, 0x53);
// Expected colour of a destructive action's title.
const QColor kRed(255, 59, 48);

// The phone window: one screen filling it, with a text field and a button
// that an alert must cover.
class AlertTest : public testsupport::UiTest {
protected:
    // Builds the window fresh for each test, waits until it is active so that focus and key events
    // reach it, then focuses the field so tests can check that focus comes back there.
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<QWidget>();
        // The alert's geometry, its card positions and the backdrop tap point in later tests are
        // all measured against this size.
        window->resize(390, 844);
        screen = new QWidget(window.get());
        // The screen fills the window, so window and screen coordinates coincide until a test
        // resizes the window.
        screen->setGeometry(window->rect());
        auto* layout = new QVBoxLayout(screen);
        field = new QLineEdit(screen);
        field->setObjectName(QStringLiteral("field"));
        underneath = new QPushButton(QStringLiteral("Underneath"), screen);
        layout->addWidget(field);
        layout->addWidget(underneath);
        layout->addStretch();
        // Counts clicks that get through to the button under the alert; tests expect it to stay at
        // zero while an alert is up.
        QObject::connect(underneath, &QPushButton::clicked, [this] { ++underneathClicks; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        processEvents();
    }

    // Every action's handler increments its own slot in runs. runs is reset to one zero per
    // action, so the last alert built here decides its size; an alert built by hand adds no slot.
    AlertController* makeAlert(const QString& title, const QString& message, AlertController::Style style,
                               const std::vector<std::pair<QString, AlertAction::Style>>& actions)
    {
        auto* alert = new AlertController(title, message, style);
        alert->setTintColor(kTint);
        runs.assign(actions.size(), 0);
        for (std::size_t i = 0; i < actions.size(); ++i)
            alert->addAction({actions[i].first, actions[i].second, [this, i] { ++runs[i]; }});
        return alert;
    }

    // The action buttons in the order of the alert's actions.
    static std::vector<QAbstractButton*> buttonsOf(AlertController* alert)
    {
        // findChildren order is not relied on; the sort below fixes it.
        auto found = alert->findChildren<QAbstractButton*>();
        std::vector<QAbstractButton*> buttons(found.begin(), found.end());
        // Object names such as alertAction_0 and alertAction_1 sort into the order the actions
        // were added.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->objectName() < b->objectName(); });
        return buttons;
    }

    // True when some pixel of the window inside rect (window coordinates) is near the colour.
    bool showsColour(const QRect& rect, const QColor& colour) const
    {
        // Grabs only that part of the window, so a colour elsewhere on screen cannot satisfy the
        // check.
        const QImage image = window->grab(rect).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The distance is the sum of channel differences. A pixel 10, 10 and 9 off in red,
                // green and blue sums to 29 and matches; one 10 off in each sums to 30 and does
                // not.
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    30)
                    return true;
            }
        return false;
    }

    static QRect inWindow(QWidget* widget)
    {
        // Maps the widget's origin into its top-level window and keeps its size, giving a
        // rectangle comparable with window->rect() and usable with showsColour.
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    }

    std::unique_ptr<QWidget> window;
    QWidget* screen = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* underneath = nullptr;
    int underneathClicks = 0;
    // One counter per action of the most recent makeAlert alert, in the order given, so {0, 1}
    // means only the second action ran, once.
    std::vector<int> runs;
};

TEST_F(AlertTest, OneActionAlertShowsExactlyOneTintedButtonOverTheWindow)
{
    const QString message = QStringLiteral("Use <b>digits</b> only. \nSecond line");
    QPointer<AlertController> alert = makeAlert(QStringLiteral("Error"), message, AlertController::Style::Alert,
                                                {{QStringLiteral("Okay"), AlertAction::Style::Default}});
    // The tests expect present to return true once the alert is up over the given host widget.
    ASSERT_TRUE(alert->present(screen, false));
    processEvents();

    // current is given the screen, not the window, and still finds the alert.
    EXPECT_EQ(AlertController::current(screen), alert.data());
    EXPECT_EQ(alert->geometry(), window->rect()) << "the backdrop covers the whole window";
    const auto buttons = buttonsOf(alert);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Okay"));
    // buttonsOf relies on this naming to sort buttons into action order.
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("alertAction_0"));
    EXPECT_EQ(buttons[0]->accessibleName(), QStringLiteral("Okay"));
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_TRUE(showsColour(inWindow(buttons[0]), kTint)) << "the action title is drawn in the tint";

    // Title and message are shown as given, markup included, line feed kept.
    QStringList texts;
    // Only visible labels count, so the expected list of exactly title then message also rules out
    // any other shown text.
    for (QLabel* label : alert->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Error"), message}));

    // The card sits in the middle of the phone window.
    const QRect card = inWindow(buttons[0]->parentWidget());
    // Card centre within 2 pixels of the window centre: x near 195 and y near 422 for the 390 by
    // 844 window.
    EXPECT_NEAR(card.center().x(), window->width() / 2, 2);
    EXPECT_NEAR(card.center().y(), window->height() / 2, 2);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(alert.data());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Error"));
    EXPECT_EQ(access->role(), QAccessible::AlertMessage);
    screenshot(window.get(), QStringLiteral("error_alert"));
    // Closes the alert through its action, so that it is not left up when the test ends.
    EXPECT_TRUE(alert->tapAction(QStringLiteral("Okay")));
}

// One layout case for AlertLayoutTest; the two flags describe where the second button should sit
// relative to the first.
struct LayoutRow {
    const char* name;
    AlertController::Style style;
    QString title;
    QString message;
    std::vector<std::pair<QString, AlertAction::Style>> actions;
    bool sideBySide;     // buttons share one row
    // Read only when sideBySide is false; when both flags are false the second button must sit
    // above the first.
    bool lastBelowFirst; // the second button is shown below the first
};

class AlertLayoutTest : public AlertTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(AlertLayoutTest, ShowsTheActionsInOrderWithTheirStyles)
{
    const LayoutRow& row = GetParam();
    AlertController* alert = makeAlert(row.title, row.message, row.style, row.actions);
    ASSERT_TRUE(alert->present(screen, false));
    processEvents();

    // The controller's own action list must keep the order and count the alert was built with.
    ASSERT_EQ(alert->actions().size(), row.actions.size());
    const auto buttons = buttonsOf(alert);
    ASSERT_EQ(buttons.size(), row.actions.size());
    for (std::size_t i = 0; i < row.actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alert->actions()[i].title, row.actions[i].first);
        EXPECT_EQ(buttons[i]->text(), row.actions[i].first);
        const QRect r = inWindow(buttons[i]);
        EXPECT_TRUE(window->rect().contains(r)) << "every button is inside the window";
        const bool destructive = row.actions[i].second == AlertAction::Style::Destructive;
        // Default and cancel titles must show the tint, destructive ones the red.
        EXPECT_TRUE(showsColour(r, destructive ? kRed : kTint));
        if (destructive) {
            EXPECT_FALSE(showsColour(r, kTint)) << "a destructive title is red, not tinted";
        }
    }
    // Every layout row has two actions, so both indexes exist.
    const QRect first = inWindow(buttons[0]);
    const QRect second = inWindow(buttons[1]);
    if (row.sideBySide) {
        EXPECT_EQ(first.top(), second.top());
        EXPECT_LT(first.right(), second.left()) << "the first action is on the left";
    } else if (row.lastBelowFirst) {
        EXPECT_GT(second.top(), first.bottom());
    } else {
        // Neither flag set, as in clear_history_sheet: Delete is expected above Cancel, whose
        // bottom edge is lower than Delete's top.
        EXPECT_LT(second.bottom(), first.top());
    }
    screenshot(window.get(), QStringLiteral("shown"));
    EXPECT_TRUE(alert->tapAction(row.actions.front().first));
}

TEST_P(AlertLayoutTest, SheetRestsAtTheBottomAndAlertInTheMiddle)
{
    const LayoutRow& row = GetParam();
    AlertController* alert = makeAlert(row.title, row.message, row.style, row.actions);
    ASSERT_TRUE(alert->present(screen, false));
    processEvents();
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other, so
    // after the loop cards spans every card that holds a button.
    QRect cards;
    for (QAbstractButton* button : buttonsOf(alert))
        cards |= inWindow(button->parentWidget());
    if (row.style == AlertController::Style::ActionSheet) {
        // For a sheet in the 844-pixel window: top below 422, bottom 8 to 60 pixels from the lower
        // edge, width within 2 of 374, that is the window width less 16.
        EXPECT_GT(cards.top(), window->height() / 2);
        EXPECT_GE(window->height() - cards.bottom(), 8);
        EXPECT_LE(window->height() - cards.bottom(), 60);
        EXPECT_NEAR(cards.width(), window->width() - 16, 2);
    } else {
        EXPECT_NEAR(cards.center().y(), window->height() / 2, 2);
        // An alert card is centred vertically and narrower than 330 pixels.
        EXPECT_LT(cards.width(), window->width() - 60);
    }
    EXPECT_TRUE(alert->tapAction(row.actions.front().first));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AlertLayoutTest,
    ::testing::Values(
        // The history confirmation: Cancel first in the list, shown apart at the bottom.
        LayoutRow{"clear_history_sheet",
                  AlertController::Style::ActionSheet,
                  QStringLiteral("Clear Search History"),
                  QStringLiteral("Are you sure you want to clear all search history and related data? \n This "
                                 "process can't be undone."),
                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                   {QStringLiteral("Delete"), AlertAction::Style::Destructive}},
                  false,
                  false},
        LayoutRow{"two_button_alert",
                  AlertController::Style::Alert,
                  QStringLiteral("Message"),
                  QStringLiteral("Keep the changes?"),
                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                   {QStringLiteral("Keep"), AlertAction::Style::Default}},
                  true,
                  true},
        LayoutRow{"long_titles_alert",
                  AlertController::Style::Alert,
                  QStringLiteral("Message"),
                  QStringLiteral("Two long titles stack."),
                  {{QStringLiteral("Remove everything now"), AlertAction::Style::Destructive},
                   {QStringLiteral("Keep everything as it is"), AlertAction::Style::Default}},
                  false,
                  true},
        LayoutRow{"plain_sheet",
                  AlertController::Style::ActionSheet,
                  QString(),
                  QString(),
                  {{QStringLiteral("First"), AlertAction::Style::Default},
                   {QStringLiteral("Second"), AlertAction::Style::Default}},
                  false,
                  true}),
    [](const ::testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

// A tap has to make the alert stop accepting input at once and run the handler only after the fade
// has finished and the alert is hidden.
TEST_F(AlertTest, TapClosesTheOverlayFirstThenRunsTheHandlerOnce)
{
    // Both flags start true, so if the handler never runs the checks that they ended false still
    // fail.
    bool shownDuringHandler = true;
    bool currentDuringHandler = true;
    // Built by hand rather than with makeAlert, because its handler has to look at the alert
    // itself and at current while it runs.
    auto* probe =
        new AlertController(QStringLiteral("Message"), QStringLiteral("All the search history has been deleted."),
                            AlertController::Style::Alert);
    int handled = 0;
    QPointer<AlertController> watched = probe;
    probe->addAction({QStringLiteral("Ok"), AlertAction::Style::Default, [&] {
                          ++handled;
                          shownDuringHandler = watched && watched->isVisible();
                          currentDuringHandler = AlertController::current(window.get()) != nullptr;
                      }});
    // The other tests present without animation; here the fade is what puts time between the tap
    // and the handler.
    services().services().setAnimationsEnabled(true); // the fades are what this test is about
    ASSERT_TRUE(probe->present(screen, true));
    QAbstractButton* ok = buttonsOf(probe).at(0);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton); // a second tap while it fades does nothing
    // Both clicks have been delivered, yet the handler has not run, because it waits for the fade.
    EXPECT_EQ(handled, 0) << "the handler waits for the overlay to close";
    EXPECT_EQ(AlertController::current(window.get()), nullptr) << "a closing alert takes no more taps";
    // The closing alert also refuses a tap by title.
    EXPECT_FALSE(watched->tapAction(QStringLiteral("Ok")));
    EXPECT_TRUE(waitFor([&] { return handled > 0; }));
    processEvents();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(shownDuringHandler);
    EXPECT_FALSE(currentDuringHandler);
    processEvents();
    // One more event pass after the handler is needed before the alert's deletion has happened.
    EXPECT_TRUE(watched.isNull()) << "a closed alert deletes itself";
    EXPECT_EQ(underneathClicks, 0);
}

TEST_F(AlertTest, TapActionByTitleRunsOnlyThatAction)
{
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Clear Search History"), QString(), AlertController::Style::ActionSheet,
                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                   {QStringLiteral("Delete"), AlertAction::Style::Destructive}});
    ASSERT_TRUE(alert->present(screen, false));
    // An unknown title returns false and runs nothing; the alert stays up for the next call.
    EXPECT_FALSE(alert->tapAction(QStringLiteral("Remove")));
    EXPECT_TRUE(alert->tapAction(QStringLiteral("Delete")));
    processEvents();
    // Only Delete, the second action, ran, and exactly once.
    EXPECT_EQ(runs, (std::vector<int>{0, 1}));
    EXPECT_TRUE(alert.isNull());
}

struct KeyRow {
    const char* name;
    AlertController::Style style;
    std::vector<std::pair<QString, AlertAction::Style>> actions;
    Qt::Key key;
    // Index into the actions of the one expected to run; any negative value means no action runs
    // and the alert stays.
    int expectedRun; // -1: the alert stays up
};

class AlertKeyTest : public AlertTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(AlertKeyTest, KeyChoosesTheExpectedAction)
{
    const KeyRow& row = GetParam();
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Title"), QStringLiteral("Message"), row.style, row.actions);
    // Presented with a fade, so the key arrives while the alert may still be appearing.
    ASSERT_TRUE(alert->present(screen, true));
    QWidget* focus = window->focusWidget();
    // Keys are sent to whatever has focus; it must already be the overlay or one of its children.
    ASSERT_TRUE(focus == alert || alert->isAncestorOf(focus));
    QTest::keyClick(focus, row.key);
    processEvents();
    // All zeros except a single 1 at expectedRun, e.g. {0, 1} for KeypadEnterRunsTheDefault.
    std::vector<int> expected(row.actions.size(), 0);
    if (row.expectedRun >= 0)
        expected[static_cast<std::size_t>(row.expectedRun)] = 1;
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(alert.isNull(), row.expectedRun >= 0);
    // An alert still up must still be the window's current one; it is then closed so that it does
    // not outlive the test.
    if (alert) {
        EXPECT_EQ(AlertController::current(window.get()), alert.data());
        alert->tapAction(alert->actions().front().title);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, AlertKeyTest,
                         ::testing::Values(KeyRow{"EscapeOnOneActionRunsIt",
                                                  AlertController::Style::Alert,
                                                  {{QStringLiteral("Okay"), AlertAction::Style::Default}},
                                                  Qt::Key_Escape,
                                                  0},
                                           KeyRow{"EnterOnOneActionRunsIt",
                                                  AlertController::Style::Alert,
                                                  {{QStringLiteral("Okay"), AlertAction::Style::Default}},
                                                  Qt::Key_Return,
                                                  0},
                                           KeyRow{"KeypadEnterRunsTheDefault",
                                                  AlertController::Style::Alert,
                                                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                                                   {QStringLiteral("Save"), AlertAction::Style::Default}},
                                                  Qt::Key_Enter,
                                                  1},
                                           KeyRow{"EscapeRunsCancelWhereverItStands",
                                                  AlertController::Style::ActionSheet,
                                                  {{QStringLiteral("Delete"), AlertAction::Style::Destructive},
                                                   {QStringLiteral("Cancel"), AlertAction::Style::Cancel}},
                                                  Qt::Key_Escape,
                                                  1},
                                           KeyRow{"EnterNeverDeletes",
                                                  AlertController::Style::ActionSheet,
                                                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                                                   {QStringLiteral("Delete"), AlertAction::Style::Destructive}},
                                                  Qt::Key_Return,
                                                  -1},
                                           KeyRow{"EscapeWithoutCancelKeepsTheAlert",
                                                  AlertController::Style::Alert,
                                                  {{QStringLiteral("Keep"), AlertAction::Style::Default},
                                                   {QStringLiteral("Drop"), AlertAction::Style::Destructive}},
                                                  Qt::Key_Escape,
                                                  -1},
                                           KeyRow{"OtherKeysDoNothing",
                                                  AlertController::Style::Alert,
                                                  {{QStringLiteral("Okay"), AlertAction::Style::Default}},
                                                  Qt::Key_A,
                                                  -1}),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

// Focus moves into the overlay when the alert appears, stays there while it is up, and goes back
// to the field after it closes.
TEST_F(AlertTest, KeyboardStaysInTheOverlayAndReturnsAfterwards)
{
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Clear Search History"), QString(), AlertController::Style::ActionSheet,
                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                   {QStringLiteral("Delete"), AlertAction::Style::Destructive}});
    ASSERT_EQ(window->focusWidget(), field);
    ASSERT_TRUE(alert->present(screen, false));
    // Focus goes to the overlay itself, not to one of its buttons.
    EXPECT_EQ(window->focusWidget(), alert.data());

    // Tab walks the overlay and its buttons only.
    for (int i = 0; i < 5; ++i) {
        // Five steps go past the overlay and its two buttons, so a Tab that left the overlay would
        // have been caught.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget* focus = window->focusWidget();
        EXPECT_TRUE(focus == alert || alert->isAncestorOf(focus)) << "step " << i;
    }
    // Typing does not reach the field underneath, and focus taken by code comes back.
    QTest::keyClicks(window->focusWidget(), QStringLiteral("abc"));
    // Focus taken away in code while the alert is up is expected to end up back in the overlay.
    field->setFocus();
    processEvents();
    EXPECT_TRUE(window->focusWidget() == alert || alert->isAncestorOf(window->focusWidget()));
    EXPECT_TRUE(field->text().isEmpty());

    // Enter on a focused button chooses that button, even the destructive one.
    auto* destroy = buttonsOf(alert).at(1);
    // Focus on the Delete button as by Tab; Return must then choose it, although Return alone
    // picks no action on this sheet.
    destroy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(destroy, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(runs, (std::vector<int>{0, 1}));
    // The field held focus before present, and that is where focus is expected after the alert
    // closes.
    EXPECT_EQ(window->focusWidget(), field) << "focus goes back where it was";
}

TEST_F(AlertTest, InputUnderTheBackdropIsBlocked)
{
    int shortcutRuns = 0;
    // A window-wide F5 shortcut shows whether key presses get past the alert to the window.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), window.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutRuns; });
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Error"), QStringLiteral("Blocked"), AlertController::Style::Alert,
                  {{QStringLiteral("Okay"), AlertAction::Style::Default}});
    ASSERT_TRUE(alert->present(screen, false));

    const QPoint centre = underneath->mapTo(window.get(), underneath->rect().center());
    // The point over the underneath button must land on the overlay, proving the backdrop covers
    // it.
    QWidget* hit = window->childAt(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == alert || alert->isAncestorOf(hit)) << "the backdrop is what a tap there reaches";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), centre));
    QTest::keyClick(window->focusWidget(), Qt::Key_F5);
    processEvents();
    EXPECT_EQ(underneathClicks, 0);
    EXPECT_EQ(shortcutRuns, 0);
    // An alert's backdrop tap is ignored, unlike an action sheet's, where it cancels.
    EXPECT_FALSE(alert.isNull()) << "a tap on an alert's backdrop does not close it";

    ASSERT_TRUE(alert->tapAction(QStringLiteral("Okay")));
    processEvents();
    QTest::keyClick(window->focusWidget(), Qt::Key_F5);
    // The same F5 that was blocked before now reaches the shortcut, so the blocking ends when the
    // alert closes.
    EXPECT_EQ(shortcutRuns, 1) << "shortcuts work again once the alert has gone";
}

TEST_F(AlertTest, BackdropTapCancelsAnActionSheet)
{
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Clear Search History"), QString(), AlertController::Style::ActionSheet,
                  {{QStringLiteral("Cancel"), AlertAction::Style::Cancel},
                   {QStringLiteral("Delete"), AlertAction::Style::Destructive}});
    ASSERT_TRUE(alert->present(screen, false));
    // (195, 100) in alert coordinates is the top middle of the 390 by 844 window, well above a
    // sheet resting at the bottom, so it lands on the backdrop.
    QTest::mouseClick(alert.data(), Qt::LeftButton, {}, QPoint(195, 100));
    processEvents();
    // The Cancel action, listed first, ran once; Delete did not run.
    EXPECT_EQ(runs, (std::vector<int>{1, 0}));
    EXPECT_TRUE(alert.isNull());
}

TEST_F(AlertTest, CurrentIsTheTopmostAlertOfThatWindow)
{
    // Never shown and holds no alert, so current must find nothing for it.
    QWidget otherWindow;
    otherWindow.resize(390, 844);
    EXPECT_EQ(AlertController::current(nullptr), nullptr);
    EXPECT_EQ(AlertController::current(window.get()), nullptr);

    QPointer<AlertController> first = makeAlert(QStringLiteral("First"), QString(), AlertController::Style::Alert,
                                                {{QStringLiteral("Ok"), AlertAction::Style::Default}});
    ASSERT_TRUE(first->present(screen, false));
    QPointer<AlertController> second =
        new AlertController(QStringLiteral("Second"), QString(), AlertController::Style::Alert);
    second->addAction({QStringLiteral("Ok"), AlertAction::Style::Default, {}});
    // Presented over the field, which lies inside the same window, so both alerts stack in one
    // window.
    ASSERT_TRUE(second->present(field, false));
    EXPECT_EQ(AlertController::current(field), second.data());
    EXPECT_EQ(AlertController::current(&otherWindow), nullptr);

    ASSERT_TRUE(second->tapAction(QStringLiteral("Ok")));
    processEvents();
    EXPECT_EQ(AlertController::current(window.get()), first.data()) << "the alert beneath is on top again";
    // Focus returns to the first alert, not to the field, because the first alert is still up.
    EXPECT_TRUE(window->focusWidget() == first || first->isAncestorOf(window->focusWidget()));
    ASSERT_TRUE(first->tapAction(QStringLiteral("Ok")));
    processEvents();
    EXPECT_EQ(AlertController::current(window.get()), nullptr);
    // Only the first alert's action ran, once.
    EXPECT_EQ(runs, (std::vector<int>{1}));
}

TEST_F(AlertTest, PresentWithoutHostShowsNothingAndCleansUp)
{
    QPointer<AlertController> alert = makeAlert(QStringLiteral("Error"), QString(), AlertController::Style::Alert,
                                                {{QStringLiteral("Okay"), AlertAction::Style::Default}});
    // With no host present returns false, and the alert is expected to delete itself after the
    // next event pass.
    EXPECT_FALSE(alert->present(nullptr, true));
    processEvents();
    EXPECT_TRUE(alert.isNull());

    QPointer<AlertController> shown = makeAlert(QStringLiteral("Error"), QString(), AlertController::Style::Alert,
                                                {{QStringLiteral("Okay"), AlertAction::Style::Default}});
    ASSERT_TRUE(shown->present(screen, false));
    // A second present of the same alert returns false and adds no second overlay to the window.
    EXPECT_FALSE(shown->present(screen, false)) << "an alert is presented once";
    EXPECT_EQ(window->findChildren<AlertController*>().size(), 1);
    shown->tapAction(QStringLiteral("Okay"));
}

TEST_F(AlertTest, OverlayFollowsTheWindowAndLongMessagesStayInside)
{
    QString message;
    // 120 lines make the message far taller than the 844-pixel window, so the card has to limit
    // its own height.
    for (int i = 1; i <= 120; ++i)
        message += QStringLiteral("Line %1 of a very long message\n").arg(i);
    QPointer<AlertController> alert = makeAlert(QStringLiteral("Message"), message, AlertController::Style::Alert,
                                                {{QStringLiteral("Ok"), AlertAction::Style::Default}});
    ASSERT_TRUE(alert->present(screen, false));
    processEvents();
    QAbstractButton* ok = buttonsOf(alert).at(0);
    EXPECT_TRUE(window->rect().contains(inWindow(ok->parentWidget()))) << "the card fits the window";
    EXPECT_TRUE(window->rect().contains(inWindow(ok))) << "the button stays reachable";
    screenshot(window.get(), QStringLiteral("long_message"));

    // The overlay is expected to follow the window's new size without being asked.
    window->resize(320, 600);
    processEvents();
    EXPECT_EQ(alert->geometry(), window->rect());
    EXPECT_TRUE(window->rect().contains(inWindow(ok->parentWidget())));
    // childAt must find the button itself at its centre, so nothing covers it after the resize.
    EXPECT_EQ(window->childAt(ok->mapTo(window.get(), ok->rect().center())), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

TEST_F(AlertTest, AlertLeftUpIsReportedAndClosedWithoutRunningItsAction)
{
    QPointer<AlertController> alert =
        makeAlert(QStringLiteral("Error"), QStringLiteral("Bad request"), AlertController::Style::Alert,
                  {{QStringLiteral("Okay"), AlertAction::Style::Default}});
    // overlaysLeftUp lists overlays still on screen; an alert not yet presented must not be
    // listed.
    EXPECT_TRUE(overlaysLeftUp().isEmpty()) << "an alert not yet presented is nothing on screen";
    ASSERT_TRUE(alert->present(screen, false));
    // Each left-up overlay is listed by class name and title.
    EXPECT_EQ(overlaysLeftUp(), QStringList{QStringLiteral("platform::AlertController \"Error\"")});

    // What the fixture does with it at the end of a test.
    alert->closeImmediately();
    processEvents();
    EXPECT_TRUE(alert.isNull());
    // closeImmediately takes the alert down and deletes it without running any of its actions.
    EXPECT_EQ(runs, std::vector<int>{0}) << "taking an alert down is not choosing its action";
    EXPECT_EQ(window->focusWidget(), field);
    EXPECT_TRUE(overlaysLeftUp().isEmpty());
}

} // namespace
