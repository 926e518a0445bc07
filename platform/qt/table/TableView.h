#pragma once

#include "platform/core/IndexPath.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace platform {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A vertically scrolling list of rows in sections, filled on demand by a data
// source. Only the rows in view exist as widgets: a row that scrolls out hands
// its cell back for reuse, so a table of tens of thousands of rows costs a
// screenful of widgets. Row offsets come from cached prefix sums of the row
// heights, rebuilt on reload and on updates.
//
// Coordinates called "content" run from the top of the first section; the
// visible part starts at contentOffset().
class TableView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(platform::TableView::SeparatorStyle separatorStyle READ separatorStyle WRITE setSeparatorStyle)
    Q_PROPERTY(QColor separatorColor READ separatorColor WRITE setSeparatorColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool editing READ isEditing WRITE setEditing)
    Q_PROPERTY(bool allowsSelection READ allowsSelection WRITE setAllowsSelection)
    Q_PROPERTY(
        bool allowsSelectionDuringEditing READ allowsSelectionDuringEditing WRITE setAllowsSelectionDuringEditing)

public:
    enum class SeparatorStyle { None, SingleLine };
    Q_ENUM(SeparatorStyle)
    enum class CellEditingStyle { None, Delete, Insert };
    // Row changes land at once; Automatic is accepted where a phone would animate.
    enum class RowAnimation { None, Automatic };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    // A row height that asks the cell how tall its content is at the table's width.
    static constexpr int automaticDimension = -1;
    static constexpr int defaultRowHeight = 44;

    using CellFactory = std::function<TableViewCell*()>;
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
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // Content coordinates. A point in a header, past the last row or in a
    // zero-height row answers nothing.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& point);
    // Content coordinates; an empty rectangle for a row out of range.
    QRect rectForRowAtIndexPath(const IndexPath& indexPath);
    int contentHeight();
    int contentOffset() const;
    void setContentOffset(int offset, bool animated = false);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // Places the rows now rather than on the next pass of the event loop.
    void layoutIfNeeded();

    // Selection shown on the row; choosing in code does not call the delegate.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows);

    // While editing, rows that the data source lets edit show a delete control.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    // A transparent colour leaves the table unpainted, showing what lies behind it.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // Fills the visible area behind the rows and does not scroll (an empty state,
    // for example). The table takes ownership; nullptr removes the current one.
    QWidget* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget* view);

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
    struct Section {
        int rowCount = 0;
        int headerHeight = 0;
        int top = 0;
        std::vector<int> rowHeights;
        // rowTops[i] is the content y of row i; rowTops[rowCount] is the section's end.
        std::vector<int> rowTops;
        QPointer<QWidget> header;
    };
    struct PendingUpdates {
        std::vector<IndexPath> deletes;
        std::vector<IndexPath> inserts;
        std::vector<IndexPath> reloads;
    };
    struct Press {
        QPoint position;
        int startOffset = 0;
        std::optional<IndexPath> indexPath;
        bool dragging = false;
    };

    void ensureLoaded();
    void loadData();
    int askHeight(const IndexPath& indexPath);
    int measureRow(const IndexPath& indexPath);
    void refreshAllHeights();
    void recomputeOffsets();
    void updateScrollRange();
    void scheduleLayout();
    void passiveLayout();
    void layoutCells();
    void placeCells();
    TableViewCell* obtainCell(const IndexPath& indexPath);
    void adoptCell(TableViewCell* cell);
    void enqueueCell(TableViewCell* cell);
    void reclaimDequeuedCells();
    void forgetCell(QObject* cell);
    void configureCell(TableViewCell* cell, const IndexPath& indexPath, bool animated);
    void refreshVisibleCellStates(bool animated);
    bool showsDeleteControl(const IndexPath& indexPath);
    void placeHeaders(int offset, int viewportWidth);
    void placeBackgroundView();
    void applyViewportBackground();

    void queueUpdates(const std::vector<IndexPath>& indexPaths, std::vector<IndexPath> PendingUpdates::*list);
    bool applyPendingUpdates();
    void reportInvalidUpdate(const QString& problem);
    bool isValidIndexPath(const IndexPath& indexPath) const;
    std::optional<QRect> knownRowRect(const IndexPath& indexPath) const;
    std::optional<IndexPath> rowAtContentY(int y) const;
    std::optional<IndexPath> neighbourRow(const IndexPath& from, int step) const;
    std::optional<IndexPath> firstRow() const;
    std::optional<IndexPath> lastRow() const;
    int maxOffset() const;
    void animateOffset(int target);

    bool selectionAllowedNow() const;
    void setSelectedRow(const std::optional<IndexPath>& indexPath, bool animated);
    void tapRow(const IndexPath& indexPath);
    void commitDelete(const IndexPath& indexPath);
    void onDeleteControl(TableViewCell* cell);
    void onCellActivation(TableViewCell* cell);
    void setPressedHighlight(bool highlighted);
    void announceFocus(const IndexPath& indexPath);

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    QHash<QString, CellFactory> m_prototypes;
    QHash<QString, std::vector<TableViewCell*>> m_reusePool;
    std::vector<TableViewCell*> m_dequeued;
    std::map<IndexPath, TableViewCell*> m_visibleCells;

    std::vector<Section> m_sections;
    int m_contentHeight = 0;
    bool m_needsReload = true;
    bool m_loading = false;
    bool m_heightsStale = false;
    bool m_hasAutomaticRows = false;
    int m_measuredWidth = -1;

    int m_updateDepth = 0;
    PendingUpdates m_pending;

    bool m_inLayout = false;
    bool m_relayoutRequested = false;
    bool m_layoutScheduled = false;

    std::optional<IndexPath> m_selected;
    std::optional<Press> m_press;
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;

    int m_rowHeight = defaultRowHeight;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor;
    QColor m_backgroundColor;
    QPointer<QWidget> m_backgroundView;
    QVariantAnimation* m_scrollAnimation = nullptr;
};

} // namespace platform
