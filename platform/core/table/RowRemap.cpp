/*
 * Turns one batch of row updates into a per-section record of deleted, inserted and reloaded rows,
 * after checking the batch against the row counts before and after it. The lookups then answer
 * where an old row landed without touching unchanged rows. plan() is the only way to build a
 * remap. A failed plan leaves the sections and counts empty, so newIndexPath and isReloaded answer
 * nothing and the row lists are empty. Each stored list is sorted, so a lookup is a binary search
 * over the deletions plus a walk over the insertions.
 */
#include "platform/core/table/RowRemap.h"

#include <algorithm>
#include <sstream>

namespace platform {

namespace {

std::string describe(const IndexPath& indexPath)
{
    std::ostringstream text;
    text << "section " << indexPath.section << " row " << indexPath.row;
    return text.str();
}

// A negative section or row, or a section past the end, reads as false instead of indexing out of
// range.
bool within(const std::vector<int>& counts, const IndexPath& indexPath)
{
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(counts.size()) && indexPath.row >= 0 &&
           indexPath.row < counts[static_cast<size_t>(indexPath.section)];
}

// Needs the rows sorted, as settle leaves them.
bool holds(const std::vector<int>& sorted, int row)
{
    return std::binary_search(sorted.begin(), sorted.end(), row);
}

// Sorted, each row once: a row named twice in one list is one change.
void settle(std::vector<int>& rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

// Returned for a section out of range, so the reference handed back stays valid after the call.
const std::vector<int> kNoRows;

} // namespace

// A failed remap carries only the reason; its sections, counts and fresh rows stay empty.
RowRemap RowRemap::failure(std::string problem)
{
    RowRemap remap;
    remap.m_problem = std::move(problem);
    return remap;
}

RowRemap RowRemap::plan(const std::vector<int>& countsBefore, const RowUpdates& updates,
                        const std::vector<int>& countsAfter)
{
    const size_t sections = countsBefore.size();
    // Checked first because every later check indexes both count lists by the same section.
    if (countsAfter.size() != sections)
        return failure("the number of sections changed from " + std::to_string(sections) + " to " +
                       std::to_string(countsAfter.size()));

    RowRemap remap;
    remap.m_sections.resize(sections);
    // Deletions and reloads are checked against the counts before the batch, insertions against
    // the counts after it.
    for (const IndexPath& indexPath : updates.deletes) {
        if (!within(countsBefore, indexPath))
            return failure("cannot delete " + describe(indexPath) + ", which the table does not have");
        remap.m_sections[static_cast<size_t>(indexPath.section)].deleted.push_back(indexPath.row);
    }
    for (const IndexPath& indexPath : updates.reloads) {
        if (!within(countsBefore, indexPath))
            return failure("cannot reload " + describe(indexPath) + ", which the table does not have");
        remap.m_sections[static_cast<size_t>(indexPath.section)].reloaded.push_back(indexPath.row);
    }
    for (const IndexPath& indexPath : updates.inserts) {
        if (!within(countsAfter, indexPath))
            return failure("cannot insert " + describe(indexPath) + ", which the data source does not have");
        remap.m_sections[static_cast<size_t>(indexPath.section)].inserted.push_back(indexPath.row);
    }
    // Duplicates are removed before counting, so a row named twice counts once. Example: 5 rows,
    // deletes {1,1,3}, inserts {0} give deleted {1,3}, inserted {0}, and 5 - 2 + 1 = 4 rows are
    // expected after.
    for (size_t s = 0; s < sections; ++s) {
        SectionChanges& changes = remap.m_sections[s];
        settle(changes.deleted);
        settle(changes.inserted);
        settle(changes.reloaded);
        const int expected =
            countsBefore[s] - static_cast<int>(changes.deleted.size()) + static_cast<int>(changes.inserted.size());
        if (countsAfter[s] != expected)
            return failure("section " + std::to_string(s) + " has " + std::to_string(countsAfter[s]) +
                           " rows after the update, but " + std::to_string(countsBefore[s]) + " rows before, " +
                           std::to_string(changes.inserted.size()) + " inserted and " +
                           std::to_string(changes.deleted.size()) + " deleted make " + std::to_string(expected));
    }
    // Counts are stored only once the batch adds up.
    remap.m_countsBefore = countsBefore;
    remap.m_countsAfter = countsAfter;

    // Reloaded rows are renumbered into the after-batch numbering and joined with the inserted
    // rows. A reload that is also deleted gives -1 and is dropped.
    for (size_t s = 0; s < sections; ++s) {
        const SectionChanges& changes = remap.m_sections[s];
        std::vector<int> fresh = changes.inserted;
        for (int row : changes.reloaded) {
            const int moved = remap.newRow(changes, row);
            if (moved >= 0) // a row both deleted and reloaded is gone
                fresh.push_back(moved);
        }
        settle(fresh);
        for (int row : fresh)
            remap.m_freshRows.push_back({static_cast<int>(s), row});
    }
    return remap;
}

// Example: deleted {1,3}, inserted {0,2}, old row 4. Two deletions lie below it, so place starts
// at 2. Insertion 0 is at or below 2, so place becomes 3. Insertion 2 is at or below 3, so place
// becomes 4. The result is 4. The loop relies on the inserted rows being ascending, so it can stop
// at the first one above place.
int RowRemap::newRow(const SectionChanges& changes, int oldRow) const
{
    if (holds(changes.deleted, oldRow))
        return -1;
    // Survivors keep their order and take the places insertions leave free.
    int place = oldRow - static_cast<int>(std::lower_bound(changes.deleted.begin(), changes.deleted.end(), oldRow) -
                                          changes.deleted.begin());
    for (int inserted : changes.inserted) {
        if (inserted > place)
            break;
        ++place;
    }
    return place;
}

// The ok() test comes first because a failed remap has no counts or sections to check against.
std::optional<IndexPath> RowRemap::newIndexPath(const IndexPath& old) const
{
    if (!ok() || !within(m_countsBefore, old))
        return std::nullopt;
    const int row = newRow(m_sections[static_cast<size_t>(old.section)], old.row);
    if (row < 0)
        return std::nullopt;
    return IndexPath{old.section, row};
}

bool RowRemap::isReloaded(const IndexPath& old) const
{
    return ok() && within(m_countsBefore, old) && holds(m_sections[static_cast<size_t>(old.section)].reloaded, old.row);
}

// A section out of range, which includes every section of a failed remap, gives the shared empty
// list.
const std::vector<int>& RowRemap::deletedRows(int section) const
{
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return kNoRows;
    return m_sections[static_cast<size_t>(section)].deleted;
}

const std::vector<int>& RowRemap::insertedRows(int section) const
{
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return kNoRows;
    return m_sections[static_cast<size_t>(section)].inserted;
}

} // namespace platform
