#pragma once

#include "platform/core/IndexPath.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class RowRemap;

// Where the rows of a table sit, without any toolkit: rows in sections, each
// with a height, stacked from the top in one column. Offsets are prefix sums,
// rebuilt when heights or counts change, so every query is a binary search and
// a table of a hundred thousand rows answers as fast as one of ten.
//
// Coordinates are "content" coordinates: y = 0 is the top of the first row.
class TableLayout {
public:
    // A row height that asks for the height of the row's content.
    static constexpr int automaticDimension = -1;

    enum class ScrollPosition { None, Top, Middle, Bottom };

    // How the layout learns a row's height: the screen's answer (pixels, or
    // automaticDimension), and for an automatic row the height its content needs
    // (zero or less when it cannot tell, which gives fallbackHeight).
    struct HeightSource {
        std::function<int(const IndexPath&)> rowHeight;
        std::function<int(const IndexPath&)> fittingHeight;
        int fallbackHeight = 44;
    };

    struct RowSpan {
        int top = 0;
        int height = 0;

        int bottom() const { return top + height; }
        friend bool operator==(const RowSpan& lhs, const RowSpan& rhs) = default;
    };

    // Takes new row counts (negative counts are empty sections) and asks every row's height.
    void reload(const std::vector<int>& rowCounts, const HeightSource& heights);
    // Asks every row's height again, as after a change of the default row height.
    void refreshHeights(const HeightSource& heights);
    // Measures the automatic rows again, as after a change of width; fixed rows keep their heights.
    void remeasureAutomaticRows(const HeightSource& heights);
    // Applies a checked batch of updates: surviving rows keep their heights, fresh rows are asked.
    // A remap that is not ok() changes nothing.
    void apply(const RowRemap& remap, const HeightSource& heights);

    int sectionCount() const { return static_cast<int>(m_sections.size()); }
    int rowCount(int section) const;
    std::vector<int> rowCounts() const;
    bool contains(const IndexPath& indexPath) const;
    bool hasAutomaticRows() const { return m_automaticRows > 0; }
    int contentHeight() const { return m_contentHeight; }

    // Nothing for a row the table does not have.
    std::optional<RowSpan> span(const IndexPath& indexPath) const;
    // The row under a content y; nothing above the first row, past the last or in a zero-height row.
    std::optional<IndexPath> rowAt(int y) const;
    // The rows with a height that show between two content y (top inclusive, bottom exclusive), in order.
    std::vector<IndexPath> rowsBetween(int top, int bottom) const;

    // The row step rows further on (step is 1 or -1), across sections; nothing past either end.
    std::optional<IndexPath> neighbour(const IndexPath& from, int step) const;
    std::optional<IndexPath> firstRow() const;
    std::optional<IndexPath> lastRow() const;

    // The largest offset at which the view still shows content.
    int maxOffset(int viewportHeight) const;
    // The offset that shows the row at the given position, within [0, maxOffset]. None
    // scrolls only as far as brings the row wholly into view. Nothing for an unknown row.
    std::optional<int> offsetShowing(const IndexPath& indexPath, ScrollPosition position, int offset,
                                     int viewportHeight) const;

private:
    struct Section {
        std::vector<int> heights;
        std::vector<bool> automatic;
        // tops[i] is the content y of row i; tops[rowCount] is the section's end.
        std::vector<int> tops;
    };

    int askHeight(const IndexPath& indexPath, const HeightSource& heights, bool& automatic) const;
    void setRow(Section& section, size_t row, int height, bool automatic);
    void recomputeOffsets();

    std::vector<Section> m_sections;
    int m_contentHeight = 0;
    int m_automaticRows = 0;
};

} // namespace platform
