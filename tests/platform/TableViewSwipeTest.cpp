/*
 * Tests the swipe-to-delete action of the table view: a left drag, a touch swipe or the Delete key
 * on an editable row reveals a trailing Delete button, and pressing it commits through the data
 * source's commitEditingStyle. The fixture builds on TableViewFixture and makes only even rows
 * editable. It drives input into the viewport with QTest, and the tests read back
 * indexPathForSwipedRow, each cell's reveal and button geometry, and the source's recorded
 * selections and commits. The parameterised suite checks which drags open a row. The other tests
 * check closing by tap, back-drag, scrolling, editing mode and reload, Escape and the key path,
 * and that the open row follows when a row above it is deleted.
 */
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewCell.h"
#include "tests/platform/TableViewFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <string>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

class TableViewSwipeFixture : public TableViewFixture {
protected:
    void SetUp() override
    {
        TableViewFixture::SetUp();
        // Odd rows are read-only, as a row the screen does not let go of.
        m_source.editable = [](const IndexPath& indexPath) { return indexPath.row % 2 == 0; };
    }

    // Presses on the row's centre, moves by (dx, dy) in a few steps, and lets go.
    void dragRow(const IndexPath& indexPath, int dx, int dy)
    {
        // Viewport coordinates, because every event is sent to the viewport rather than to the
        // table or the cell.
        const QPoint start = viewportCentre(indexPath);
        QTest::mousePress(m_table->viewport(), Qt::LeftButton, {}, start);
        // Four moves at a quarter, a half, three quarters and the full offset; integer division
        // rounds toward zero, so dx -45 gives -11, -22, -33, -45.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(m_table->viewport(), start + QPoint(dx * step / 4, dy * step / 4));
        // The last move already reached (dx, dy), so the release adds no further movement.
        QTest::mouseRelease(m_table->viewport(), Qt::LeftButton, {}, start + QPoint(dx, dy));
    }

    void openRow(const IndexPath& indexPath)
    {
        // -150 goes well beyond the -45 drag that opens a row in the cases below; ASSERT_EQ in a
        // helper returns only from the helper, so the calling test carries on after a failure.
        dragRow(indexPath, -150, 0);
        ASSERT_EQ(m_table->indexPathForSwipedRow(), indexPath);
    }

    void expectAllClosed()
    {
        // Checks both the table's record and every visible cell, so a cell left slid open while
        // the table reports nothing open still fails.
        EXPECT_EQ(m_table->indexPathForSwipedRow(), std::nullopt);
        for (TableViewCell* cell : m_table->visibleCells()) {
            EXPECT_EQ(cell->swipeReveal(), 0);
            EXPECT_FALSE(cell->swipeDeleteButton()->isVisible());
        }
    }
};

// One drag per case: the row in section 0, the total offset, whether editing mode is switched on
// first, and whether the row must end up open.
struct DragCase {
    std::string name;
    int row;
    int dx;
    int dy;
    bool editing;
    bool opens;

    // Makes gtest print the case name instead of the struct's raw bytes in failure messages.
    friend void PrintTo(const DragCase& drag, std::ostream* stream) { *stream << drag.name; }
};

class TableViewSwipeDragTest : public TableViewSwipeFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TableViewSwipeDragTest, OnlyALongEnoughDragLeftOnADeletableRowRevealsDelete)
{
    const DragCase& drag = GetParam();
    showRows({TableViewTestSource::rowTexts(20)});
    m_table->setEditing(drag.editing);
    // Section 0; the fixture makes even rows editable and odd rows read-only.
    const IndexPath row{0, drag.row};

    dragRow(row, drag.dx, drag.dy);

    // A drag, opening or not, must never count as a tap that selects the row.
    EXPECT_TRUE(m_source.selections.empty()) << "a drag never opens the row";
    EXPECT_TRUE(m_source.commits.empty()) << "revealing is not deleting";
    if (!drag.opens) {
        expectAllClosed();
        return;
    }
    EXPECT_EQ(m_table->indexPathForSwipedRow(), row);
    TableViewCell* cell = cellAt(row);
    ASSERT_NE(cell, nullptr);
    QAbstractButton* button = cell->swipeDeleteButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Delete"));
    // QRect::right() is left + width - 1, hence the + 1 when checking that the button is flush
    // with the cell's right edge.
    EXPECT_EQ(button->width(), TableViewCell::swipeActionWidth);
    EXPECT_EQ(button->geometry().right() + 1, cell->width()) << "the action sits on the trailing edge";
    EXPECT_EQ(cell->contentView()->x(), -TableViewCell::swipeActionWidth) << "the content slides out of its way";
    screenshot(m_table.get(), QString::fromStdString(drag.name));
}

// justPastHalf at -45 (with 3 down) opens while shortLeft at -30 does not, so the opening distance
// lies between those two; mostlyDown moves more vertically than horizontally; readOnlyRow uses odd
// row 3, which canEditRowAtIndexPath refuses; whileEditing drags with editing mode on. The last
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Drags, TableViewSwipeDragTest,
                         ::testing::Values(DragCase{"farLeft", 2, -200, 0, false, true},
                                           DragCase{"justPastHalf", 4, -45, 3, false, true},
                                           DragCase{"shortLeft", 2, -30, 0, false, false},
                                           DragCase{"right", 2, 150, 0, false, false},
                                           DragCase{"mostlyDown", 2, -40, 60, false, false},
                                           DragCase{"readOnlyRow", 3, -200, 0, false, false},
                                           DragCase{"whileEditing", 2, -200, 0, true, false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

class TableViewSwipeTest : public TableViewSwipeFixture {};

TEST_F(TableViewSwipeTest, PressingDeleteCommitsTheSameDeleteAsEditingMode)
{
    showRows({TableViewTestSource::rowTexts(20)});
    openRow({0, 4});
    QAbstractButton* button = cellAt({0, 4})->swipeDeleteButton();
    // The button must expose the name "Delete" to accessibility as well as show it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Delete"));

    QTest::mouseClick(button, Qt::LeftButton);

    // deleteOnCommit is on by default, so the source erases row 4 and tells the table: 19 rows
    // remain and the former "Row 5" now sits at index 4.
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_EQ(m_table->numberOfRowsInSection(0), 19);
    EXPECT_EQ(cellAt({0, 4})->text(), QStringLiteral("Row 5"));
    expectAllClosed();
    EXPECT_TRUE(m_source.selections.empty());
    screenshot(m_table.get(), QStringLiteral("afterDelete"));
}

TEST_F(TableViewSwipeTest, ARefusedDeleteLeavesTheRowOpenToTryAgain)
{
    // As when the store fails to save: the screen keeps the row and tells the table nothing.
    m_source.deleteOnCommit = false;
    showRows({TableViewTestSource::rowTexts(6)});
    openRow({0, 2});

    QTest::mouseClick(cellAt({0, 2})->swipeDeleteButton(), Qt::LeftButton);
    // With deleteOnCommit off the source records the commit but changes neither its data nor the
    // table, so the row stays open and the button can be pressed again; both presses are recorded.
    EXPECT_EQ(m_table->indexPathForSwipedRow(), (IndexPath{0, 2}));
    QTest::mouseClick(cellAt({0, 2})->swipeDeleteButton(), Qt::LeftButton);
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 2}, {0, 2}}));
    // rowTexts(6) gives "Row 0" to "Row 5", so index 2 still shows its own text.
    EXPECT_EQ(cellAt({0, 2})->text(), QStringLiteral("Row 2"));
}

TEST_F(TableViewSwipeTest, ATouchElsewhereOrOnTheOpenRowClosesItWithoutOpeningARow)
{
    showRows({TableViewTestSource::rowTexts(20)});
    openRow({0, 2});
    // The tap on row 6 only closes the open row; it must not also select row 6.
    clickRow({0, 6});
    expectAllClosed();
    EXPECT_TRUE(m_source.selections.empty()) << "the touch that closes the action opens nothing";

    openRow({0, 2});
    clickRow({0, 2});
    expectAllClosed();
    EXPECT_TRUE(m_source.selections.empty());

    // This third tap comes with nothing open, so it reaches didSelectRowAtIndexPath.
    clickRow({0, 2});
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{0, 2}})) << "with nothing open a tap opens the row";
}

TEST_F(TableViewSwipeTest, DraggingTheOpenRowBackRightClosesIt)
{
    showRows({TableViewTestSource::rowTexts(20)});
    openRow({0, 2});
    // 20 pixels right leaves the row open; the later 60-pixel drag closes it, and neither drag
    // commits a delete.
    dragRow({0, 2}, 20, 0);
    EXPECT_EQ(m_table->indexPathForSwipedRow(), (IndexPath{0, 2})) << "a nudge leaves it open";
    dragRow({0, 2}, 60, 0);
    expectAllClosed();
    EXPECT_TRUE(m_source.commits.empty());
}

TEST_F(TableViewSwipeTest, ScrollingEditingAndUpdatesPutTheOpenRowBack)
{
    showRows({TableViewTestSource::rowTexts(40)});
    openRow({0, 2});
    const QPoint inside(20, 20);
    // A small wheel scroll, with both pixel and angle delta at -10, sent straight to the viewport
    // in the ScrollUpdate phase.
    QWheelEvent wheel(inside, m_table->viewport()->mapToGlobal(inside), QPoint(0, -10), QPoint(0, -10), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(m_table->viewport(), &wheel);
    expectAllClosed();

    openRow({0, 4});
    m_table->setEditing(true);
    expectAllClosed();
    m_table->setEditing(false);

    // A row deleted above the open one: it stays open as it moves up.
    openRow({0, 6});
    // The data is erased before the table is told, the same order commitEditingStyle uses, so the
    // row count the table reads afterwards matches.
    m_source.sections[0].erase(m_source.sections[0].begin());
    m_table->deleteRowsAtIndexPaths({{0, 0}}, TableView::RowAnimation::None);
    // The open row moves from index 6 to 5 and its cell stays slid open.
    EXPECT_EQ(m_table->indexPathForSwipedRow(), (IndexPath{0, 5}));
    EXPECT_TRUE(cellAt({0, 5})->isSwipeOpen());
    // A reload closes the action; layoutIfNeeded runs first so that visibleCells returns the
    // reloaded cells.
    m_table->reloadData();
    m_table->layoutIfNeeded();
    expectAllClosed();
}

TEST_F(TableViewSwipeTest, TheDeleteKeyOpensTheActionThenConfirms)
{
    showRows({TableViewTestSource::rowTexts(10)});
    m_table->setFocus();
    // Row 3 is odd and so not editable, so the Delete key must reveal nothing for it.
    m_table->selectRowAtIndexPath(IndexPath{0, 3}, TableView::ScrollPosition::None);
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    expectAllClosed();

    m_table->selectRowAtIndexPath(IndexPath{0, 2}, TableView::ScrollPosition::None);
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    EXPECT_EQ(m_table->indexPathForSwipedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(m_source.commits.empty()) << "one key press only reveals, as one swipe does";
    // Escape closes the action without committing.
    QTest::keyClick(m_table.get(), Qt::Key_Escape);
    expectAllClosed();

    // Row 2 is still selected, so the first Delete reveals the action again and the second
    // confirms it, giving one commit and 9 rows.
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(m_table->numberOfRowsInSection(0), 9);
}

TEST_F(TableViewSwipeTest, AFingerSwipesAsTheMouseDoes)
{
    showRows({TableViewTestSource::rowTexts(20)});
    // Static, so the touch device is created once and kept for the rest of the process.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    const QPoint start = viewportCentre({0, 2});
    // Touch point 0 moves 40 pixels left per step and is released at -160, past the -150 that
    // openRow uses with the mouse.
    QTest::touchEvent(m_table->viewport(), touchScreen).press(0, start);
    for (int step = 1; step <= 4; ++step)
        QTest::touchEvent(m_table->viewport(), touchScreen).move(0, start - QPoint(40 * step, 0));
    QTest::touchEvent(m_table->viewport(), touchScreen).release(0, start - QPoint(160, 0));
    processEvents();

    EXPECT_EQ(m_table->indexPathForSwipedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(cellAt({0, 2})->swipeDeleteButton()->isVisible());
    EXPECT_TRUE(m_source.selections.empty());
}
