/*
 * Checks the layout that stacks table rows top to bottom and answers which rows sit at a given
 * offset. Heights come from three parts: a per-row answer, a fitting measure used when the answer
 * is automaticDimension, and a fallback used when that measure gives zero. reload asks every row,
 * and remeasureAutomaticRows asks only the automatic ones again. apply takes a RowRemap, keeps the
 * heights of rows that only moved and asks just the fresh ones. Spans, hit tests, neighbours and
 * scroll offsets are all read from the stored heights.
 */
#include "platform/core/table/TableLayout.h"
#include "platform/core/table/RowRemap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using platform::IndexPath;
using platform::RowRemap;
using platform::RowUpdates;
using platform::TableLayout;
using ScrollPosition = TableLayout::ScrollPosition;

namespace {

// Fitting defaults to an empty function and the fallback to 44; heightsOf only bundles the three
// into a HeightSource.
TableLayout::HeightSource heightsOf(std::function<int(const IndexPath&)> rowHeight,
                                    std::function<int(const IndexPath&)> fitting = {}, int fallback = 44)
{
    return {std::move(rowHeight), std::move(fitting), fallback};
}

// Every row of every section gets the same fixed height, so no row is automatic.
TableLayout uniform(const std::vector<int>& counts, int height)
{
    TableLayout layout;
    layout.reload(counts, heightsOf([height](const IndexPath&) { return height; }));
    return layout;
}

} // namespace

struct HeightCase {
    std::string name;
    // What the row-height callback returns for a row, which may be automaticDimension or a
    // negative number.
    std::function<int(int row)> answer;
    // What the content of an automatic row needs; zero when it cannot tell.
    std::function<int(int row)> fitting;
    // The height the row ends up with.
    std::function<int(int row)> expected;

    friend void PrintTo(const HeightCase& heights, std::ostream* stream) { *stream << heights.name; }
};

class TableLayoutHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(TableLayoutHeightTest, RowsSitAtTheSumOfTheHeightsAbove)
{
    const HeightCase& heights = GetParam();
    constexpr int kRows = 300;
    TableLayout layout;
    // The fallback here is 50, which the automaticUnknown case expects for rows whose fitting
    // measure gives zero.
    layout.reload({kRows}, heightsOf([&](const IndexPath& indexPath) { return heights.answer(indexPath.row); },
                                     [&](const IndexPath& indexPath) { return heights.fitting(indexPath.row); }, 50));

    int top = 0;
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        const int height = heights.expected(row);
        EXPECT_EQ(layout.span({0, row}), (TableLayout::RowSpan{top, height}));
        // A zero-height row has no pixel of its own, so rowAt is checked only at the first and
        // last pixel of rows that have height.
        if (height > 0) {
            EXPECT_EQ(layout.rowAt(top), (IndexPath{0, row}));
            EXPECT_EQ(layout.rowAt(top + height - 1), (IndexPath{0, row}));
        }
        top += height;
    }
    EXPECT_EQ(layout.contentHeight(), top);
    // The bottom edge is one past the last pixel, so it hits no row, and neither does a negative
    // offset.
    EXPECT_EQ(layout.rowAt(top), std::nullopt);
    EXPECT_EQ(layout.rowAt(-1), std::nullopt);
    for (const IndexPath& indexPath : layout.rowsBetween(0, top))
        EXPECT_GT(heights.expected(indexPath.row), 0) << "a row without height is never shown";
}

// In negativeIsNone, a negative answer is stored as zero height. In headerThenAutomatic, row 0
// keeps its fixed 250 and later rows take their fitting height, such as 20 + 3 * 15 = 65 for row
// 3.
INSTANTIATE_TEST_SUITE_P(
    Heights, TableLayoutHeightTest,
    ::testing::Values(HeightCase{"uniform", [](int) { return 60; }, [](int) { return 0; }, [](int) { return 60; }},
                      HeightCase{"alternating", [](int row) { return row % 2 ? 90 : 30; }, [](int) { return 0; },
                                 [](int row) { return row % 2 ? 90 : 30; }},
                      HeightCase{"someWithoutHeight", [](int row) { return row % 5 == 2 ? 0 : 40 + row % 3; },
                                 [](int) { return 0; }, [](int row) { return row % 5 == 2 ? 0 : 40 + row % 3; }},
                      HeightCase{"negativeIsNone", [](int row) { return row % 7 == 0 ? -20 : 40; },
                                 [](int) { return 0; }, [](int row) { return row % 7 == 0 ? 0 : 40; }},
                      // A fixed header row above rows sized to their content, as the result screen lays out.
                      HeightCase{"headerThenAutomatic",
                                 [](int row) { return row == 0 ? 250 : TableLayout::automaticDimension; },
                                 [](int row) { return 20 + row % 4 * 15; },
                                 [](int row) { return row == 0 ? 250 : 20 + row % 4 * 15; }},
                      HeightCase{"automaticUnknownTakesTheFallback",
                                 [](int) { return TableLayout::automaticDimension; },
                                 [](int row) { return row % 2 ? 0 : 70; }, [](int row) { return row % 2 ? 50 : 70; }}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

TEST(TableLayoutTest, SectionsFollowOneAnotherAndEmptyOnesTakeNoRoom)
{
    const TableLayout layout = uniform({3, 0, -4, 2}, 10);
    EXPECT_EQ(layout.sectionCount(), 4);
    EXPECT_EQ(layout.rowCounts(), (std::vector<int>{3, 0, 0, 2})) << "a negative count is an empty section";
    EXPECT_EQ(layout.span({3, 0}), (TableLayout::RowSpan{30, 10}));
    EXPECT_EQ(layout.rowAt(29), (IndexPath{0, 2}));
    EXPECT_EQ(layout.rowAt(30), (IndexPath{3, 0}));
    // Three rows of 10 in section 0 and two empty sections put section 3 at 30. The range 25 to 45
    // overlaps the last row of section 0 (20 to 30) and both rows of section 3 (30 to 50).
    EXPECT_EQ(layout.rowsBetween(25, 45), (std::vector<IndexPath>{{0, 2}, {3, 0}, {3, 1}}));
    EXPECT_EQ(layout.neighbour({0, 2}, 1), (IndexPath{3, 0})) << "moving down skips empty sections";
    EXPECT_EQ(layout.neighbour({3, 0}, -1), (IndexPath{0, 2}));
    EXPECT_EQ(layout.neighbour({3, 1}, 1), std::nullopt);
    EXPECT_EQ(layout.neighbour({0, 0}, -1), std::nullopt);
    EXPECT_EQ(layout.firstRow(), (IndexPath{0, 0}));
    EXPECT_EQ(layout.lastRow(), (IndexPath{3, 1}));
    EXPECT_FALSE(layout.contains({1, 0}));
    EXPECT_FALSE(layout.contains({4, 0}));
    EXPECT_EQ(layout.span({-1, 0}), std::nullopt);

    const TableLayout empty = uniform({0, 0}, 10);
    EXPECT_EQ(empty.firstRow(), std::nullopt);
    EXPECT_EQ(empty.lastRow(), std::nullopt);
    EXPECT_EQ(empty.rowAt(0), std::nullopt);
    EXPECT_TRUE(empty.rowsBetween(0, 100).empty());
    // maxOffset is the content height less the view, never below zero, so an empty table cannot
    // scroll.
    EXPECT_EQ(empty.maxOffset(600), 0);
}

TEST(TableLayoutTest, AHundredThousandRowsAnswerAtBothEnds)
{
    const TableLayout layout = uniform({100000}, 225);
    // 225 * 100000 = 22,500,000 still fits an int, and the last pixel, 22,499,999, falls in row
    // 99,999.
    EXPECT_EQ(layout.contentHeight(), 22500000);
    EXPECT_EQ(layout.rowAt(22499999), (IndexPath{0, 99999}));
    EXPECT_EQ(layout.maxOffset(600), 22500000 - 600);
    // The last screen starts at 22,499,400, a third of the way into row 99,997, so rows 99,997 to
    // 99,999 show.
    const std::vector<IndexPath> last = layout.rowsBetween(layout.maxOffset(600), layout.contentHeight());
    ASSERT_EQ(last.size(), 3u) << "600 pixels show parts of three rows of 225";
    EXPECT_EQ(last.back(), (IndexPath{0, 99999}));
}

struct ScrollCase {
    std::string name;
    int row;
    ScrollPosition position;
    int offset;
    int expected;

    friend void PrintTo(const ScrollCase& scroll, std::ostream* stream) { *stream << scroll.name; }
};

class TableLayoutScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(TableLayoutScrollTest, OffsetShowingTheRow)
{
    // Twenty rows of 50 in a view of 120.
    const TableLayout layout = uniform({20}, 50);
    const ScrollCase& scroll = GetParam();
    EXPECT_EQ(layout.offsetShowing({0, scroll.row}, scroll.position, scroll.offset, 120), scroll.expected);
}

// Content is 1000 and the largest offset is 880. Top puts row 5 (250 to 300) at the top, Middle
// centres it at 275 - 60 = 215, and Bottom puts its end at the bottom, 300 - 120 = 180. Results
// clamp to 0 and 880. None keeps an offset that already shows the row; otherwise it scrolls just
// enough, so row 8, which ends at 450, gives 450 - 120 = 330.
INSTANTIATE_TEST_SUITE_P(Positions, TableLayoutScrollTest,
                         ::testing::Values(ScrollCase{"top", 5, ScrollPosition::Top, 0, 250},
                                           ScrollCase{"middle", 5, ScrollPosition::Middle, 0, 215},
                                           ScrollCase{"bottom", 5, ScrollPosition::Bottom, 0, 180},
                                           ScrollCase{"topOfTheLastRowsStopsAtTheEnd", 19, ScrollPosition::Top, 0, 880},
                                           ScrollCase{"bottomOfTheFirstRowStopsAtZero", 0, ScrollPosition::Bottom, 300,
                                                      0},
                                           ScrollCase{"noneAlreadyInView", 3, ScrollPosition::None, 140, 140},
                                           ScrollCase{"noneBelowScrollsJustEnough", 8, ScrollPosition::None, 0, 330},
                                           ScrollCase{"noneAboveScrollsToItsTop", 2, ScrollPosition::None, 400, 100}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST(TableLayoutTest, OffsetShowingAnUnknownRowIsNothing)
{
    const TableLayout layout = uniform({3}, 50);
    EXPECT_EQ(layout.offsetShowing({0, 3}, ScrollPosition::Top, 0, 120), std::nullopt);
    EXPECT_EQ(layout.offsetShowing({1, 0}, ScrollPosition::Top, 0, 120), std::nullopt);
}

TEST(TableLayoutTest, AWidthChangeMeasuresOnlyTheAutomaticRows)
{
    std::vector<IndexPath> asked;
    std::vector<IndexPath> measured;
    int contentHeight = 30;
    const auto heights = heightsOf(
        [&](const IndexPath& indexPath) {
            asked.push_back(indexPath);
            return indexPath.row == 0 ? 250 : TableLayout::automaticDimension;
        },
        [&](const IndexPath& indexPath) {
            measured.push_back(indexPath);
            return contentHeight;
        });
    TableLayout layout;
    layout.reload({4}, heights);
    EXPECT_TRUE(layout.hasAutomaticRows());
    EXPECT_EQ(layout.contentHeight(), 250 + 3 * 30);

    asked.clear();
    measured.clear();
    contentHeight = 60; // narrower: the text wraps onto a second line
    // Only rows 1 to 3 were automatic, so only they are measured again, and row 3 now starts at
    // 250 + 2 * 60 = 370.
    layout.remeasureAutomaticRows(heights);
    EXPECT_EQ(measured, (std::vector<IndexPath>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(layout.contentHeight(), 250 + 3 * 60);
    EXPECT_EQ(layout.span({0, 3}), (TableLayout::RowSpan{370, 60}));

    asked.clear();
    layout.refreshHeights(heights);
    EXPECT_EQ(asked.size(), 4u) << "a new default height asks every row";

    const TableLayout fixed = uniform({4}, 60);
    EXPECT_FALSE(fixed.hasAutomaticRows());
}

TEST(TableLayoutTest, UpdatesKeepTheHeightsOfRowsThatMoveAndAskOnlyTheFreshOnes)
{
    std::vector<IndexPath> asked;
    int nextHeight = 10;
    const auto heights = heightsOf([&](const IndexPath& indexPath) {
        asked.push_back(indexPath);
        return nextHeight++;
    });
    TableLayout layout;
    layout.reload({5}, heights); // rows of 10, 11, 12, 13, 14
    asked.clear();

    RowUpdates updates;
    updates.deletes = {{0, 1}};
    updates.reloads = {{0, 3}};
    updates.inserts = {{0, 0}};
    // The batch deletes old row 1, reloads old row 3 and inserts new row 0, so the count stays at
    // 5 - 1 + 1 = 5.
    const RowRemap remap = RowRemap::plan(layout.rowCounts(), updates, {5});
    ASSERT_TRUE(remap.ok()) << remap.problem();
    layout.apply(remap, heights);

    // New order: inserted, old 0, old 2, old 3 (reloaded), old 4.
    EXPECT_EQ(asked, (std::vector<IndexPath>{{0, 0}, {0, 3}}));
    EXPECT_EQ(layout.span({0, 0})->height, 15);
    EXPECT_EQ(layout.span({0, 1})->height, 10);
    EXPECT_EQ(layout.span({0, 2})->height, 12);
    EXPECT_EQ(layout.span({0, 3})->height, 16);
    EXPECT_EQ(layout.span({0, 4}), (TableLayout::RowSpan{15 + 10 + 12 + 16, 14}));
    EXPECT_EQ(layout.contentHeight(), 15 + 10 + 12 + 16 + 14);

    // A batch that does not add up leaves the rows as they were.
    RowUpdates wrong;
    wrong.deletes = {{0, 0}};
    const RowRemap refused = RowRemap::plan(layout.rowCounts(), wrong, {5});
    ASSERT_FALSE(refused.ok());
    layout.apply(refused, heights);
    EXPECT_EQ(layout.rowCount(0), 5);
    EXPECT_EQ(layout.contentHeight(), 15 + 10 + 12 + 16 + 14);
}

TEST(TableLayoutTest, AutomaticRowsStayAutomaticWhenTheyMove)
{
    TableLayout layout;
    const auto heights =
        heightsOf([](const IndexPath& indexPath) { return indexPath.row == 0 ? 100 : TableLayout::automaticDimension; },
                  [](const IndexPath&) { return 25; });
    layout.reload({2}, heights);
    RowUpdates updates;
    updates.deletes = {{0, 0}};
    // Deleting the fixed row leaves old row 1, which keeps its automatic mark as it moves to row
    // 0, although this batch has no fresh row to ask.
    layout.apply(RowRemap::plan({2}, updates, {1}), heights);
    EXPECT_TRUE(layout.hasAutomaticRows());
    updates.deletes = {{0, 0}};
    layout.apply(RowRemap::plan({1}, updates, {0}), heights);
    EXPECT_FALSE(layout.hasAutomaticRows());
    EXPECT_EQ(layout.contentHeight(), 0);
}
