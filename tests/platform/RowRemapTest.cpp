/*
 * Checks the plan that carries a table from its old row counts to new ones through one batch of
 * deletes, inserts and reloads. Deletes and reloads name rows by their old positions, and inserts
 * name rows by their new ones. The plan answers where each old row lands, whether it was reloaded,
 * and which new rows must be asked for content. A batch whose counts do not add up, or that names
 * a row out of range, gives a refused plan with a readable reason and no mapping.
 */
#include "platform/core/table/RowRemap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::IndexPath;
using platform::RowRemap;
using platform::RowUpdates;

// The cases all use a single section; before and after are its row counts.
struct RemapCase {
    std::string name;
    int before;
    RowUpdates updates;
    int after;
    // Where each old row of the one section goes; -1 for a deleted row.
    std::vector<int> newRows;
    // reloaded holds old row numbers. fresh holds new ones: the inserted rows plus the new places
    // of reloaded rows.
    std::vector<int> reloaded;
    std::vector<int> fresh;

    friend void PrintTo(const RemapCase& remap, std::ostream* stream) { *stream << remap.name; }
};

class RowRemapTest : public ::testing::TestWithParam<RemapCase> {};

TEST_P(RowRemapTest, RowsMoveAsTheBatchSays)
{
    const RemapCase& remapCase = GetParam();
    const RowRemap remap = RowRemap::plan({remapCase.before}, remapCase.updates, {remapCase.after});
    ASSERT_TRUE(remap.ok()) << remap.problem();
    ASSERT_EQ(static_cast<int>(remapCase.newRows.size()), remapCase.before);
    for (int row = 0; row < remapCase.before; ++row) {
        SCOPED_TRACE(row);
        const int expected = remapCase.newRows[static_cast<size_t>(row)];
        if (expected < 0)
            EXPECT_EQ(remap.newIndexPath({0, row}), std::nullopt);
        else
            EXPECT_EQ(remap.newIndexPath({0, row}), (IndexPath{0, expected}));
        const bool reloaded =
            std::find(remapCase.reloaded.begin(), remapCase.reloaded.end(), row) != remapCase.reloaded.end();
        EXPECT_EQ(remap.isReloaded({0, row}), reloaded);
    }
    std::vector<IndexPath> fresh;
    for (int row : remapCase.fresh)
        fresh.push_back({0, row});
    EXPECT_EQ(remap.freshRows(), fresh);
    EXPECT_EQ(remap.newIndexPath({0, remapCase.before}), std::nullopt) << "a row the table never had goes nowhere";
    EXPECT_EQ(remap.newIndexPath({1, 0}), std::nullopt);
}

// Builds a batch that only deletes; the two empty lists that follow are inserts and reloads, in
// that order.
RowUpdates deletes(std::vector<IndexPath> rows)
{
    return RowUpdates{std::move(rows), {}, {}};
}

// In insertTwo, new rows 0 and 3 are inserted, so old rows 0, 1 and 2 move to 1, 2 and 4. In
// reloadMovesWithADeleteAbove, deleting old row 0 shifts the reloaded old row 2 to new row 1,
// which becomes the one fresh row.
INSTANTIATE_TEST_SUITE_P(
    Batches, RowRemapTest,
    ::testing::Values(
        RemapCase{"nothing", 3, {}, 3, {0, 1, 2}, {}, {}},
        RemapCase{"deleteMiddle", 5, deletes({{0, 2}}), 4, {0, 1, -1, 2, 3}, {}, {}},
        RemapCase{"deleteFirstAndLastInAnyOrder", 5, deletes({{0, 4}, {0, 0}}), 3, {-1, 0, 1, 2, -1}, {}, {}},
        RemapCase{"deleteTheOnlyRow", 1, deletes({{0, 0}}), 0, {-1}, {}, {}},
        RemapCase{"sameRowTwiceIsOneDelete", 3, deletes({{0, 1}, {0, 1}}), 2, {0, -1, 1}, {}, {}},
        RemapCase{"insertTwo", 3, RowUpdates{{}, {{0, 0}, {0, 3}}, {}}, 5, {1, 2, 4}, {}, {0, 3}},
        RemapCase{"insertAtTheEnd", 2, RowUpdates{{}, {{0, 2}}, {}}, 3, {0, 1}, {}, {2}},
        RemapCase{"deleteAndInsertInThePlace", 4, RowUpdates{{{0, 2}}, {{0, 2}}, {}}, 4, {0, 1, -1, 3}, {}, {2}},
        RemapCase{"reloadKeepsThePlace", 4, RowUpdates{{}, {}, {{0, 1}}}, 4, {0, 1, 2, 3}, {1}, {1}},
        RemapCase{"reloadMovesWithADeleteAbove", 4, RowUpdates{{{0, 0}}, {}, {{0, 2}}}, 3, {-1, 0, 1, 2}, {2}, {1}}),
    [](const ::testing::TestParamInfo<RemapCase>& info) { return info.param.name; });

// Counts are given per section, so a case can hold several sections and catch a disagreement in
// any of them.
struct MismatchCase {
    std::string name;
    std::vector<int> before;
    RowUpdates updates;
    std::vector<int> after;
    std::string problem;

    friend void PrintTo(const MismatchCase& mismatch, std::ostream* stream) { *stream << mismatch.name; }
};

class RowRemapMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(RowRemapMismatchTest, ABatchThatDoesNotAddUpIsRefusedWithTheReason)
{
    const MismatchCase& mismatch = GetParam();
    const RowRemap remap = RowRemap::plan(mismatch.before, mismatch.updates, mismatch.after);
    EXPECT_FALSE(remap.ok());
    EXPECT_NE(remap.problem().find(mismatch.problem), std::string::npos) << remap.problem();
    // A refused plan maps no row, even one the batch leaves unchanged, and asks for nothing fresh.
    EXPECT_EQ(remap.newIndexPath({0, 0}), std::nullopt);
    EXPECT_TRUE(remap.freshRows().empty());
}

// Reasons are matched as substrings. The first case pins the whole sentence (10 before, 0 inserted
// and 1 deleted make 9), while the others check only its start.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, RowRemapMismatchTest,
    ::testing::Values(
        MismatchCase{"deleteWithoutChangingTheData",
                     {10},
                     deletes({{0, 2}}),
                     {10},
                     "section 0 has 10 rows after the update, but 10 rows before, 0 inserted and 1 deleted make 9"},
        MismatchCase{"dataShrankMoreThanTold", {10}, deletes({{0, 0}}), {8}, "section 0 has 8 rows after the update"},
        MismatchCase{"deleteOutOfRange", {10}, deletes({{0, 50}}), {9}, "cannot delete section 0 row 50"},
        MismatchCase{"deleteNegativeRow", {10}, deletes({{0, -1}}), {9}, "cannot delete section 0 row -1"},
        MismatchCase{"deleteInAMissingSection", {10}, deletes({{1, 0}}), {9}, "cannot delete section 1 row 0"},
        MismatchCase{"reloadOutOfRange", {3}, RowUpdates{{}, {}, {{0, 3}}}, {3}, "cannot reload section 0 row 3"},
        MismatchCase{"insertPastTheEnd", {10}, RowUpdates{{}, {{0, 20}}, {}}, {11}, "cannot insert section 0 row 20"},
        MismatchCase{"sectionAddedUntold", {10}, {}, {10, 1}, "number of sections changed from 1 to 2"},
        MismatchCase{
            "secondSectionDisagrees", {2, 3}, deletes({{0, 0}}), {1, 2}, "section 1 has 2 rows after the update"}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) { return info.param.name; });
