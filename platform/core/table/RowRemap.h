#pragma once

#include "platform/core/IndexPath.h"
#include "platform/core/table/RowUpdates.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where every row of a table goes in one batch of updates. Surviving rows keep
// their order and fill the places that insertions leave free; a reloaded row
// keeps its place but is asked for anew. The remap holds only the changed rows,
// so a batch that deletes one row of a hundred thousand costs next to nothing.
class RowRemap {
public:
    // Checks the updates against the row counts before and after the batch. A
    // batch that does not add up (a row out of range, counts that disagree, a
    // changed number of sections) gives a remap that is not ok(), with the reason.
    static RowRemap plan(const std::vector<int>& countsBefore, const RowUpdates& updates,
                         const std::vector<int>& countsAfter);

    bool ok() const { return m_problem.empty(); }
    // Why the updates do not add up; empty when ok().
    const std::string& problem() const { return m_problem; }

    // The row's place after the batch; nothing for a deleted row or one the table did not have.
    std::optional<IndexPath> newIndexPath(const IndexPath& old) const;
    bool isReloaded(const IndexPath& old) const;
    // Rows after the batch that nobody has measured yet (inserted and reloaded), in table order.
    const std::vector<IndexPath>& freshRows() const { return m_freshRows; }
    const std::vector<int>& countsBefore() const { return m_countsBefore; }
    const std::vector<int>& countsAfter() const { return m_countsAfter; }
    // The section's deleted rows (numbered before) and inserted rows (numbered after), ascending.
    const std::vector<int>& deletedRows(int section) const;
    const std::vector<int>& insertedRows(int section) const;

private:
    struct SectionChanges {
        std::vector<int> deleted;
        std::vector<int> inserted;
        std::vector<int> reloaded;
    };

    RowRemap() = default;
    static RowRemap failure(std::string problem);
    int newRow(const SectionChanges& changes, int oldRow) const;

    std::vector<SectionChanges> m_sections;
    std::vector<IndexPath> m_freshRows;
    std::vector<int> m_countsBefore;
    std::vector<int> m_countsAfter;
    std::string m_problem;
};

} // namespace platform
