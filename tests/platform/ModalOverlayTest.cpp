/*
 * UI tests for how a PhoneWindow stacks its modal overlays: alerts, page sheets and progress HUDs.
 * The fixture shows a window whose root screen holds one focused text field. Helpers open each
 * kind of overlay and report the overlay stack's levels from bottom to top, which widget a point
 * hits, and where keyboard focus is. The tests check that levels order the overlays whatever order
 * they open in, and that the topmost overlay takes taps, focus and shortcuts from what lies
 * beneath it. They also check that closing overlays hands these back down in turn to the root
 * field, and that overlays follow the window's size.
 */
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/overlays/OverlayStack.h"
#include "platform/qt/overlays/ProgressHUD.h"
#include "tests/support/UiTest.h"

#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using platform::AlertAction;
using platform::AlertController;
using platform::ModalOverlay;
using platform::OverlayStack;
using platform::ProgressHUD;
using platform::ViewController;

namespace {

// A screen with one text field.
class FieldScreen : public ViewController {
public:
    explicit FieldScreen(const QString& name)
    {
        setObjectName(name);
        setBackgroundColor(Qt::white);
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        field->setObjectName(name + QStringLiteral("Field"));
        layout->addWidget(field);
        layout->addStretch();
    }
    QLineEdit* field;
};

// The phone window with a screen in it, and the three kinds of overlay to put over it.
class ModalOverlayTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<platform::PhoneWindow>();
        root = new FieldScreen(QStringLiteral("root"));
        window->setRootViewController(root);
        window->show();
        window->activateWindow();
        // The focus checks mean nothing until the window is active, so setup stops here if it
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The root field holds focus at the start, and the tests expect focus back there once
        // every overlay has gone.
        root->field->setFocus();
        processEvents();
    }

    void openAlert()
    {
        alert =
            new AlertController(QStringLiteral("Error"), QStringLiteral("Bad request"), AlertController::Style::Alert);
        // One default action, Okay, which the tests tap to close the alert; it is presented over
        // the root without animation.
        alert->addAction({QStringLiteral("Okay"), AlertAction::Style::Default, {}});
        ASSERT_TRUE(alert->present(root, false));
    }
    void openSheet()
    {
        sheet = new FieldScreen(QStringLiteral("sheet"));
        // A page sheet with only the medium detent covers the lower half of the window.
        sheet->setModalPresentationStyle(ViewController::PresentationStyle::PageSheet);
        sheet->setSheetDetents({ViewController::SheetDetent::Medium});
        root->presentViewController(sheet, true);
    }
    // Adds an animated progress HUD over the whole window.
    void openProgress() { hud = ProgressHUD::showHUDAddedTo(window.get(), true); }

    std::vector<ModalOverlay::Level> levels() const
    {
        std::vector<ModalOverlay::Level> shown;
        // The stack is read from bottom to top, which is how the tests below index it.
        for (ModalOverlay* overlay : window->overlays().overlays())
            shown.push_back(overlay->level());
        return shown;
    }
    bool inside(const QWidget* outer, const QWidget* widget) const
    {
        // Null-safe: a missing widget is never inside, and a widget counts as inside itself.
        return widget && (widget == outer || outer->isAncestorOf(widget));
    }
    // childAt gives the deepest visible child at a point in window coordinates, which is what a
    // tap there would reach.
    QWidget* hitAt(const QPoint& point) const { return window->childAt(point); }

    std::unique_ptr<platform::PhoneWindow> window;
    FieldScreen* root = nullptr;
    QPointer<AlertController> alert;
    QPointer<FieldScreen> sheet;
    QPointer<ProgressHUD> hud;
};

struct OrderRow {
    const char* name;
    std::string opening; // 'a' alert, 's' sheet, 'p' progress overlay, in the order they open
    friend void PrintTo(const OrderRow& row, std::ostream* out) { *out << row.name; }
};

class OverlayOrderTest : public ModalOverlayTest, public ::testing::WithParamInterface<OrderRow> {};

TEST_P(OverlayOrderTest, WindowStacksAlertsAboveSheetsAboveProgressWhateverTheOrderTheyOpen)
{
    // Any letter other than a or s opens a progress overlay.
    for (char kind : GetParam().opening) {
        if (kind == 'a')
            openAlert();
        else if (kind == 's')
            openSheet();
        else
            openProgress();
    }
    processEvents();
    using Level = ModalOverlay::Level;
    // Levels, not opening order, fix the stack: progress at the bottom, then the sheet, then the
    // alert.
    EXPECT_EQ(levels(), (std::vector<Level>{Level::Progress, Level::Sheet, Level::Alert}));
    // The centre of the lower quarter lies inside the medium sheet: on the default 390 by 844
    // window that is (195, 633), below the sheet's top at 422.
    const QPoint inSheet(window->width() / 2, window->height() * 3 / 4);
    EXPECT_TRUE(inside(alert, hitAt(inSheet))) << "the alert takes every tap";
    EXPECT_TRUE(inside(alert, window->focusWidget())) << "and the keyboard";
    screenshot(window.get(), QStringLiteral("all_three"));

    ASSERT_TRUE(alert->tapAction(QStringLiteral("Okay")));
    processEvents();
    EXPECT_TRUE(inside(sheet, hitAt(inSheet))) << "then the sheet";
    // The check uses the sheet's parent, its overlay layer, so a focused widget anywhere in that
    // layer counts.
    EXPECT_TRUE(inside(sheet->parentWidget(), window->focusWidget()));

    root->dismissViewControllerAnimated(true);
    processEvents();
    EXPECT_EQ(hitAt(inSheet), hud.data()) << "then the progress overlay";
    EXPECT_EQ(window->focusWidget(), hud.data());
    // Only the HUD may remain among the overlays still up.
    EXPECT_EQ(overlaysLeftUp(), QStringList{QStringLiteral("platform::ProgressHUD \"\"")});

    ProgressHUD::hideHUDForView(window.get(), true);
    processEvents();
    EXPECT_EQ(window->focusWidget(), root->field) << "the keyboard is back where it started";
    EXPECT_TRUE(window->overlays().overlays().empty());
}

INSTANTIATE_TEST_SUITE_P(Openings, OverlayOrderTest,
                         ::testing::Values(OrderRow{"progress_sheet_alert", "psa"},
                                           OrderRow{"alert_sheet_progress", "asp"},
                                           OrderRow{"sheet_alert_progress", "sap"},
                                           OrderRow{"alert_progress_sheet", "aps"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalOverlayTest, ProgressOverAViewOfAPresentedScreenSitsInsideItsSheet)
{
    openSheet();
    processEvents();
    // The HUD covers the sheet's view rather than the window, and is shown without animation.
    hud = ProgressHUD::showHUDAddedTo(sheet, false);
    sheet->field->setFocus();
    processEvents();
    EXPECT_EQ(window->focusWidget(), hud.data()) << "the overlay keeps the keyboard from the view it covers";

    openAlert();
    const auto overlays = window->overlays().overlays();
    ASSERT_EQ(overlays.size(), 3u);
    EXPECT_EQ(overlays[0], sheet->parentWidget()) << "the sheet's layer";
    EXPECT_EQ(overlays[1], hud.data()) << "above its sheet, although progress overlays are the lowest level";
    EXPECT_EQ(overlays[2], alert.data());
    // keeperOf names the overlay that keeps focus away from a widget: here the topmost alert, not
    // the HUD that covers the field directly.
    EXPECT_EQ(window->overlays().keeperOf(sheet->field), alert.data());

    alert->tapAction(QStringLiteral("Okay"));
    processEvents();
    // Closing the alert gives focus to the next keeper down, the HUD, not to the sheet's field.
    EXPECT_EQ(window->focusWidget(), hud.data());
    ProgressHUD::hideHUDForView(sheet, false);
    processEvents();
    // Once the HUD is gone, focus returns to the field it covered.
    EXPECT_EQ(window->focusWidget(), sheet->field);
}

TEST_F(ModalOverlayTest, PresentedScreenKeepsTheKeyboardAndGivesItBack)
{
    openSheet();
    processEvents();
    // The sheet's parent is the overlay layer that fills the window, including the dimmed area
    // above the sheet.
    QWidget* layer = sheet->parentWidget();
    EXPECT_TRUE(inside(layer, window->focusWidget())) << "the screen beneath no longer has the keyboard";

    // Focus moved beneath by code comes back; typing never reaches the screen beneath.
    root->field->setFocus();
    processEvents();
    // Focus set on the root field by code is pulled back into the layer once events run.
    EXPECT_TRUE(inside(layer, window->focusWidget()));
    QTest::keyClicks(window->focusWidget(), QStringLiteral("abc"));
    // Typing at whatever holds focus leaves the root field empty.
    EXPECT_TRUE(root->field->text().isEmpty());

    // Tab goes round the sheet only.
    for (int i = 0; i < 4; ++i) {
        // Four Tab presses on a sheet with a single field check that focus wraps inside the layer
        // and never escapes to the root.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(inside(layer, window->focusWidget())) << "step " << i;
    }
    sheet->field->setFocus();
    QTest::keyClicks(sheet->field, QStringLiteral("42"));
    EXPECT_EQ(sheet->field->text(), QStringLiteral("42")) << "the sheet's own field types";

    // Taps on the dimmed part go nowhere.
    const QPoint aboveSheet(window->width() / 2, 40);
    // At y = 40, above the medium sheet's top, the hit is the layer itself, which swallows the
    // tap.
    EXPECT_EQ(hitAt(aboveSheet), layer);

    root->dismissViewControllerAnimated(true);
    processEvents();
    // Dismissal returns focus to the root field that held it before.
    EXPECT_EQ(window->focusWidget(), root->field);
}

TEST_F(ModalOverlayTest, ShortcutsBeneathAreOffWhileTheSheetsOwnStillWork)
{
    int beneath = 0;
    int own = 0;
    auto* windowShortcut = new QShortcut(QKeySequence(Qt::Key_F5), window.get());
    QObject::connect(windowShortcut, &QShortcut::activated, [&] { ++beneath; });
    openSheet();
    processEvents();
    auto* sheetShortcut = new QShortcut(QKeySequence(Qt::Key_F6), sheet);
    // WidgetWithChildrenShortcut lets F6 fire while focus is on the sheet or any of its children,
    // such as its field.
    sheetShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(sheetShortcut, &QShortcut::activated, [&] { ++own; });
    sheet->field->setFocus();

    QTest::keyClick(window->focusWidget(), Qt::Key_F5);
    QTest::keyClick(window->focusWidget(), Qt::Key_F6);
    // The window's F5 shortcut stays off while the sheet is up.
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(own, 1);

    root->dismissViewControllerAnimated(false);
    processEvents();
    QTest::keyClick(window->focusWidget(), Qt::Key_F5);
    EXPECT_EQ(beneath, 1) << "the window's shortcut works again once the sheet has gone";
}

TEST_F(ModalOverlayTest, OverlaysFollowTheirHostsSize)
{
    openSheet();
    openProgress();
    processEvents();
    // 320 by 600 keeps the expected numbers simple: each overlay fills the window, and the medium
    // sheet's top lands at 600 / 2 = 300.
    window->resize(320, 600);
    processEvents();
    for (ModalOverlay* overlay : window->overlays().overlays())
        EXPECT_EQ(overlay->geometry(), window->rect()) << overlay->metaObject()->className();
    EXPECT_EQ(sheet->geometry().top(), 300) << "the medium sheet keeps half the window";
    ProgressHUD::hideHUDForView(window.get(), false);
}

} // namespace
