/*
 * Drives the table the way a user or screen would and checks what it reports back through the test
 * source. Taps, drags, keys and accessibility actions are checked for selection, and editing mode
 * for its delete controls and commits. Batch updates are run against a table-driven list of cases,
 * comparing visible texts and the rows asked for again. Updates that disagree with the data are
 * expected to be reported on the console and answered with a full reload. Every test starts from
 * TableViewFixture, so m_source records selections, commits and cell requests for the assertions.
 */
#include "platform/core/Console.h"
#include "platform/qt/table/TableView.h"
#include "tests/platform/TableViewFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <algorithm>

#include <functional>
#include <string>

using platform::IndexPath;
using platform::TableView;

namespace {

// Turns a list of UTF-8 literals into the QString vector that visibleTexts() returns, so expected
// rows can be written inline.
std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* text : list)
        result.push_back(QString::fromUtf8(text));
    return result;
}

} // namespace

// An empty subclass that only gives the selection tests their own suite name.
class TableViewSelectionTest : public TableViewFixture {};

TEST_F(TableViewSelectionTest, TapSelectsTheRowAndTellsTheDelegateOnce)
{
    // Thirty rows, so the table has more content than fits in its viewport.
    showRows({TableViewTestSource::rowTexts(30)});

    clickRow({0, 3});
    // Each tap appends to m_source.selections, so one entry means the delegate heard about the tap
    // exactly once.
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_TRUE(cellAt({0, 3})->isSelected());
    screenshot(m_table.get(), QStringLiteral("selected"));

    clickRow({0, 5});
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{0, 3}, {0, 5}}));
    // Selection is single: choosing row 5 clears the selected state on row 3.
    EXPECT_FALSE(cellAt({0, 3})->isSelected());
    EXPECT_TRUE(cellAt({0, 5})->isSelected());

    // A second tap on the selected row is another tap.
    clickRow({0, 5});
    // Tapping the row that is already selected still reaches the delegate: the list grows to three
    // entries.
    EXPECT_EQ(m_source.selections.size(), 3u);
}

TEST_F(TableViewSelectionTest, DragScrollsInsteadOfSelecting)
{
    showRows({TableViewTestSource::rowTexts(30)});
    // Taken before any scrolling, so it is the point where row 5 sits on the viewport at offset 0.
    const QPoint start = viewportCentre({0, 5});

    QTest::mousePress(m_table->viewport(), Qt::LeftButton, {}, start);
    // Pressing highlights the row at once, before the table knows whether this will be a tap or a
    // drag.
    EXPECT_TRUE(cellAt({0, 5})->isHighlighted());
    // Two moves of 50 pixels each drag the content up by 100 in total.
    QTest::mouseMove(m_table->viewport(), start - QPoint(0, 50));
    QTest::mouseMove(m_table->viewport(), start - QPoint(0, 100));
    QTest::mouseRelease(m_table->viewport(), Qt::LeftButton, {}, start - QPoint(0, 100));

    // The offset matches the 100-pixel drag exactly, so the content followed the pointer pixel for
    // pixel.
    EXPECT_EQ(m_table->contentOffset(), 100);
    // Because the press turned into a scroll, the release opens nothing and leaves no selection.
    EXPECT_TRUE(m_source.selections.empty());
    EXPECT_EQ(m_table->indexPathForSelectedRow(), std::nullopt);
    // The highlight set on press must be gone from every cell in view once the drag becomes a
    // scroll.
    for (platform::TableViewCell* cell : m_table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(TableViewSelectionTest, KeyboardMovesTheSelectionAndEnterOpensTheRow)
{
    // Section 0 has three rows and section 1 has forty, so the keyboard must cross a section
    // boundary.
    showRows({TableViewTestSource::rowTexts(3, QStringLiteral("A")), TableViewTestSource::rowTexts(40)});
    m_table->setFocus();

    // With nothing selected, the first Down picks the first row of the first section.
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{0, 0}));
    // These three presses go to {0,1}, then {0,2}, and then past the end of section 0 to {1,0}.
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{1, 0})) << "Down crosses into the next section";
    EXPECT_TRUE(m_source.selections.empty()) << "moving the selection opens nothing";

    // Return opens the current row, which now reaches the delegate as a selection.
    QTest::keyClick(m_table.get(), Qt::Key_Return);
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{1, 0}}));

    // End jumps to the last row of the last section.
    QTest::keyClick(m_table.get(), Qt::Key_End);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{1, 39}));
    EXPECT_NE(m_table->cellForRowAtIndexPath({1, 39}), nullptr) << "the chosen row is scrolled into view";
    // Down on the last row leaves the selection where it is.
    QTest::keyClick(m_table.get(), Qt::Key_Down);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{1, 39})) << "the last row stays chosen";
    // Up moves to {1,38}, and Enter opens it just as Return did.
    QTest::keyClick(m_table.get(), Qt::Key_Up);
    QTest::keyClick(m_table.get(), Qt::Key_Enter);
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{1, 0}, {1, 38}}));
    screenshot(m_table.get(), QStringLiteral("keyboard"));
}

TEST_F(TableViewSelectionTest, CellsAreReadableAndPressableByAssistiveTechnology)
{
    showRows({TableViewTestSource::rowTexts(5)});
    // Looks up the accessibility interface Qt gives the cell widget for row 2.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(cellAt({0, 2}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    // The accessible name is the row's text.
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Row 2"));
    ASSERT_NE(row->actionInterface(), nullptr);

    // The press action follows the same path as a tap: the delegate hears about {0,2} and the row
    // becomes selected.
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_source.selections, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(row->state().selected);

    // The cell's delete control also has an accessible name, "Delete".
    QAccessibleInterface* deleteControl = QAccessible::queryAccessibleInterface(cellAt({0, 2})->deleteControl());
    ASSERT_NE(deleteControl, nullptr);
    EXPECT_EQ(deleteControl->text(QAccessible::Name), QStringLiteral("Delete"));
}

class TableViewEditingTest : public TableViewFixture {
protected:
    void SetUp() override
    {
        TableViewFixture::SetUp();
        // Only rows at even indexes can be edited; the rule goes by index, not by text.
        m_source.editable = [](const IndexPath& indexPath) { return indexPath.row % 2 == 0; };
    }

    // Checks every row in view: an even row shows its editing state and delete control only while
    // editing, and an odd row never does.
    void expectDeleteControlsOnEditableRows(bool editing)
    {
        for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows()) {
            SCOPED_TRACE(indexPath.row);
            const bool shown = editing && indexPath.row % 2 == 0;
            EXPECT_EQ(cellAt(indexPath)->isEditing(), shown);
            EXPECT_EQ(cellAt(indexPath)->deleteControl()->isVisible(), shown);
        }
    }
};

TEST_F(TableViewEditingTest, DeleteControlAppearsOnEditableRowsAndCommitsTheDelete)
{
    showRows({TableViewTestSource::rowTexts(20)});
    expectDeleteControlsOnEditableRows(false);

    // Turns editing on; the second argument is false in this call.
    m_table->setEditing(true, false);
    EXPECT_TRUE(m_table->isEditing());
    expectDeleteControlsOnEditableRows(true);
    screenshot(m_table.get(), QStringLiteral("editing"));

    // While editing, a tap on a row does not open it.
    clickRow({0, 1});
    EXPECT_TRUE(m_source.selections.empty());

    // Clicking row 4's control commits the delete; the source removes the row, so 20 rows become
    // 19 and the former "Row 5" moves up to index 4.
    QTest::mouseClick(cellAt({0, 4})->deleteControl(), Qt::LeftButton);
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_EQ(m_table->numberOfRowsInSection(0), 19);
    EXPECT_EQ(cellAt({0, 4})->text(), QStringLiteral("Row 5"));
    // The rows shifted by one, so parity changed; the controls now follow the new indexes, and the
    // former odd row 5 at index 4 shows one.
    expectDeleteControlsOnEditableRows(true);
    screenshot(m_table.get(), QStringLiteral("afterDelete"));

    // Leaving editing hides every control again.
    m_table->setEditing(false, true);
    expectDeleteControlsOnEditableRows(false);
}

TEST_F(TableViewEditingTest, DeleteControlsAreMadeOnlyForRowsThatShowThem)
{
    // Most tables are never edited: their rows must not pay for controls they never show.
    showRows({TableViewTestSource::rowTexts(8)});
    // Outside editing, no cell in view has any button child.
    for (platform::TableViewCell* cell : m_table->visibleCells())
        EXPECT_TRUE(cell->findChildren<QAbstractButton*>().isEmpty());

    m_table->setEditing(true, false);
    for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows()) {
        SCOPED_TRACE(indexPath.row);
        const auto buttons = cellAt(indexPath)->findChildren<QAbstractButton*>();
        // Once editing starts, each even row holds exactly one button and each odd row none.
        EXPECT_EQ(buttons.size(), indexPath.row % 2 == 0 ? 1 : 0) << "the badge only, no swipe button yet";
    }
    expectDeleteControlsOnEditableRows(true);
}

TEST_F(TableViewEditingTest, ARefusedDeleteLeavesTheRowInPlace)
{
    // As when the store fails to save: the screen keeps the row and tells the table nothing.
    m_source.deleteOnCommit = false;
    platform::ConsoleCapture console;
    showRows({TableViewTestSource::rowTexts(6)});
    m_table->setEditing(true, false);

    QTest::mouseClick(cellAt({0, 2})->deleteControl(), Qt::LeftButton);
    // A second click on the same control still reaches the source, so commits lists {0,2} twice.
    QTest::mouseClick(cellAt({0, 2})->deleteControl(), Qt::LeftButton);
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 2}, {0, 2}}));
    // The table still has six rows and row 2 keeps its text, so a refused commit removes nothing.
    EXPECT_EQ(m_table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(cellAt({0, 2})->text(), QStringLiteral("Row 2"));
    // No console lines: a refusal that leaves the data and the table agreeing is not an invalid
    // update.
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(TableViewEditingTest, DeleteKeyCommitsOnlyEditableRows)
{
    showRows({TableViewTestSource::rowTexts(10)});
    m_table->setFocus();
    // Called with one argument; the second is left at its default.
    m_table->setEditing(true);
    // Row 3 is odd and so not editable, and Delete on it commits nothing.
    m_table->selectRowAtIndexPath(IndexPath{0, 3}, TableView::ScrollPosition::None);
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    EXPECT_TRUE(m_source.commits.empty());

    // In editing mode the delete control is already showing: one press deletes.
    m_table->selectRowAtIndexPath(IndexPath{0, 2}, TableView::ScrollPosition::None);
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    EXPECT_EQ(m_source.commits, (std::vector<IndexPath>{{0, 2}}));
    // Row 2 is editable: one press commits it and the section drops from 10 rows to 9.
    EXPECT_EQ(m_table->numberOfRowsInSection(0), 9);
}

// One batch-update scenario: the name labels the test, update changes the data and tells the
// table, expected lists the texts in view afterwards, and asked lists the rows whose cells must be
// requested again.
struct UpdateCase {
    std::string name;
    // Changes the data and tells the table, as a screen does.
    std::function<void(std::vector<QString>& rows, TableView& table)> update;
    std::vector<QString> expected;
    // Rows the table must ask for again; every other row keeps its cell.
    std::vector<IndexPath> asked;

    // Makes gtest print a case by its name rather than dumping its bytes.
    friend void PrintTo(const UpdateCase& updateCase, std::ostream* stream) { *stream << updateCase.name; }
};

class TableViewUpdateTest : public TableViewFixture, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(TableViewUpdateTest, RowsFollowTheUpdates)
{
    const UpdateCase& updateCase = GetParam();
    platform::ConsoleCapture console;
    showRows({TableViewTestSource::rowTexts(8)});
    // Drops the requests made by the first layout, so only those caused by the batch are compared
    // with asked.
    m_source.cellRequests.clear();

    bool agreed = false;
    // The update runs inside the batch; the completion receives whether the table's counts agreed
    // with the data at the end.
    m_table->performBatchUpdates([&] { updateCase.update(m_source.sections[0], *m_table); },
                                 [&](bool finished) { agreed = finished; });

    EXPECT_TRUE(agreed);
    // An agreeing update writes nothing to the console.
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(m_table->numberOfRowsInSection(0), static_cast<int>(updateCase.expected.size()));
    EXPECT_EQ(visibleTexts(), updateCase.expected);
    EXPECT_EQ(m_source.cellRequests, updateCase.asked);
    // All eight rows start at offset 0, so each visible row's cell must sit at its index times the
    // default row height.
    for (const IndexPath& indexPath : m_table->indexPathsForVisibleRows())
        EXPECT_EQ(cellAt(indexPath)->geometry().top(), indexPath.row * TableView::defaultRowHeight);
    screenshot(m_table.get(), QString::fromStdString(updateCase.name));
}

INSTANTIATE_TEST_SUITE_P(
    Updates, TableViewUpdateTest,
    ::testing::Values(UpdateCase{"deleteMiddle",
                                 [](std::vector<QString>& rows, TableView& table) {
                                     // The table first, then the data: inside a batch the order does not matter.
                                     table.deleteRowsAtIndexPaths({{0, 4}}, TableView::RowAnimation::None);
                                     // Only index 4 is removed; every other row keeps its cell, so
                                     // asked is empty.
                                     rows.erase(rows.begin() + 4);
                                 },
                                 texts({"Row 0", "Row 1", "Row 2", "Row 3", "Row 5", "Row 6", "Row 7"}),
                                 {}},
                      UpdateCase{"deleteFirstAndLast",
                                 [](std::vector<QString>& rows, TableView& table) {
                                     // Removing the last row first keeps index 0 valid for the
                                     // second erase; the paths {0,7} and {0,0} both name rows as
                                     // they stood before the update.
                                     rows.pop_back();
                                     rows.erase(rows.begin());
                                     table.deleteRowsAtIndexPaths({{0, 7}, {0, 0}}, TableView::RowAnimation::Automatic);
                                 },
                                 texts({"Row 1", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6"}),
                                 {}},
                      UpdateCase{"insertTwo",
                                 [](std::vector<QString>& rows, TableView& table) {
                                     // The second insert goes at 3 in the already grown list, so
                                     // "New B" lands after "Row 1"; insert paths name rows as they
                                     // stand after the update.
                                     rows.insert(rows.begin(), QStringLiteral("New A"));
                                     rows.insert(rows.begin() + 3, QStringLiteral("New B"));
                                     // Only the two inserted rows need new cells, which is why
                                     // asked is {0,0} and {0,3}.
                                     table.insertRowsAtIndexPaths({{0, 0}, {0, 3}}, TableView::RowAnimation::Automatic);
                                 },
                                 texts({"New A", "Row 0", "Row 1", "New B", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6",
                                        "Row 7"}),
                                 {{0, 0}, {0, 3}}},
                      UpdateCase{"deleteAndInsertTogether",
                                 [](std::vector<QString>& rows, TableView& table) {
                                     // Replacing row 2 in the data and telling the table of a
                                     // delete plus an insert at the same path asks for that one
                                     // row again.
                                     rows[2] = QStringLiteral("Fresh");
                                     table.deleteRowsAtIndexPaths({{0, 2}}, TableView::RowAnimation::None);
                                     table.insertRowsAtIndexPaths({{0, 2}}, TableView::RowAnimation::None);
                                 },
                                 texts({"Row 0", "Row 1", "Fresh", "Row 3", "Row 4", "Row 5", "Row 6", "Row 7"}),
                                 {{0, 2}}},
                      UpdateCase{"reloadOne",
                                 [](std::vector<QString>& rows, TableView& table) {
                                     rows[1] = QStringLiteral("Changed");
                                     // A reload asks only for the reloaded row; the other seven
                                     // keep their cells.
                                     table.reloadRowsAtIndexPaths({{0, 1}}, TableView::RowAnimation::None);
                                 },
                                 texts({"Row 0", "Changed", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6", "Row 7"}),
                                 {{0, 1}}}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

TEST_F(TableViewSelectionTest, SelectionAndCellsMoveWithTheirRows)
{
    showRows({TableViewTestSource::rowTexts(10)});
    // The cell showing index 6 is kept so the test can follow it after the row above it goes away.
    platform::TableViewCell* seventh = cellAt({0, 6});
    // Index 7 is selected, below the row about to be deleted.
    m_table->selectRowAtIndexPath(IndexPath{0, 7}, TableView::ScrollPosition::None);

    m_source.sections[0].erase(m_source.sections[0].begin() + 4);
    // Outside any batch, deleting index 4 moves index 6 up to 5 and the selection from 7 to 6.
    m_table->deleteRowsAtIndexPaths({{0, 4}}, TableView::RowAnimation::None);

    EXPECT_EQ(cellAt({0, 5}), seventh) << "the row keeps its cell as it moves up";
    // The moved cell is repositioned at once, at 5 times the default row height.
    EXPECT_EQ(seventh->geometry().top(), 5 * TableView::defaultRowHeight);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), (IndexPath{0, 6}));
    EXPECT_TRUE(cellAt({0, 6})->isSelected());

    // Index 6 is now the selected row, so this delete removes the selection itself.
    m_source.sections[0].erase(m_source.sections[0].begin() + 6);
    m_table->deleteRowsAtIndexPaths({{0, 6}}, TableView::RowAnimation::None);
    EXPECT_EQ(m_table->indexPathForSelectedRow(), std::nullopt) << "a deleted row is no longer selected";
}

// An update that disagrees with the data; reported is a fragment the console message must contain.
struct MismatchCase {
    std::string name;
    std::function<void(std::vector<std::vector<QString>>& sections, TableView& table)> update;
    std::string reported;

    friend void PrintTo(const MismatchCase& mismatch, std::ostream* stream) { *stream << mismatch.name; }
};

class TableViewMismatchTest : public TableViewFixture, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(TableViewMismatchTest, DisagreementIsReportedAndTheTableReloads)
{
    const MismatchCase& mismatch = GetParam();
    platform::ConsoleCapture console;
    showRows({TableViewTestSource::rowTexts(10)});
    // Scrolled away from the top, so the reload that follows a mismatch must cope with a non-zero
    // offset.
    m_table->setContentOffset(40);

    int completions = 0;
    // Starts true so that a false value can only come from the completion.
    bool agreed = true;
    m_table->performBatchUpdates([&] { mismatch.update(m_source.sections, *m_table); },
                                 [&](bool finished) {
                                     ++completions;
                                     agreed = finished;
                                 });

    // The completion runs exactly once even when the update is refused.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(agreed);
    EXPECT_TRUE(anyLineContains(console.lines(), "invalid update"));
    EXPECT_TRUE(anyLineContains(console.lines(), mismatch.reported));
    // The table shows the data source as it now stands.
    ASSERT_EQ(m_table->numberOfSections(), static_cast<int>(m_source.sections.size()));
    EXPECT_EQ(m_table->numberOfRowsInSection(0), static_cast<int>(m_source.sections[0].size()));
    std::vector<QString> shown = visibleTexts();
    // Cut to the shorter of the two lists, so only rows that are both in view and in the data are
    // compared.
    shown.resize(std::min(shown.size(), m_source.sections[0].size()));
    EXPECT_EQ(shown, std::vector<QString>(m_source.sections[0].begin(), m_source.sections[0].begin() + shown.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Mismatches, TableViewMismatchTest,
    ::testing::Values(MismatchCase{"deleteWithoutChangingTheData",
                                   [](auto&, TableView& table) {
                                       // The table is told of a delete but the data keeps all 10
                                       // rows, against the 9 it expected.
                                       table.deleteRowsAtIndexPaths({{0, 2}}, TableView::RowAnimation::None);
                                   },
                                   "section 0 has 10 rows after the update"},
                      MismatchCase{"dataShrankMoreThanTold",
                                   [](auto& sections, TableView& table) {
                                       // Two rows leave the data but only one delete is told, so
                                       // the data has 8 rows where 9 were expected.
                                       sections[0].erase(sections[0].begin(), sections[0].begin() + 2);
                                       table.deleteRowsAtIndexPaths({{0, 0}}, TableView::RowAnimation::None);
                                   },
                                   "section 0 has 8 rows after the update"},
                      MismatchCase{"deleteOutOfRange",
                                   [](auto& sections, TableView& table) {
                                       sections[0].pop_back();
                                       // The data loses one row, but the path names row 50 in a
                                       // section of 10.
                                       table.deleteRowsAtIndexPaths({{0, 50}}, TableView::RowAnimation::None);
                                   },
                                   "cannot delete section 0 row 50"},
                      MismatchCase{"insertPastTheEnd",
                                   [](auto& sections, TableView& table) {
                                       sections[0].push_back(QStringLiteral("Extra"));
                                       // The data gains one row at index 10, but the insert names
                                       // row 20, past the end.
                                       table.insertRowsAtIndexPaths({{0, 20}}, TableView::RowAnimation::None);
                                   },
                                   "cannot insert section 0 row 20"},
                      MismatchCase{"sectionAddedUntold",
                                   [](auto& sections, TableView&) { sections.push_back({QStringLiteral("Other")}); },
                                   "number of sections changed from 1 to 2"}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) { return info.param.name; });
