/*
 * Exercises the history screen that the card screen's history key presents, with records put in
 * the store through the fixture's storeLookup and the table driven by real mouse events.
 * openHistory must run first: it sets historyNav, which later checks use for pushes and for
 * dismissal, and it returns the controller that every other helper takes. Rows are checked by the
 * number each visible cell shows. Stored rows are counted through a separate raw connection. The
 * edit button is checked both by its image name and by comparing its rendered icon with a named
 * asset.
 */
#include "cards/HistoryViewController.h"
#include "app/SharedColors.h"
#include "cards/DetailViewController.h"
#include "cards/HistoryCardViewCell.h"
#include "cards/ScreenOperations.h"
#include "platform/core/Console.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/table/TableViewCell.h"
#include "tests/cards/CardScreensFixture.h"
#include "tests/cards/LookupStoreFixture.h"
#include "ui/UITextFieldXC.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

using platform::IndexPath;

// historyNav stays null until openHistory finds a navigation stack presented over the card screen.
class HistoryViewControllerTest : public cardstest::CardScreensFixture {
protected:
    // Presses the card screen's history key and waits until the history is up.
    HistoryViewController* openHistory()
    {
        QTest::mouseClick(home->btnPlusMinus, Qt::LeftButton);
        auto* presented = qobject_cast<platform::NavigationController*>(home->presentedViewController());
        EXPECT_NE(presented, nullptr) << "the history key presents the history's own navigation stack";
        if (!presented)
            return nullptr;
        // Waits until the presented stack's top edge reaches zero before reading controllers, then
        // lets queued events run so the history has loaded.
        EXPECT_TRUE(QTest::qWaitFor([&] { return presented->y() == 0; }, cardstest::kPatience));
        processEvents();
        historyNav = presented;
        auto* history = qobject_cast<HistoryViewController*>(presented->topViewController());
        EXPECT_NE(history, nullptr);
        // Lays the table out now so that cells exist for the visible rows before any test reads
        // them.
        if (history)
            history->tblHistory->layoutIfNeeded();
        return history;
    }

    QPushButton* closeButton(HistoryViewController* history) const
    {
        return history->findChild<QPushButton*>("btnClose");
    }

    HistoryCardViewCell* cellAt(HistoryViewController* history, int row)
    {
        // The history table has a single section, so every row is addressed as section 0.
        return qobject_cast<HistoryCardViewCell*>(history->tblHistory->cellForRowAtIndexPath({0, row}));
    }

    std::vector<QString> shownNumbers(HistoryViewController* history)
    {
        std::vector<QString> numbers;
        // Relayout first, so the list reflects a deletion made just before this call.
        history->tblHistory->layoutIfNeeded();
        // Only rows on screen are read. The tests that compare whole lists use few enough records
        // to fit.
        for (const IndexPath& path : history->tblHistory->indexPathsForVisibleRows())
            numbers.push_back(cellAt(history, path.row)->lblCardNumber->text());
        return numbers;
    }

    QImage editButtonImage(HistoryViewController* history) const
    {
        const QSize size = history->barEditButton->iconSize();
        // Renders the icon at the button's own icon size so that expectEditImage can compare it
        // pixel for pixel with the asset loaded at that same size.
        return history->barEditButton->icon().pixmap(size).toImage();
    }
    void expectEditImage(HistoryViewController* history, const char* name)
    {
        EXPECT_EQ(editButtonImage(history), assetImage(name, history->barEditButton->iconSize())) << name;
    }

    // Opens the row's swipe action with a drag to the left and presses "Delete".
    void swipeDelete(HistoryViewController* history, int row)
    {
        platform::TableView* table = history->tblHistory;
        // Scrolling the row to the top keeps its centre inside the viewport for the drag.
        table->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top);
        table->layoutIfNeeded();
        // rectForRowAtIndexPath is in content coordinates. Subtracting the content offset turns it
        // into viewport coordinates for the mouse events.
        const QRect rect = table->rectForRowAtIndexPath({0, row}).translated(0, -table->contentOffset());
        const QPoint start = rect.center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, start);
        // Four moves with integer division give offsets of 37, 75, 112 and 150 pixels to the left,
        // so the drag reads as a gradual swipe rather than a jump.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(table->viewport(), start + QPoint(-150 * step / 4, 0));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, start + QPoint(-150, 0));
        // The drag must leave exactly this row swiped open, or the cell's delete button would not
        // be shown.
        ASSERT_EQ(table->indexPathForSwipedRow(), (IndexPath{0, row}));
        QAbstractButton* button = cellAt(history, row)->swipeDeleteButton();
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // In delete mode, presses the row's delete control.
    void deleteInDeleteMode(HistoryViewController* history, int row)
    {
        platform::TableView* table = history->tblHistory;
        // Delete controls exist only while the table is editing, so a test must call tapEdit
        // first.
        ASSERT_TRUE(table->isEditing());
        table->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top);
        table->layoutIfNeeded();
        QAbstractButton* control = cellAt(history, row)->deleteControl();
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(control->accessibleName(), "Delete");
        QTest::mouseClick(control, Qt::LeftButton);
    }

    void tapEdit(HistoryViewController* history) { QTest::mouseClick(history->barEditButton, Qt::LeftButton); }

    long long storedCount()
    {
        // Opens its own connection on every call, so the count is what reached the store file, not
        // what the controller holds in memory.
        cardstest::RawStore raw(storePath());
        return raw.count();
    }

    platform::NavigationController* historyNav = nullptr;
};

// With an empty store, the message replaces the table, and the edit button shows black whether
// delete mode is on or off.
TEST_F(HistoryViewControllerTest, AnEmptyStoreShowsTheMessageAndBothTapsKeepBlack)
{
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(historyNav->isNavigationBarHidden());
    EXPECT_TRUE(history->tblHistory->isHidden());
    EXPECT_TRUE(history->lblEmptyState->isVisible());
    EXPECT_EQ(history->lblEmptyState->text(), "There are no more records.");
    EXPECT_EQ(history->lblEmptyState->palette().color(QPalette::WindowText), SharedColors::textColorHome().value());
    // The image name stays empty until the button is first pressed, while the icon from the form
    // already matches deleteBlack.
    EXPECT_TRUE(history->editButtonImageName().isEmpty()) << "the form's image until the button is used";
    expectEditImage(history, "deleteBlack");
    EXPECT_FALSE(history->selectedTab.has_value());
    screenshot(window.get(), "empty");

    tapEdit(history);
    EXPECT_TRUE(history->tblHistory->isEditing());
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
    tapEdit(history);
    EXPECT_FALSE(history->tblHistory->isEditing());
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
}

TEST_F(HistoryViewControllerTest, ControlsAndOutletsAreNamedForAssistiveTechnology)
{
    storeLookup("1234 56");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(closeButton(history)->accessibleName(), "Close");
    EXPECT_EQ(history->barEditButton->accessibleName(), "Delete mode");
    // Each of these outlets carries its own object name as its accessible description.
    for (const char* outlet : {"lblEmptyState", "tblHistory", "barEditButton"})
        EXPECT_EQ(history->findChild<QWidget*>(outlet)->accessibleDescription(), outlet);
    HistoryCardViewCell* cell = cellAt(history, 0);
    ASSERT_NE(cell, nullptr);
    for (QWidget* outlet :
         {static_cast<QWidget*>(cell->lblCardNumber), static_cast<QWidget*>(cell->imgLogo),
          static_cast<QWidget*>(cell->lblCardHolder), static_cast<QWidget*>(cell->lblCardPlaceholder)})
        EXPECT_EQ(outlet->accessibleDescription(), outlet->objectName());
    tapEdit(history);
    // The edit button is checkable, so its on/off state is what gets reported.
    EXPECT_TRUE(history->barEditButton->isChecked()) << "a screen reader hears the mode";
    EXPECT_EQ(cell->deleteControl()->accessibleName(), "Delete");
}

TEST_F(HistoryViewControllerTest, RowsShowNumbersAndMasksInStoreOrder)
{
    // Each pair is a number as typed and the mask expected after it. Six digits give "XX XXXX
    // XXXX", seven give "X XXXX XXXX", eight give "XXXX XXXX", and nine or more give no mask. The
    // fifth entry repeats the first, so a duplicate number stays a separate row.
    const std::vector<std::pair<std::string, QString>> lookups{{"1234 56", "XX XXXX XXXX"},
                                                               {"1234 567", "X XXXX XXXX"},
                                                               {"1234 5678", "XXXX XXXX"},
                                                               {"1234 5678 9", ""},
                                                               {"1234 56", "XX XXXX XXXX"}};
    for (const auto& [number, mask] : lookups)
        storeLookup(number);
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->tblHistory->isHidden());
    EXPECT_TRUE(history->lblEmptyState->isHidden());
    // The hidden message label is also emptied, not just hidden.
    EXPECT_EQ(history->lblEmptyState->text(), "");
    ASSERT_EQ(history->tblHistory->numberOfRowsInSection(0), 5);
    EXPECT_EQ(history->tblHistory->separatorStyle(), platform::TableView::SeparatorStyle::None);
    screenshot(window.get(), "list");
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // Scrolling first makes the row's cell exist before it is read.
        history->tblHistory->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top);
        history->tblHistory->layoutIfNeeded();
        HistoryCardViewCell* cell = cellAt(history, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->lblCardNumber->text(), QString::fromStdString(lookups[row].first));
        EXPECT_EQ(cell->lblCardPlaceholder->text(), lookups[row].second);
        // Every row is 225 pixels tall.
        EXPECT_EQ(history->tblHistory->rectForRowAtIndexPath({0, row}).height(), 225);
    }
}

TEST_F(HistoryViewControllerTest, AReusedRowNeverKeepsAnotherRecordsMask)
{
    // Masked and unmasked numbers in turn: every reused cell goes from one to the other.
    for (int i = 0; i < 24; ++i)
        storeLookup(i % 2 == 0 ? "4111 11" : "4111 1111 1111 1");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    platform::TableView* table = history->tblHistory;
    // end is the last offset at which the viewport is still filled with rows.
    const int end = table->contentHeight() - table->viewport()->height();
    // A step of 97 is not a multiple of the 225-pixel row height, so rows enter and leave at
    // varied positions and cells are handed between even and odd rows.
    for (int offset = 0; offset <= end; offset += 97) {
        table->setContentOffset(offset);
        table->layoutIfNeeded();
        for (const IndexPath& path : table->indexPathsForVisibleRows()) {
            HistoryCardViewCell* cell = cellAt(history, path.row);
            // Even rows hold the six-digit number and must show the mask. Odd rows hold the
            // thirteen-digit number and must show none.
            EXPECT_EQ(cell->lblCardPlaceholder->text(), path.row % 2 == 0 ? "XX XXXX XXXX" : "") << path;
        }
    }
    // Fewer than ten cells made for 24 rows shows that cells were recycled rather than made per
    // row.
    EXPECT_LT(table->cellsMade(), 10) << "rows are reused while scrolling";
}

TEST_F(HistoryViewControllerTest, DeletingAMiddleThenTheLastRowInDeleteMode)
{
    storeLookup("1111 11");
    storeLookup("2222 22");
    storeLookup("3333 33");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    tapEdit(history);
    // Entering delete mode with records present turns the button red.
    EXPECT_EQ(history->editButtonImageName(), "deleteRed");
    expectEditImage(history, "deleteRed");
    screenshot(window.get(), "delete_mode");

    deleteInDeleteMode(history, 1);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(shownNumbers(history), (std::vector<QString>{"1111 11", "3333 33"})) << "the rows after it move up";
    EXPECT_EQ(history->arrData()->size(), 2u);
    EXPECT_EQ(history->editButtonImageName(), "deleteRed") << "the button keeps its image";

    // After the first deletion, row 1 now holds "3333 33". Deleting it and then row 0 empties the
    // store.
    deleteInDeleteMode(history, 1);
    deleteInDeleteMode(history, 0);
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(history->tblHistory->isHidden());
    EXPECT_TRUE(history->lblEmptyState->isVisible());
    EXPECT_EQ(history->lblEmptyState->text(), "There are no more records.");
    // Emptying the list turns the button back to black, while the table stays in editing mode.
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
    expectEditImage(history, "deleteBlack");
    EXPECT_TRUE(history->tblHistory->isEditing()) << "the mode itself is left alone";
    screenshot(window.get(), "emptied");

    tapEdit(history);
    EXPECT_FALSE(history->tblHistory->isEditing());
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
    tapEdit(history);
    EXPECT_TRUE(history->tblHistory->isEditing());
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
}

// name becomes the test's suffix. swipe chooses between the swipe route and the delete-mode route.
struct RouteCase {
    std::string name;
    bool swipe;
};

class HistoryDeleteRouteTest : public HistoryViewControllerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(HistoryDeleteRouteTest, SwipeAndDeleteModeEndInTheSameDeletion)
{
    storeLookup("1111 11");
    storeLookup("2222 22");
    storeLookup("3333 33");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    // Keeps the first and third record objects. The later comparison is by shared_ptr, so the
    // records left in memory must be these very objects, not reloaded copies.
    const auto kept = std::vector<std::shared_ptr<RezOdevi>>{history->arrData()->at(0), history->arrData()->at(2)};
    if (GetParam().swipe) {
        swipeDelete(history, 1);
    } else {
        tapEdit(history);
        deleteInDeleteMode(history, 1);
    }
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(*history->arrData(), kept);
    EXPECT_EQ(history->tblHistory->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shownNumbers(history), (std::vector<QString>{"1111 11", "3333 33"}));
    // No row may be left swiped open after the deletion.
    EXPECT_EQ(history->tblHistory->indexPathForSwipedRow(), std::nullopt);
    screenshot(window.get(), "after");
}

INSTANTIATE_TEST_SUITE_P(Routes, HistoryDeleteRouteTest,
                         ::testing::Values(RouteCase{"swipe", true}, RouteCase{"deleteMode", false}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST_F(HistoryViewControllerTest, AFailedSaveLeavesTheRowAndTheNextTryDeletesIt)
{
    storeLookup("1111 11");
    storeLookup("2222 22");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    cardstest::RawStore raw(storePath());
    // The raw store refuses deletions from here on, so the controller's save fails.
    raw.refuseDeletes();
    // Capture starts after the history has opened, so only output from the failed deletion is
    // counted.
    platform::ConsoleCapture console;

    swipeDelete(history, 0);
    EXPECT_EQ(raw.count(), 2);
    EXPECT_EQ(history->tblHistory->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shownNumbers(history), (std::vector<QString>{"1111 11", "2222 22"}));
    // The failure yields exactly one console line, carrying the error's domain text.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines().front().find("Error Domain="), std::string::npos);
    EXPECT_EQ(platform::AlertController::current(window.get()), nullptr) << "no alert from this screen";
    screenshot(window.get(), "refused");

    raw.allowDeletes();
    // The row is still swiped open after the refusal, so its delete button can be pressed again
    // without another drag.
    QTest::mouseClick(cellAt(history, 0)->swipeDeleteButton(), Qt::LeftButton);
    EXPECT_EQ(raw.count(), 1);
    EXPECT_EQ(shownNumbers(history), (std::vector<QString>{"2222 22"}));
}

TEST_F(HistoryViewControllerTest, ATapOpensTheSameRecordOnTheHistorysOwnStack)
{
    storeLookup("1111 11", false);
    storeLookup("2222 2222", true);
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    const auto tapped = history->arrData()->at(1);
    const QRect row = history->tblHistory->rectForRowAtIndexPath({0, 1});
    // Clicks the centre of row 1, turned from content coordinates into viewport coordinates.
    QTest::mouseClick(history->tblHistory->viewport(), Qt::LeftButton, {},
                      row.center() - QPoint(0, history->tblHistory->contentOffset()));
    settle(historyNav);
    auto* details = qobject_cast<DetailViewController*>(historyNav->topViewController());
    ASSERT_NE(details, nullptr);
    // The detail screen receives the same shared record, not a copy read again from the store.
    EXPECT_EQ(details->cardDetails, tapped) << "that very record object";
    EXPECT_EQ(nav->topViewController(), home) << "nothing is pushed on the card screen's stack";
    // The history's navigation bar shows while the detail screen is on top, and is hidden again on
    // return.
    EXPECT_FALSE(historyNav->isNavigationBarHidden());
    settleForScreenshot();
    screenshot(window.get(), "details");

    QTest::mouseClick(details->findChild<QPushButton*>("btnBack"), Qt::LeftButton);
    settle(historyNav);
    EXPECT_EQ(historyNav->topViewController(), history);
    EXPECT_TRUE(historyNav->isNavigationBarHidden());
    EXPECT_EQ(history->arrData()->at(1), tapped);
    // Coming back leaves the record list and its order as they were.
    EXPECT_EQ(shownNumbers(history).front(), "1111 11");
}

TEST_F(HistoryViewControllerTest, CloseInDeleteModeDismissesAndTheNextOpeningStartsAfresh)
{
    storeLookup("1111 11");
    HistoryViewController* first = openHistory();
    ASSERT_NE(first, nullptr);
    // A QPointer becomes null once the controller is destroyed, so the wait below proves that
    // closing destroyed it rather than hiding it.
    QPointer<HistoryViewController> watched = first;
    tapEdit(first);
    ASSERT_TRUE(first->tblHistory->isEditing());
    QTest::mouseClick(closeButton(first), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched; }, cardstest::kPatience));
    EXPECT_EQ(home->presentedViewController(), nullptr);

    HistoryViewController* second = openHistory();
    ASSERT_NE(second, nullptr);
    // A fresh controller is not editing and has an empty image name, even though the previous one
    // was closed while in delete mode.
    EXPECT_FALSE(second->tblHistory->isEditing());
    EXPECT_TRUE(second->editButtonImageName().isEmpty());
    expectEditImage(second, "deleteBlack");
    EXPECT_EQ(second->arrData()->size(), 1u);
}

TEST_F(HistoryViewControllerTest, CloseTakesAPushedResultScreenAlong)
{
    auto record = storeLookup("1111 11");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    // Pushes the detail screen straight onto the history's stack, without a tap.
    ScreenOperations::showCardDetails(record, *history);
    settle(historyNav);
    QPointer<platform::ViewController> details = historyNav->topViewController();
    ASSERT_NE(qobject_cast<DetailViewController*>(details.data()), nullptr);
    QPointer<HistoryViewController> watched = history;
    // The close action is called directly with a null sender.
    history->btnCloseAction(nullptr);
    // Both the history and the detail screen pushed on its stack must be destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched && !details; }, cardstest::kPatience));
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(HistoryViewControllerTest, LookupsAndDeletionsSurviveARestart)
{
    storeLookup("1111 11");
    storeLookup("2222 22");
    storeLookup("3333 33");
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    // Deletes the first record before closing, so the reopened list shows whether that deletion
    // persisted.
    swipeDelete(history, 0);
    QPointer<HistoryViewController> watched = history;
    QTest::mouseClick(closeButton(history), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched; }, cardstest::kPatience));

    // A new process on the same data folder.
    platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    HistoryViewController* reopened = openHistory();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(shownNumbers(reopened), (std::vector<QString>{"2222 22", "3333 33"}));
}

TEST_F(HistoryViewControllerTest, AFailedFetchShowsNoRowsAndKeepsTheFormsState)
{
    storeLookup("1111 11");
    cardstest::RawStore raw(storePath());
    // Dropping the table makes the history's fetch fail.
    ASSERT_EQ(raw.exec("DROP TABLE RezOdevi;"), SQLITE_OK);
    platform::ConsoleCapture console;
    HistoryViewController* history = openHistory();
    ASSERT_NE(history, nullptr);
    // The console shows exactly these two lines when the fetch fails.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"History call", "Failed"}));
    // An absent array marks a failed fetch, which differs from an empty store. In this case the
    // table stays visible and the message stays hidden.
    EXPECT_FALSE(history->arrData().has_value());
    EXPECT_EQ(history->tblHistory->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(history->lblEmptyState->isHidden());
    EXPECT_FALSE(history->tblHistory->isHidden());
    // With no records loaded, delete mode shows black.
    tapEdit(history);
    EXPECT_EQ(history->editButtonImageName(), "deleteBlack");
    screenshot(window.get(), "failed_fetch");
}

} // namespace
