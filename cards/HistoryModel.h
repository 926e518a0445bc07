#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RezOdevi;
namespace platform {
class ManagedObjectContext;
}

// The history of lookups as its screen shows it: the stored records in the
// store's order, which state the screen is in, what a row shows, which image
// the edit button carries, and how a deletion walks through store, table and
// list. A context of nullptr stands for a store the screen cannot reach.
class HistoryModel {
public:
    using Records = std::vector<std::shared_ptr<RezOdevi>>;

    // List: the table shows the records. Empty: the table is hidden and the
    // empty-state message takes its place.
    enum class DisplayState { List, Empty };

    struct RowContent {
        std::string cardNumber; // as stored, spaces included
        std::string mask;       // empty for a digit count other than 6, 7 or 8
    };

    // The table's side of a deletion, driven in the order the model decides.
    class TableUpdates {
    public:
        virtual ~TableUpdates();
        virtual void beginUpdates() = 0;
        virtual void deleteRow(int row) = 0;
        virtual void endUpdates() = 0;
    };

    struct Deletion {
        bool deleted = false;     // the store saved the deletion and the row went
        bool becameEmpty = false; // that was the last record
    };

    static constexpr std::string_view emptyStateMessage = "There are no more records.";
    static constexpr std::string_view fetchFailedLine = "Failed";
    static constexpr std::string_view editingImage = "deleteRed";
    static constexpr std::string_view normalImage = "deleteBlack";
    static constexpr std::string_view reuseIdentifier = "historyCardView";
    static constexpr int rowHeight = 225;

    // Fetches every stored lookup, unsorted, into the list. Nothing when the
    // store cannot be reached, or when the fetch fails ("Failed" on the
    // console): the list then stays as it was.
    std::optional<DisplayState> loadHistory(platform::ManagedObjectContext* context);

    // Absent until a load succeeds.
    const std::optional<Records>& arrData() const { return m_records; }
    bool hasRecords() const { return m_records && !m_records->empty(); }
    // An absent list has no rows.
    int numberOfRows() const { return m_records ? static_cast<int>(m_records->size()) : 0; }
    // nullptr for a row outside the list.
    std::shared_ptr<RezOdevi> recordAt(int row) const;
    RowContent rowContent(int row) const;

    // "deleteRed" in delete mode with records to delete; "deleteBlack" otherwise.
    std::string_view editButtonImage(bool editing) const;

    // Deletes the row's record from the context and saves. False, with the
    // row's record left in the list, when the store cannot be reached, the row
    // does not exist, or the save fails (the error's description on the console;
    // the deletion stays pending in the context for its next save).
    bool deleteHistoryRecord(int row, platform::ManagedObjectContext* context);

    // One deletion from the table: inside one batch, the store first, then the
    // table row, then the list element; a failed deletion leaves row and element.
    Deletion commitDelete(int row, platform::ManagedObjectContext* context, TableUpdates& table);

private:
    std::optional<Records> m_records;
};
