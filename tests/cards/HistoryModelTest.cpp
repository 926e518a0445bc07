/*
 * Tests HistoryModel, the list behind the history screen. loadHistory fetches every stored lookup
 * into arrData and reports Empty, List, or nothing when it fails. rowContent gives each row's
 * number and mask, and commitDelete removes one row. commitDelete reports to a TableUpdates sink
 * in a fixed order: begin, the row deletion, then end. The tests check that the store is saved
 * before the row goes and that the list element is dropped after it. A failing save or a missing
 * store leaves the row and the list unchanged and reports only begin and end to the table.
 */
#include "cards/HistoryModel.h"
#include "tests/cards/LookupStoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using State = HistoryModel::DisplayState;

// Records what the table is told, and lets a test look at store and list at
// the moment the row goes.
class RecordingTable final : public HistoryModel::TableUpdates {
public:
    void beginUpdates() override { events.push_back("begin"); }
    void deleteRow(int row) override
    {
        events.push_back("delete " + std::to_string(row));
        if (onDelete)
            onDelete();
    }
    void endUpdates() override
    {
        events.push_back("end");
        if (onEnd)
            onEnd();
    }

    std::vector<std::string> events;
    // Optional hooks. When they are left empty the events are only recorded.
    std::function<void()> onDelete;
    std::function<void()> onEnd;
};

class HistoryModelTest : public cardstest::LookupStoreFixture {
protected:
    // Reads every row through rowContent, the same path the screen uses, so tests compare what
    // would be shown.
    std::vector<std::string> shownNumbers() const
    {
        std::vector<std::string> numbers;
        for (int row = 0; row < model.numberOfRows(); ++row)
            numbers.push_back(model.rowContent(row).cardNumber);
        return numbers;
    }

    HistoryModel model;
};

struct LoadCase {
    std::string name;
    std::vector<std::string> numbers;
    std::vector<std::string> masks;
};

class HistoryLoadTest : public HistoryModelTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HistoryLoadTest, ShowsEveryLookupInInsertionOrderWithItsMask)
{
    const LoadCase& c = GetParam();
    for (const auto& number : c.numbers)
        storeLookup(number);
    restart(); // rows come from the store file, not from objects still in memory

    const auto state = model.loadHistory(&context());
    ASSERT_TRUE(state.has_value());
    // An empty store still loads successfully and reports Empty rather than nothing.
    EXPECT_EQ(*state, c.numbers.empty() ? State::Empty : State::List);
    ASSERT_TRUE(model.arrData().has_value());
    EXPECT_EQ(model.arrData()->size(), c.numbers.size());
    EXPECT_EQ(shownNumbers(), c.numbers);
    for (int row = 0; row < model.numberOfRows(); ++row)
        EXPECT_EQ(model.rowContent(row).mask, c.masks[static_cast<std::size_t>(row)]) << c.numbers[row];
    // A successful load prints nothing to the console.
    EXPECT_TRUE(console.lines().empty());
}

// sameNumberTwice shows that duplicate numbers are kept as separate rows, in insertion order, each
// with its own mask.
INSTANTIATE_TEST_SUITE_P(
    Stores, HistoryLoadTest,
    ::testing::Values(
        LoadCase{"empty", {}, {}},
        LoadCase{"sixSevenEight", {"1234 56", "1234 567", "1234 5678"}, {"XX XXXX XXXX", "X XXXX XXXX", "XXXX XXXX"}},
        LoadCase{"longerNumbersHaveNoMask", {"1234 5678 9", "1234 5678 9012 3"}, {"", ""}},
        LoadCase{
            "sameNumberTwice", {"4111 11", "5500 0000", "4111 11"}, {"XX XXXX XXXX", "XXXX XXXX", "XX XXXX XXXX"}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(HistoryModelTest, TheSameNumberTwiceIsTwoRecordsAndDeletingOneLeavesTheOther)
{
    storeLookup("4111 11");
    storeLookup("4111 11");
    ASSERT_EQ(model.loadHistory(&context()), State::List);
    ASSERT_EQ(model.numberOfRows(), 2);
    // Two records with the same number stay distinct objects. Deleting row 0 must move the other
    // one up rather than remove both.
    EXPECT_NE(model.recordAt(0), model.recordAt(1));
    const auto second = model.recordAt(1);

    RecordingTable table;
    EXPECT_TRUE(model.commitDelete(0, &context(), table).deleted);
    ASSERT_EQ(model.numberOfRows(), 1);
    EXPECT_EQ(model.recordAt(0), second);
}

TEST_F(HistoryModelTest, WithoutAStoreNothingLoadsAndNothingDeletes)
{
    // With a null context every accessor answers as for an absent list: no state, zero rows, a
    // null record and empty text.
    EXPECT_EQ(model.loadHistory(nullptr), std::nullopt);
    EXPECT_FALSE(model.arrData().has_value());
    EXPECT_EQ(model.numberOfRows(), 0);
    EXPECT_EQ(model.recordAt(0), nullptr);
    EXPECT_EQ(model.rowContent(0).cardNumber, "");
    EXPECT_FALSE(model.deleteHistoryRecord(0, nullptr));
    RecordingTable table;
    // Even without a store, commitDelete opens and closes a batch, but it reports nothing deleted
    // and nothing emptied.
    const auto outcome = model.commitDelete(0, nullptr, table);
    EXPECT_FALSE(outcome.deleted);
    EXPECT_FALSE(outcome.becameEmpty);
    EXPECT_EQ(table.events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(console.lines().empty()) << "an unreachable store is silent";
}

TEST_F(HistoryModelTest, AFailedFetchSaysFailedAndKeepsTheListAsItWas)
{
    storeLookup("1234 56");
    storeLookup("1234 567");
    ASSERT_EQ(model.loadHistory(&context()), State::List);

    cardstest::RawStore raw(storePath);
    // Dropping the table underneath the context makes the next fetch fail.
    ASSERT_EQ(raw.exec("DROP TABLE RezOdevi;"), SQLITE_OK);

    // The failure shows as nullopt plus one "Failed" console line.
    EXPECT_EQ(model.loadHistory(&context()), std::nullopt);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Failed"}));
    EXPECT_EQ(model.numberOfRows(), 2) << "the list loaded before stays";

    // A model that has never loaded has no list, reports zero rows, and keeps the black button
    // even in editing mode.
    HistoryModel fresh;
    EXPECT_EQ(fresh.loadHistory(&context()), std::nullopt);
    EXPECT_FALSE(fresh.arrData().has_value());
    EXPECT_EQ(fresh.numberOfRows(), 0) << "an absent list has no rows";
    EXPECT_EQ(fresh.editButtonImage(true), "deleteBlack");
}

struct ImageCase {
    std::string name;
    int records;
    bool editing;
    std::string image;
};

class EditButtonImageTest : public HistoryModelTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(EditButtonImageTest, RedOnlyInDeleteModeWithRecords)
{
    const ImageCase& c = GetParam();
    for (int i = 0; i < c.records; ++i)
        storeLookup("4111 1" + std::to_string(i));
    model.loadHistory(&context());
    // The button is red only when editing with at least one record; with zero records, editing
    // still gives black.
    EXPECT_EQ(model.editButtonImage(c.editing), c.image);
}

INSTANTIATE_TEST_SUITE_P(Modes, EditButtonImageTest,
                         ::testing::Values(ImageCase{"recordsEditing", 2, true, "deleteRed"},
                                           ImageCase{"recordsNormal", 2, false, "deleteBlack"},
                                           ImageCase{"emptyEditing", 0, true, "deleteBlack"},
                                           ImageCase{"emptyNormal", 0, false, "deleteBlack"}),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

struct DeleteCase {
    std::string name;
    std::vector<std::string> numbers;
    int row;
    std::vector<std::string> left;
};

class HistoryDeleteTest : public HistoryModelTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(HistoryDeleteTest, StoreFirstThenRowThenListInsideOneBatch)
{
    const DeleteCase& c = GetParam();
    for (const auto& number : c.numbers)
        storeLookup(number);
    ASSERT_TRUE(model.loadHistory(&context()).has_value());
    // The count before deletion. Inside the delete callback the raw store must already hold one
    // fewer.
    const long long before = static_cast<long long>(c.numbers.size());
    // RawStore opens the same file directly, so its count reflects only what has been saved.
    cardstest::RawStore raw(storePath);

    RecordingTable table;
    // At the moment of the row deletion the store is already one shorter but the list is still
    // full length. At end the list is one shorter too.
    table.onDelete = [&] {
        EXPECT_EQ(raw.count(), before - 1) << "the deletion is saved before the row goes";
        EXPECT_EQ(model.arrData()->size(), c.numbers.size()) << "the list element goes after the row";
    };
    table.onEnd = [&] { EXPECT_EQ(model.arrData()->size(), c.numbers.size() - 1); };
    const auto outcome = model.commitDelete(c.row, &context(), table);

    EXPECT_TRUE(outcome.deleted);
    // becameEmpty holds only when the last remaining row went, as in onlyOne.
    EXPECT_EQ(outcome.becameEmpty, c.left.empty());
    EXPECT_EQ(table.events, (std::vector<std::string>{"begin", "delete " + std::to_string(c.row), "end"}));
    EXPECT_EQ(shownNumbers(), c.left);
    EXPECT_TRUE(console.lines().empty());

    // Restarting and reloading prove the deletion was written to the file, not only removed in
    // memory.
    restart();
    HistoryModel reopened;
    reopened.loadHistory(&context());
    std::vector<std::string> stored;
    for (int row = 0; row < reopened.numberOfRows(); ++row)
        stored.push_back(reopened.rowContent(row).cardNumber);
    EXPECT_EQ(stored, c.left) << "the deletion survives a restart";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HistoryDeleteTest,
    ::testing::Values(DeleteCase{"middle", {"1111 11", "2222 22", "3333 33"}, 1, {"1111 11", "3333 33"}},
                      DeleteCase{"lastOfSeveral", {"1111 11", "2222 22", "3333 33"}, 2, {"1111 11", "2222 22"}},
                      DeleteCase{"first", {"1111 11", "2222 22"}, 0, {"2222 22"}},
                      DeleteCase{"onlyOne", {"1111 11"}, 0, {}}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST_F(HistoryModelTest, AFailedSaveLeavesRowAndListAndTheNextTryDeletes)
{
    storeLookup("1111 11");
    storeLookup("2222 22");
    storeLookup("3333 33");
    ASSERT_EQ(model.loadHistory(&context()), State::List);
    cardstest::RawStore raw(storePath);
    // refuseDeletes makes the store reject deletions, so the save inside commitDelete fails.
    raw.refuseDeletes();

    RecordingTable table;
    const auto failed = model.commitDelete(1, &context(), table);
    EXPECT_FALSE(failed.deleted);
    EXPECT_FALSE(failed.becameEmpty);
    EXPECT_EQ(table.events, (std::vector<std::string>{"begin", "end"})) << "the table is not told of a row that stays";
    EXPECT_EQ(model.numberOfRows(), 3);
    EXPECT_EQ(raw.count(), 3);
    ASSERT_EQ(console.lines().size(), 1u);
    // The failed save prints exactly one line, and that line contains an error description with
    // "Error Domain=".
    EXPECT_NE(console.lines().front().find("Error Domain="), std::string::npos) << console.lines().front();

    raw.allowDeletes();
    console.clear();
    RecordingTable again;
    // Nothing moved after the failure, so row 1 still refers to the same record. Once deletes are
    // allowed again, the retry saves and removes it.
    EXPECT_TRUE(model.commitDelete(1, &context(), again).deleted) << "deleting the same row again repeats the save";
    EXPECT_EQ(again.events, (std::vector<std::string>{"begin", "delete 1", "end"}));
    EXPECT_EQ(raw.count(), 2);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"1111 11", "3333 33"}));
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(HistoryModelTest, ARowOutsideTheListDeletesNothing)
{
    storeLookup("1111 11");
    model.loadHistory(&context());
    RecordingTable table;
    // Rows 5 and -1 lie outside the single-row list. Both report nothing deleted and the row
    // stays.
    EXPECT_FALSE(model.commitDelete(5, &context(), table).deleted);
    EXPECT_FALSE(model.commitDelete(-1, &context(), table).deleted);
    EXPECT_EQ(model.numberOfRows(), 1);
}

} // namespace
