#pragma once

#include "platform/core/IndexPath.h"
#include "platform/core/table/RowDrag.h"
#include "platform/core/table/RowUpdates.h"
#include "platform/core/table/TableLayout.h"
#include "platform/qt/table/TableViewReusePool.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A vertically scrolling list of rows in sections, filled on demand by a data
// source. Only the rows in view exist as widgets: a row that scrolls out hands
// its cell back to the reuse pool, so a table of a hundred thousand rows costs a
// screenful of widgets. Where rows sit is the toolkit-free TableLayout's answer;
// this class binds it to a viewport, the pool, the pointer and the keyboard.
//
// A row that may be deleted (the data source can edit it, the delegate's style is
// Delete) offers deletion two ways, both ending in the data source's
// commitEditingStyle(Delete): in editing mode, the delete control on its leading
// edge; otherwise a swipe to the left, which reveals a "Delete" button.
//
// Coordinates called "content" run from the top of the first row; the visible
// part starts at contentOffset().
class TableView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(platform::TableView::SeparatorStyle separatorStyle READ separatorStyle WRITE setSeparatorStyle)
    Q_PROPERTY(QColor separatorColor READ separatorColor WRITE setSeparatorColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool editing READ isEditing WRITE setEditing)
    Q_PROPERTY(bool allowsSelection READ allowsSelection WRITE setAllowsSelection)

public:
    enum class SeparatorStyle { None, SingleLine };
    Q_ENUM(SeparatorStyle)
    enum class CellEditingStyle { None, Delete };
    // Row changes land at once; Automatic is accepted where a phone would animate.
    enum class RowAnimation { None, Automatic };
    using ScrollPosition = TableLayout::ScrollPosition;

    // A row height that asks the cell how tall its content is at the table's width.
    static constexpr int automaticDimension = TableLayout::automaticDimension;
    static constexpr int defaultRowHeight = 44;

    using CellFactory = TableViewReusePool::CellFactory;
    using BatchUpdates = std::function<void()>;
    using BatchCompletion = std::function<void(bool finished)>;

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    // Neither is owned; each must outlive the table or be cleared first.
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* delegate() const { return m_delegate; }

    // Cells for an identifier are made by its factory when no cell waits for reuse.
    void registerCellPrototype(const QString& reuseIdentifier, CellFactory factory);
    bool hasCellPrototype(const QString& reuseIdentifier) const;
    // A cell that scrolled out, prepared for reuse, or a new one from the prototype,
    // sized for the row. An identifier without a prototype is a programming error:
    // it is reported on the console and the answer is nullptr.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath);
    // Row widgets the prototypes have made over the table's life.
    int cellsMade() const { return m_pool.cellsMade(); }

    // Reads every count and height again; the rows in view are asked for anew and
    // the selection is cleared.
    void reloadData();
    // Row updates. Deletions and reloads name rows as they were before the updates,
    // insertions as they are after. Outside a batch each call is a batch of its own.
    // When the data source's counts disagree with the updates, the table reports it
    // on the console and reloads instead.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void beginUpdates();
    // Returns false when the updates disagreed with the data source (the table reloaded).
    bool endUpdates();
    // Runs the updates as one batch, then the completion with whether they agreed.
    void performBatchUpdates(const BatchUpdates& updates, const BatchCompletion& completion = {});

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // The cell of a row in view; nullptr for a row out of view or out of range.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The row a cell in view shows; nothing for a cell waiting for reuse or of another table.
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // Content coordinates. A point past the last row or in a zero-height row answers nothing.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& point);
    // Content coordinates; an empty rectangle for a row out of range.
    QRect rectForRowAtIndexPath(const IndexPath& indexPath);
    int contentHeight();
    int contentOffset() const;
    void setContentOffset(int offset);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position);
    // Places the rows now rather than on the next pass of the event loop.
    void layoutIfNeeded();

    // Selection shown on the row; choosing in code does not call the delegate.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, ScrollPosition position);
    // Rows are never chosen while editing, whatever this says.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);

    // While editing, rows that may be deleted show a delete control, and swipes are off.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    // The row whose swipe action is open (or being dragged open), if any.
    std::optional<IndexPath> indexPathForSwipedRow() const { return m_swiped; }
    // Opens the swipe action of a row that may be deleted; false (and nothing changes) otherwise.
    bool openSwipeActionAtIndexPath(const IndexPath& indexPath);
    void closeSwipeAction();

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    // A transparent colour leaves the table unpainted, showing what lies behind it.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Press {
        RowDrag drag;
        std::optional<IndexPath> indexPath;
        int startOffset = 0;
        // The press only closed another row's swipe action: it does nothing else.
        bool dismissing = false;
    };

    TableLayout::HeightSource heightSource();
    int fittingHeight(const IndexPath& indexPath);
    void ensureLoaded();
    void loadData();
    void refreshHeights();
    void updateScrollRange();
    void scheduleLayout();
    void layoutCells();
    void placeCells();

    TableViewCell* obtainCell(const IndexPath& indexPath);
    bool isStranger(TableViewCell* cell) const;
    bool isInView(const TableViewCell* cell) const;
    void adoptCell(TableViewCell* cell, const QString& reuseIdentifier);
    void recycleCell(TableViewCell* cell);
    void reclaimDequeuedCells();
    void forgetCell(TableViewCell* cell);
    void configureCell(TableViewCell* cell, const IndexPath& indexPath);
    void refreshVisibleCellStates();
    TableViewCell* visibleCell(const std::optional<IndexPath>& indexPath) const;

    void queueUpdates(const std::vector<IndexPath>& indexPaths, std::vector<IndexPath> RowUpdates::*list);
    bool applyPendingUpdates();
    void reloadAfterInvalidUpdate(const QString& problem);

    bool selectionAllowedNow() const;
    bool canDelete(const IndexPath& indexPath);
    bool canSwipe(const IndexPath& indexPath);
    void setSelectedRow(const std::optional<IndexPath>& indexPath);
    void setSwipeReveal(const IndexPath& indexPath, int reveal);
    void tapRow(const IndexPath& indexPath);
    void commitDelete(const IndexPath& indexPath);
    void onDeleteRequested(TableViewCell* cell);
    void onCellActivation(TableViewCell* cell);
    void setPressedHighlight(bool highlighted);
    void deleteKeyPressed();
    void announceFocus(const IndexPath& indexPath);
    void applyViewportBackground();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    TableViewReusePool m_pool;
    // Cells handed out by dequeue that the data source has not returned yet.
    std::vector<TableViewCell*> m_dequeued;
    std::map<IndexPath, TableViewCell*> m_visibleCells;

    TableLayout m_layout;
    bool m_needsReload = true;
    bool m_loading = false;
    bool m_heightsStale = false;
    int m_measuredWidth = -1;

    int m_updateDepth = 0;
    RowUpdates m_pending;

    bool m_inLayout = false;
    bool m_relayoutRequested = false;
    bool m_layoutScheduled = false;

    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_swiped;
    std::optional<Press> m_press;
    bool m_allowsSelection = true;
    bool m_editing = false;

    int m_rowHeight = defaultRowHeight;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor;
    QColor m_backgroundColor;
};

} // namespace platform
