/*
 * Keeps every row's height and the y where it starts, so the table can find rows by position and
 * compute scroll offsets without asking for heights again. Heights come from a HeightSource.
 * reload() sizes the sections and asks for all rows, apply() carries stored heights through a
 * RowRemap and asks only for fresh rows, and remeasureAutomaticRows() asks again only for rows
 * flagged automatic. Each of these ends in recomputeOffsets(), which every position lookup depends
 * on. m_automaticRows counts the flagged rows and is kept in step through setRow.
 */
#include "platform/core/table/TableLayout.h"

#include "platform/core/table/RowRemap.h"

#include <algorithm>

namespace platform {

// Uses rowHeight when it is set, and the fallback (read as at least 0) when it is not. An answer
// of automaticDimension flags the row automatic and takes fittingHeight instead, falling back when
// that is missing or not positive. Any other answer is raised to at least 0. Example: fallback 44,
// rowHeight answers automaticDimension and fittingHeight answers 0, so the result is 44 with
// automatic true.
int TableLayout::askHeight(const IndexPath& indexPath, const HeightSource& heights, bool& automatic) const
{
    const int fallback = std::max(0, heights.fallbackHeight);
    const int height = heights.rowHeight ? heights.rowHeight(indexPath) : fallback;
    automatic = height == automaticDimension;
    if (!automatic)
        return std::max(0, height);
    const int fitting = heights.fittingHeight ? heights.fittingHeight(indexPath) : 0;
    return fitting > 0 ? fitting : fallback;
}

// The old flag is taken off the count before the new one is added, so setting one row twice still
// counts it once.
void TableLayout::setRow(Section& section, size_t row, int height, bool automatic)
{
    if (section.automatic[row])
        --m_automaticRows;
    section.heights[row] = height;
    section.automatic[row] = automatic;
    if (automatic)
        ++m_automaticRows;
}

void TableLayout::reload(const std::vector<int>& rowCounts, const HeightSource& heights)
{
    // Replacing every section and zeroing the counter means no stale flag is decremented by setRow
    // below.
    m_sections.assign(rowCounts.size(), Section{});
    m_automaticRows = 0;
    for (size_t s = 0; s < rowCounts.size(); ++s) {
        // A negative count becomes an empty section.
        const size_t rows = static_cast<size_t>(std::max(0, rowCounts[s]));
        m_sections[s].heights.assign(rows, 0);
        m_sections[s].automatic.assign(rows, false);
    }
    refreshHeights(heights);
}

void TableLayout::refreshHeights(const HeightSource& heights)
{
    for (size_t s = 0; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        for (size_t r = 0; r < section.heights.size(); ++r) {
            bool automatic = false;
            const int height = askHeight({static_cast<int>(s), static_cast<int>(r)}, heights, automatic);
            setRow(section, r, height, automatic);
        }
    }
    recomputeOffsets();
}

void TableLayout::remeasureAutomaticRows(const HeightSource& heights)
{
    // Skips the whole walk when no row is flagged.
    if (!hasAutomaticRows())
        return;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        for (size_t r = 0; r < section.heights.size(); ++r) {
            if (!section.automatic[r])
                continue;
            // If the source now answers a fixed height, setRow clears the flag and drops the row
            // from the count.
            bool automatic = false;
            const int height = askHeight({static_cast<int>(s), static_cast<int>(r)}, heights, automatic);
            setRow(section, r, height, automatic);
        }
    }
    recomputeOffsets();
}

void TableLayout::apply(const RowRemap& remap, const HeightSource& heights)
{
    // A failed remap, or one planned for other counts, would misplace heights, so it is ignored
    // and the layout keeps its old rows.
    if (!remap.ok() || remap.countsBefore() != rowCounts())
        return;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        const std::vector<int>& deleted = remap.deletedRows(static_cast<int>(s));
        const std::vector<int>& inserted = remap.insertedRows(static_cast<int>(s));
        // Sections without deletions or insertions keep their vectors; their reloaded rows are
        // handled through freshRows below.
        if (deleted.empty() && inserted.empty())
            continue;
        const size_t rows = static_cast<size_t>(remap.countsAfter()[s]);
        std::vector<int> movedHeights(rows, 0);
        std::vector<bool> movedAutomatic(rows, false);
        // One walk over the old rows: skip the deleted ones, step over the places of inserted ones.
        size_t nextDeleted = 0;
        size_t nextInserted = 0;
        size_t place = 0;
        for (size_t row = 0; row < section.heights.size(); ++row) {
            if (nextDeleted < deleted.size() && deleted[nextDeleted] == static_cast<int>(row)) {
                ++nextDeleted;
                // A deleted automatic row leaves the count here; the new slots start unflagged, so
                // setRow will not decrement for them.
                if (section.automatic[row])
                    --m_automaticRows;
                continue;
            }
            while (nextInserted < inserted.size() && inserted[nextInserted] == static_cast<int>(place)) {
                ++nextInserted;
                ++place;
            }
            movedHeights[place] = section.heights[row];
            movedAutomatic[place] = section.automatic[row];
            ++place;
        }
        section.heights = std::move(movedHeights);
        section.automatic = std::move(movedAutomatic);
    }
    // This pass fills the slots of inserted rows and measures reloaded rows again, already in
    // their new numbering.
    for (const IndexPath& indexPath : remap.freshRows()) {
        bool automatic = false;
        const int height = askHeight(indexPath, heights, automatic);
        setRow(m_sections[static_cast<size_t>(indexPath.section)], static_cast<size_t>(indexPath.row), height,
               automatic);
    }
    recomputeOffsets();
}

// tops[r] is where row r starts, measured from the top of the whole table, and the extra last
// entry is where the section ends; an empty section has only that entry. Example: sections with
// heights [10,20] and [5] give tops [0,10,30] and [30,35], and a content height of 35.
void TableLayout::recomputeOffsets()
{
    int y = 0;
    for (Section& section : m_sections) {
        section.tops.resize(section.heights.size() + 1);
        for (size_t r = 0; r < section.heights.size(); ++r) {
            section.tops[r] = y;
            y += section.heights[r];
        }
        section.tops.back() = y;
    }
    m_contentHeight = y;
}

int TableLayout::rowCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return static_cast<int>(m_sections[static_cast<size_t>(section)].heights.size());
}

std::vector<int> TableLayout::rowCounts() const
{
    std::vector<int> counts;
    counts.reserve(m_sections.size());
    for (const Section& section : m_sections)
        counts.push_back(static_cast<int>(section.heights.size()));
    return counts;
}

// A section out of range has a row count of 0, so any row in it fails.
bool TableLayout::contains(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < rowCount(indexPath.section);
}

std::optional<TableLayout::RowSpan> TableLayout::span(const IndexPath& indexPath) const
{
    if (!contains(indexPath))
        return std::nullopt;
    const Section& section = m_sections[static_cast<size_t>(indexPath.section)];
    const size_t row = static_cast<size_t>(indexPath.row);
    return RowSpan{section.tops[row], section.heights[row]};
}

std::optional<IndexPath> TableLayout::rowAt(int y) const
{
    if (y < 0 || y >= m_contentHeight)
        return std::nullopt;
    // The first section that ends below y holds it; empty sections end where they start.
    const auto section = std::partition_point(m_sections.begin(), m_sections.end(),
                                              [y](const Section& candidate) { return candidate.tops.back() <= y; });
    if (section == m_sections.end())
        return std::nullopt;
    // With several equal tops (rows of height 0), upper_bound passes all of them, so y lands on
    // the row that has height. Example: tops [0,10,10,30] and y 10 give index 3, which is row 2.
    const auto after = std::upper_bound(section->tops.begin(), section->tops.end(), y);
    const int row = static_cast<int>(after - section->tops.begin()) - 1;
    // Guards against a y equal to a top of 0 that no row covers.
    if (row < 0 || row >= static_cast<int>(section->heights.size()))
        return std::nullopt;
    return IndexPath{static_cast<int>(section - m_sections.begin()), row};
}

// Collects the rows that overlap [top, bottom) in table order and skips rows of height 0.
std::vector<IndexPath> TableLayout::rowsBetween(int top, int bottom) const
{
    std::vector<IndexPath> rows;
    if (bottom <= top)
        return rows;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        // Sections are in ascending y, so ones ending at or above top are passed over and the
        // first one starting at or below bottom ends the search.
        if (section.tops.back() <= top)
            continue;
        if (section.tops.front() >= bottom)
            break;
        // The first row that ends below the top edge.
        const auto first = std::upper_bound(section.tops.begin() + 1, section.tops.end(), top);
        for (size_t r = static_cast<size_t>(first - (section.tops.begin() + 1));
             r < section.heights.size() && section.tops[r] < bottom; ++r) {
            if (section.heights[r] > 0)
                rows.push_back({static_cast<int>(s), static_cast<int>(r)});
        }
    }
    return rows;
}

// Steps one row, crossing into the next or previous section and skipping empty ones; any step
// other than 1 or -1 gives nothing.
std::optional<IndexPath> TableLayout::neighbour(const IndexPath& from, int step) const
{
    if (step != 1 && step != -1)
        return std::nullopt;
    int section = from.section;
    int row = from.row + step;
    while (section >= 0 && section < sectionCount()) {
        if (row >= 0 && row < rowCount(section))
            return IndexPath{section, row};
        section += step;
        // An empty section gives row -1 going backward, so the loop moves on. Past either end,
        // rowCount answers 0 and the loop stops.
        row = step > 0 ? 0 : rowCount(section) - 1;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableLayout::firstRow() const
{
    // Starts just before row 0 of section 0, so an empty first section is skipped.
    return neighbour({0, -1}, 1);
}

std::optional<IndexPath> TableLayout::lastRow() const
{
    if (m_sections.empty())
        return std::nullopt;
    const int last = sectionCount() - 1;
    // Starts one past the last row of the last section and steps back.
    return neighbour({last, rowCount(last)}, -1);
}

int TableLayout::maxOffset(int viewportHeight) const
{
    // A negative viewport counts as 0, and content shorter than the view gives 0.
    return std::max(0, m_contentHeight - std::max(0, viewportHeight));
}

// Top and Bottom align the row's top or bottom with the view's edge, and Middle centres it. None
// moves only as far as needed and answers the current offset when the row already shows. The
// result is clamped to [0, maxOffset].
std::optional<int> TableLayout::offsetShowing(const IndexPath& indexPath, ScrollPosition position, int offset,
                                              int viewportHeight) const
{
    const std::optional<RowSpan> row = span(indexPath);
    if (!row)
        return std::nullopt;
    const int topTarget = row->top;
    const int bottomTarget = row->bottom() - viewportHeight;
    int target = offset;
    switch (position) {
    case ScrollPosition::Top:
        target = topTarget;
        break;
    case ScrollPosition::Middle:
        target = row->top + row->height / 2 - viewportHeight / 2;
        break;
    case ScrollPosition::Bottom:
        target = bottomTarget;
        break;
    // Example: row top 100, height 50, viewport 80, offset 0. Then topTarget 100 is not below 0
    // and bottomTarget 70 is above 0, so the target is 70. With height 200, bottomTarget is 220
    // and the minimum gives 100.
    case ScrollPosition::None:
        // A row taller than the view shows its top.
        if (topTarget < offset)
            target = topTarget;
        else if (bottomTarget > offset)
            target = std::min(bottomTarget, topTarget);
        break;
    }
    return std::clamp(target, 0, maxOffset(viewportHeight));
}

} // namespace platform
