/*
 * Checks where the table puts its rows and how few cell widgets it keeps doing so. Tests cover
 * long lists scrolled by offset and wheel, per-row heights (fixed, zero and automatic), multiple
 * sections, reloads down to no rows, and rows read only once the table is shown. Further tests
 * cover failures such as a missing prototype, settings written by property name, and replacing the
 * factory for an identifier. Each check goes through the fixture's source and helpers, comparing
 * row rects, visible texts and cell geometry against sums worked out in the test.
 */
#include "platform/core/Console.h"
#include "platform/qt/table/TableView.h"
#include "tests/platform/TableViewFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>

using platform::IndexPath;
using platform::TableView;

// An empty subclass that only names the suite.
class TableViewLayoutTest : public TableViewFixture {};

TEST_F(TableViewLayoutTest, AHundredThousandRowsKeepOnlyAScreenfulOfCellWidgets)
{
    // A hundred thousand rows against a 600-pixel view, to show that cell widgets grow with the
    // view and not with the data.
    showRows({TableViewTestSource::rowTexts(100000)});
    const int viewportHeight = m_table->viewport()->height();
    // The rows that fit in the viewport plus two, for the partly visible rows at the top and
    // bottom edges.
    const int screenful = viewportHeight / TableView::defaultRowHeight + 2;

    // Content height covers every row even though only a screenful of cells exists.
    EXPECT_EQ(m_table->contentHeight(), 100000 * TableView::defaultRowHeight);
    EXPECT_EQ(visibleTexts().front(), QStringLiteral("Row 0"));
    EXPECT_LE(m_cellsMade, screenful);

    // Scroll in steps that are not a multiple of the row height, well past the first screen.
    for (int step = 0; step < 60; ++step)
        m_table->setContentOffset(m_table->contentOffset() + 250);
    // Sixty steps of 250 pixels reach exactly 15000; 250 is not a multiple of the row height, so
    // the rows at the edges are cut part way.
    EXPECT_EQ(m_table->contentOffset(), 60 * 250);
    EXPECT_LE(m_cellsMade, screenful) << "scrolling made new cells instead of reusing";
    // Counts the cells waiting for reuse as well as those in view.
    EXPECT_LE(cellWidgetCount(), screenful);

    // The total of reuseCount over the visible cells must be above zero, proving that cells were
    // recycled.
    int reused = 0;
    for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows()) {
        SCOPED_TRACE(indexPath.row);
        TestRowCell* cell = cellAt(indexPath);
        ASSERT_NE(cell, nullptr);
        reused += cell->reuseCount();
        // A recycled cell must show its current row's text, map back to that row, and sit at the
        // row's top minus the offset.
        EXPECT_EQ(cell->text(), QStringLiteral("Row %1").arg(indexPath.row));
        EXPECT_EQ(m_table->indexPathForCell(cell), indexPath);
        EXPECT_EQ(cell->geometry().top(), m_table->rectForRowAtIndexPath(indexPath).top() - m_table->contentOffset());
        EXPECT_TRUE(cell->isVisible());
    }
    EXPECT_GT(reused, 0);

    // Brings the last row in with its bottom edge at the bottom of the viewport.
    m_table->scrollToRowAtIndexPath({0, 99999}, TableView::ScrollPosition::Bottom);
    const std::vector<IndexPath> visible = m_table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back(), (IndexPath{0, 99999}));
    EXPECT_EQ(visibleTexts().back(), QStringLiteral("Row 99999"));
    // QRect::bottom() is top plus height minus one, so adding one gives the row's lower edge,
    // which must equal the viewport height.
    EXPECT_EQ(cellAt({0, 99999})->geometry().bottom() + 1, viewportHeight);
    EXPECT_EQ(m_table->cellForRowAtIndexPath({0, 0}), nullptr) << "a row out of view has no cell";
    EXPECT_LE(m_cellsMade, screenful);
    // The table's own count of made cells must equal the factory's count.
    EXPECT_EQ(m_table->cellsMade(), m_cellsMade);
    screenshot(m_table.get(), QStringLiteral("scrolledToEnd"));
}

TEST_F(TableViewLayoutTest, WheelScrollsByPixelsNotByRows)
{
    showRows({TableViewTestSource::rowTexts(200)});
    const QPoint inside(20, 20);

    // One wheel notch down: angle delta -120, no pixel delta, no scroll phase.
    QWheelEvent notch(inside, m_table->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_table->viewport(), &notch);
    const int afterNotch = m_table->contentOffset();
    // A notch scrolls wheelScrollLines times 20 pixels, a fixed pixel step that does not depend on
    // row heights.
    EXPECT_EQ(afterNotch, QApplication::wheelScrollLines() * 20);

    // A touchpad-style update with a pixel delta of -7 in the ScrollUpdate phase.
    QWheelEvent touchpad(inside, m_table->viewport()->mapToGlobal(inside), QPoint(0, -7), QPoint(0, -7), Qt::NoButton,
                         Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(m_table->viewport(), &touchpad);
    // Pixel deltas are applied as given: 7 pixels more than after the notch.
    EXPECT_EQ(m_table->contentOffset(), afterNotch + 7);

    // The first row in view is the one under the top edge, part of it scrolled away.
    const IndexPath first = m_table->indexPathsForVisibleRows().front();
    // The first row in view is the offset divided by the row height, and its cell starts above the
    // viewport.
    EXPECT_EQ(first.row, (afterNotch + 7) / TableView::defaultRowHeight);
    EXPECT_LT(cellAt(first)->geometry().top(), 0);
}

struct HeightCase {
    std::string name;
    // The height each row gets, by index.
    std::function<int(int row)> height;

    friend void PrintTo(const HeightCase& heights, std::ostream* stream) { *stream << heights.name; }
};

class TableViewHeightTest : public TableViewFixture, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(TableViewHeightTest, RowsSitAtTheSumOfTheHeightsAbove)
{
    const HeightCase& heights = GetParam();
    constexpr int kRows = 300;
    // Hands each row's index to the case's height rule.
    m_source.height = [&](const IndexPath& indexPath) { return heights.height(indexPath.row); };
    showRows({TableViewTestSource::rowTexts(kRows)});

    int top = 0;
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        const int height = heights.height(row);
        // Each row spans the viewport's width and starts at the sum of the heights above it.
        EXPECT_EQ(m_table->rectForRowAtIndexPath({0, row}), QRect(0, top, m_table->viewport()->width(), height));
        // A row of zero height cannot be hit by a point, so only rows with height are probed.
        if (height > 0) {
            // Both the first and the last pixel line of a row map back to that row.
            EXPECT_EQ(m_table->indexPathForRowAtPoint({5, top}), (IndexPath{0, row}));
            EXPECT_EQ(m_table->indexPathForRowAtPoint({5, top + height - 1}), (IndexPath{0, row}));
        }
        top += height;
    }
    EXPECT_EQ(m_table->contentHeight(), top);
    // Points at the content's end or above its top hit no row.
    EXPECT_EQ(m_table->indexPathForRowAtPoint({5, top}), std::nullopt);
    EXPECT_EQ(m_table->indexPathForRowAtPoint({5, -1}), std::nullopt);

    // Row 151 has height in every case, including someWithoutHeight where 151 % 5 is 1.
    m_table->scrollToRowAtIndexPath({0, 151}, TableView::ScrollPosition::Top);
    EXPECT_EQ(m_table->contentOffset(), m_table->rectForRowAtIndexPath({0, 151}).top());
    for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows()) {
        SCOPED_TRACE(indexPath.row);
        // Rows of zero height get no cell, so none appears in the visible list.
        EXPECT_GT(heights.height(indexPath.row), 0) << "a row without height has no cell";
        EXPECT_EQ(cellAt(indexPath)->height(), heights.height(indexPath.row));
    }
    // After the scroll, row 151 is the first in view.
    EXPECT_EQ(m_table->indexPathsForVisibleRows().front(), (IndexPath{0, 151}));
    screenshot(m_table.get(), QString::fromStdString(heights.name));
}

// someWithoutHeight gives rows 2, 7, 12 and so on a height of 0 and the others 40 to 42; growing
// gives row 20 a height of 20 + 3 * 7 = 41.
INSTANTIATE_TEST_SUITE_P(Heights, TableViewHeightTest,
                         ::testing::Values(HeightCase{"uniform", [](int) { return 60; }},
                                           HeightCase{"alternating", [](int row) { return row % 2 ? 90 : 30; }},
                                           HeightCase{"growing", [](int row) { return 20 + row % 17 * 7; }},
                                           HeightCase{"someWithoutHeight",
                                                      [](int row) { return row % 5 == 2 ? 0 : 40 + row % 3; }}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

TEST_F(TableViewLayoutTest, AutomaticRowsTakeTheirContentHeight)
{
    // A fixed header row above rows sized to their content, as a detail screen lays out.
    m_source.height = [](const IndexPath& indexPath) {
        // Row 0 has a fixed 250; every other row asks to be sized by its content.
        return indexPath.row == 0 ? 250 : TableView::automaticDimension;
    };
    // Content heights run 20, 35, 50, 65 by row modulo 4; row 5 gets 20 + 1 * 15 = 35.
    m_source.contentHeight = [](const IndexPath& indexPath) { return 20 + indexPath.row % 4 * 15; };
    showRows({TableViewTestSource::rowTexts(12)});

    int top = 0;
    for (int row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        // Recomputes the same rule to build the running sum of row tops.
        const int expected = row == 0 ? 250 : 20 + row % 4 * 15;
        EXPECT_EQ(m_table->rectForRowAtIndexPath({0, row}).top(), top);
        EXPECT_EQ(m_table->rectForRowAtIndexPath({0, row}).height(), expected);
        top += expected;
    }
    for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows())
        EXPECT_EQ(cellAt(indexPath)->text(), QStringLiteral("Row %1").arg(indexPath.row));
    screenshot(m_table.get(), QStringLiteral("automaticHeights"));
}

TEST_F(TableViewLayoutTest, SectionsFollowOneAnother)
{
    // Three sections, with the middle one empty.
    showRows({TableViewTestSource::rowTexts(3, QStringLiteral("A")),
              {},
              TableViewTestSource::rowTexts(2, QStringLiteral("B"))});

    EXPECT_EQ(m_table->numberOfSections(), 3);
    EXPECT_EQ(m_table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(m_table->rectForRowAtIndexPath({0, 0}).top(), 0);
    // Section 2 starts right after the three rows of section 0, each 44 pixels high.
    EXPECT_EQ(m_table->rectForRowAtIndexPath({2, 0}).top(), 3 * 44) << "an empty section takes no room";
    // The last pixel of section 0 and the first pixel after it fall on the two sides of the empty
    // section.
    EXPECT_EQ(m_table->indexPathForRowAtPoint({5, 3 * 44 - 1}), (IndexPath{0, 2}));
    EXPECT_EQ(m_table->indexPathForRowAtPoint({5, 3 * 44}), (IndexPath{2, 0}));
    EXPECT_EQ(visibleTexts(), (std::vector<QString>{"A0", "A1", "A2", "B0", "B1"}));
    screenshot(m_table.get(), QStringLiteral("sections"));
}

TEST_F(TableViewLayoutTest, ReloadAfterTheDataShrinksToNothingShowsNoRows)
{
    showRows({TableViewTestSource::rowTexts(100)});
    // Scrolled to 1500 and a row selected, so the reload must clear both.
    m_table->setContentOffset(1500);
    m_table->selectRowAtIndexPath(IndexPath{0, 40}, TableView::ScrollPosition::None);

    m_source.sections[0].clear();
    m_table->reloadData();
    // Runs pending events so that any deferred layout has happened before the checks.
    processEvents();

    EXPECT_EQ(m_table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(m_table->indexPathsForVisibleRows().empty());
    EXPECT_EQ(m_table->contentHeight(), 0);
    // With no content the offset comes back to 0 and the selection is gone.
    EXPECT_EQ(m_table->contentOffset(), 0);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), std::nullopt);
    // Cells left over from the long list stay as children but are hidden.
    for (platform::TableViewCell* cell :
         m_table->viewport()->findChildren<platform::TableViewCell*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(cell->isVisible());

    // Nothing to select, by keyboard or by pointer.
    m_table->setFocus();
    // Down, Return and a click all find no row to select.
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    QTest::keyClick(m_table.get(), Qt::Key_Return);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(m_source.selections.empty());
    screenshot(m_table.get(), QStringLiteral("empty"));

    m_source.sections[0] = TableViewTestSource::rowTexts(2);
    // The table fills again once the data returns.
    m_table->reloadData();
    EXPECT_EQ(visibleTexts(), (std::vector<QString>{"Row 0", "Row 1"}));
}

TEST_F(TableViewLayoutTest, RowsAreReadOnlyOnceTheTableIsOnScreen)
{
    // A screen may create its table before its data is ready.
    m_source.sections = {TableViewTestSource::rowTexts(5)};
    processEvents();
    // Before the table is shown, it has not asked for a count or any cell.
    EXPECT_EQ(m_source.countRequests, 0);
    EXPECT_TRUE(m_source.cellRequests.empty());

    m_table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_table.get()));
    // Showing the table reads all five rows.
    EXPECT_EQ(m_table->indexPathsForVisibleRows().size(), 5u);
}

TEST_F(TableViewLayoutTest, MissingPrototypeOrCellIsReportedWithoutStopping)
{
    platform::ConsoleCapture console;
    showRows({TableViewTestSource::rowTexts(3)});
    // An identifier with no prototype returns nullptr and logs the identifier in quotes.
    EXPECT_EQ(m_table->dequeueReusableCellWithIdentifier(QStringLiteral("missingCell"), {0, 0}), nullptr);
    EXPECT_TRUE(anyLineContains(console.lines(), "\"missingCell\""));

    // A table without the prototype: the data source gets nullptr and passes it on.
    console.clear();
    // A table with a data source but no registered prototype and no delegate, so the source's
    // dequeue yields nullptr.
    TableView bare;
    bare.resize(kWidth, 300);
    bare.setDataSource(&m_source);
    bare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
    EXPECT_EQ(bare.indexPathsForVisibleRows().size(), 3u);
    // The table still holds a cell at row 1, so the row keeps its place.
    EXPECT_NE(bare.cellForRowAtIndexPath({0, 1}), nullptr) << "the row keeps its place, empty";
    EXPECT_TRUE(anyLineContains(console.lines(), "no cell prototype"));
    EXPECT_TRUE(anyLineContains(console.lines(), "gave no cell for section 0 row 1"));
    // Scrolling after the failures must go on working; the test just scrolls and processes events.
    bare.setContentOffset(10);
    processEvents();
}

TEST_F(TableViewLayoutTest, DesignableSettingsAreWrittenByName)
{
    // The interface-file loader writes a table's settings by property name.
    showRows({TableViewTestSource::rowTexts(4)});
    // QObject::setProperty returns true only for declared properties, so each of these names must
    // be one.
    EXPECT_TRUE(m_table->setProperty("rowHeight", 60));
    EXPECT_TRUE(m_table->setProperty("separatorStyle", QStringLiteral("None")));
    EXPECT_TRUE(m_table->setProperty("backgroundColor", QColor(Qt::yellow)));
    EXPECT_TRUE(m_table->setProperty("allowsSelection", false));

    // With 60-pixel rows, row 3 starts at 3 * 60 = 180.
    EXPECT_EQ(m_table->rectForRowAtIndexPath({0, 3}), QRect(0, 180, m_table->viewport()->width(), 60));
    EXPECT_EQ(cellAt({0, 3})->height(), 60);
    EXPECT_EQ(m_table->separatorStyle(), TableView::SeparatorStyle::None);
    // The background colour is applied to the viewport's Base palette role.
    EXPECT_EQ(m_table->viewport()->palette().color(QPalette::Base), QColor(Qt::yellow));
    clickRow({0, 1});
    // With allowsSelection off, a click records no selection.
    EXPECT_TRUE(m_source.selections.empty());
    screenshot(m_table.get(), QStringLiteral("designed"));
}

TEST_F(TableViewLayoutTest, ANewPrototypeReplacesTheCellsWaitingUnderItsIdentifier)
{
    showRows({TableViewTestSource::rowTexts(200)});
    // Two rows left: the other cells wait for reuse.
    m_source.sections[0].resize(2);
    m_table->reloadData();
    // Forces layout now, so cellWidgetCount sees the settled state.
    m_table->layoutIfNeeded();
    const int screenful = cellWidgetCount();
    ASSERT_GT(screenful, 2);

    int madeByNew = 0;
    // Registering again under the same identifier replaces its factory.
    m_table->registerCellPrototype(QString::fromLatin1(TableViewTestSource::identifier), [&madeByNew] {
        ++madeByNew;
        return new TestRowCell();
    });
    processEvents();
    // The waiting cells built by the old factory are dropped; only the two in use remain.
    EXPECT_EQ(cellWidgetCount(), 2) << "the cells the old factory made and that waited are gone";

    m_source.sections[0] = TableViewTestSource::rowTexts(200, QStringLiteral("New "));
    m_table->reloadData();
    m_table->layoutIfNeeded();
    EXPECT_EQ(visibleTexts().front(), QStringLiteral("New 0"));
    // The two cells still in use get reused, so the new factory builds just the rest of a
    // screenful.
    EXPECT_EQ(madeByNew, screenful - 2) << "only the rows that found no waiting cell got new ones";
    EXPECT_EQ(cellWidgetCount(), screenful);
}
