/*
 * Shows rows from a data source in a scroll area, creating widgets only for the rows in view. A
 * TableLayout holds the row counts and heights and maps offsets to rows. m_visibleCells maps each
 * shown IndexPath to its cell, and a reuse pool keeps hidden cells by reuse identifier. Loading
 * and placing are deferred: reloadData and the setters set flags and queue layoutCells, which runs
 * once the table is visible, while queries call ensureLoaded or layoutIfNeeded to catch up at
 * once. Row inserts, deletes and reloads collect between beginUpdates and endUpdates, are checked
 * through RowRemap, and end in a full reload when they disagree with the data source.
 */
#include "platform/qt/table/TableView.h"

#include "platform/core/Console.h"
#include "platform/core/table/RowRemap.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/table/TableViewCell.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

namespace {

// Pixels per scroll bar step; wheel notches are converted with it too.
constexpr int kScrollStep = 20;
// Bounds the passes of one layout when placing rows makes the data source ask for another.
constexpr int kMaxLayoutPasses = 4;
// The platform's own separator grey, for tables whose interface file sets none.

void report(const QString& line)
{
    Console::log((QStringLiteral("TableView: ") + line).toStdString());
}

QString describe(const IndexPath& indexPath)
{
    return QStringLiteral("section %1 row %2").arg(indexPath.section).arg(indexPath.row);
}

} // namespace

TableView::TableView(QWidget* parent)
    : QAbstractScrollArea(parent), m_separatorColor(SystemColor::opaqueSeparator()),
      m_backgroundColor(SystemColor::white())
{
    // Only vertical scrolling: cells are always laid out at the viewport's full width.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(kScrollStep);
    applyViewportBackground();
}

TableView::~TableView()
{
    // The cells go with the viewport after this destructor; they must not call back into a half-destroyed table.
    for (TableViewCell* cell : m_pool.trackedCells())
        cell->disconnect(this);
}

// ---- data source, delegate, prototypes ----

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    // Changing the source only flags a reload; nothing is asked of it until the next layout.
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    reloadData();
}

void TableView::registerCellPrototype(const QString& reuseIdentifier, CellFactory factory)
{
    if (!factory) {
        report(
            QStringLiteral("the cell prototype for the reuse identifier \"%1\" has no factory").arg(reuseIdentifier));
        return;
    }
    // Cells the pool hands back here are disconnected before deleteLater, so none of their
    // signals, destroyed included, reaches this table afterwards.
    for (TableViewCell* stale : m_pool.registerPrototype(reuseIdentifier, std::move(factory))) {
        stale->disconnect(this);
        stale->deleteLater();
    }
}

bool TableView::hasCellPrototype(const QString& reuseIdentifier) const
{
    return m_pool.hasPrototype(reuseIdentifier);
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath)
{
    // A waiting cell is reset and reused; otherwise one is built from the registered prototype and
    // adopted. A null return means there is no prototype or the factory made nothing, and it is
    // reported.
    TableViewCell* cell = m_pool.takeWaiting(reuseIdentifier);
    if (cell) {
        cell->prepareForReuse();
    } else {
        if (!m_pool.hasPrototype(reuseIdentifier)) {
            report(
                QStringLiteral("no cell prototype is registered for the reuse identifier \"%1\"").arg(reuseIdentifier));
            return nullptr;
        }
        cell = m_pool.make(reuseIdentifier);
        if (!cell) {
            report(
                QStringLiteral("the cell prototype for the reuse identifier \"%1\" made no cell").arg(reuseIdentifier));
            return nullptr;
        }
        adoptCell(cell, reuseIdentifier);
    }
    // Sized for its row so that the content lays out as it will be shown.
    const std::optional<TableLayout::RowSpan> span = m_loading ? std::nullopt : m_layout.span(indexPath);
    const int height = span ? span->height : (m_rowHeight > 0 ? m_rowHeight : defaultRowHeight);
    cell->resize(viewport()->width(), height);
    // Recorded so that cells the data source dequeues but never returns can be taken back by
    // reclaimDequeuedCells.
    m_dequeued.push_back(cell);
    return cell;
}

// ---- loading ----

TableLayout::HeightSource TableView::heightSource()
{
    TableLayout::HeightSource source;
    // Delegate answers win; without a delegate every row takes m_rowHeight.
    source.rowHeight = [this](const IndexPath& indexPath) {
        return m_delegate ? m_delegate->heightForRowAtIndexPath(*this, indexPath) : m_rowHeight;
    };
    source.fittingHeight = [this](const IndexPath& indexPath) { return fittingHeight(indexPath); };
    // A row height of zero or below falls back to defaultRowHeight.
    source.fallbackHeight = m_rowHeight > 0 ? m_rowHeight : defaultRowHeight;
    return source;
}

int TableView::fittingHeight(const IndexPath& indexPath)
{
    if (!m_dataSource)
        return 0;
    int height = 0;
    TableViewCell* cell = m_dataSource->cellForRowAtIndexPath(*this, indexPath);
    // A cell already shown in a row, or owned by another widget, is not measured, since adopting
    // it would take it from there; such rows measure 0.
    if (cell && !isInView(cell) && !isStranger(cell)) {
        adoptCell(cell, cell->reuseIdentifier());
        // Before the first show the viewport may still have no width, so the table's own width is
        // used.
        const int measureWidth = viewport()->width() > 0 ? viewport()->width() : width();
        height = cell->fittingHeight(measureWidth);
        recycleCell(cell);
    }
    // Takes back any other cells the data source dequeued during this call.
    reclaimDequeuedCells();
    return height;
}

void TableView::reloadData()
{
    // Many calls in a row cost one load, done in the next layout.
    m_needsReload = true;
    scheduleLayout();
}

void TableView::ensureLoaded()
{
    // Calls made during a load or layout, for example from data source callbacks, do not start
    // another load; they are answered from the layout as it stands.
    if (m_loading || m_inLayout)
        return;
    if (m_needsReload)
        loadData();
    else if (m_heightsStale)
        refreshHeights();
}

void TableView::loadData()
{
    // m_loading stays set for the whole read, so dequeues use fallback heights and any layout
    // requested meanwhile is deferred.
    m_loading = true;
    m_needsReload = false;
    m_heightsStale = false;
    // A reload supersedes any updates not yet applied.
    m_pending = {};
    m_press.reset();
    m_swiped.reset();
    // All cells go back to the pool before the new data is read, so the data source can dequeue
    // them again for the new rows.
    for (const auto& [indexPath, cell] : m_visibleCells)
        recycleCell(cell);
    m_visibleCells.clear();
    m_selected.reset();

    int sectionCount = m_dataSource ? m_dataSource->numberOfSections(*this) : 0;
    if (sectionCount < 0) {
        // Example: a data source answering -2 sections shows none; negative row counts are
        // likewise taken as 0.
        report(QStringLiteral("the data source answered %1 sections; showing none").arg(sectionCount));
        sectionCount = 0;
    }
    std::vector<int> counts(static_cast<size_t>(sectionCount));
    for (int s = 0; s < sectionCount; ++s) {
        const int rows = m_dataSource->numberOfRowsInSection(*this, s);
        if (rows < 0)
            report(QStringLiteral("the data source answered %1 rows for section %2; showing none").arg(rows).arg(s));
        counts[static_cast<size_t>(s)] = std::max(0, rows);
    }
    // Remembered so that a later width change lets refreshHeights remeasure only the automatic
    // rows.
    m_measuredWidth = viewport()->width();
    m_layout.reload(counts, heightSource());
    updateScrollRange();
    m_loading = false;
    scheduleLayout();
}

void TableView::refreshHeights()
{
    m_heightsStale = false;
    m_loading = true;
    // Example: the viewport grew from 320 to 400 wide with automatic rows present, so only those
    // rows are measured again; any other cause refreshes every height.
    const bool widthOnly = m_measuredWidth != viewport()->width() && m_layout.hasAutomaticRows();
    m_measuredWidth = viewport()->width();
    if (widthOnly)
        m_layout.remeasureAutomaticRows(heightSource());
    else
        m_layout.refreshHeights(heightSource());
    m_loading = false;
    updateScrollRange();
}

void TableView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // A zero-height viewport would give a page step of 0, so the step is kept at 1 or more.
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setSingleStep(kScrollStep);
    bar->setRange(0, m_layout.maxOffset(viewport()->height()));
}

// ---- layout ----

void TableView::scheduleLayout()
{
    // A request during layout makes the running loop take another pass, and a layout is queued as
    // well.
    if (m_inLayout)
        m_relayoutRequested = true;
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    // The queued call checks m_layoutScheduled, so it does nothing when a direct layout already
    // ran. A hidden table keeps the flag set until showEvent lays it out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Like a phone's table, the rows are read when the table is first on screen,
            // not when it is built: the screen may fill its data after creating the table.
            if (m_layoutScheduled && isVisible())
                layoutCells();
        },
        Qt::QueuedConnection);
}

void TableView::layoutIfNeeded()
{
    // Lets queries see placed cells at once instead of waiting for the queued layout.
    if (m_needsReload || m_layoutScheduled || m_heightsStale)
        layoutCells();
}

void TableView::layoutCells()
{
    if (m_updateDepth > 0)
        return; // endUpdates lays the rows out
    // A call made during another layout or load becomes a later pass, so cells are never placed in
    // the middle of another placement.
    if (m_inLayout || m_loading) {
        m_relayoutRequested = true;
        scheduleLayout();
        return;
    }
    m_inLayout = true;
    // Each pass loads or remeasures if needed and then places cells. Placing may call the data
    // source, which can ask for another layout, so passes stop at kMaxLayoutPasses and a source
    // that always asks cannot loop forever.
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        m_relayoutRequested = false;
        m_layoutScheduled = false;
        if (m_needsReload) {
            // m_inLayout is lowered during the load, so the load's own scheduleLayout does not
            // count as a request for another pass.
            m_inLayout = false;
            loadData();
            m_inLayout = true;
        } else if (m_heightsStale) {
            refreshHeights();
        }
        // Clears the flag the load just set, so the queued call finds nothing left to do.
        m_layoutScheduled = false;
        placeCells();
        if (!m_relayoutRequested)
            break;
    }
    m_inLayout = false;
}

void TableView::placeCells()
{
    const int offset = verticalScrollBar()->value();
    const int viewportWidth = viewport()->width();
    const int viewportHeight = viewport()->height();
    // A viewport with no area wants no rows, so every cell goes back to the pool.
    const std::vector<IndexPath> wanted = viewportWidth > 0 && viewportHeight > 0
                                              ? m_layout.rowsBetween(offset, offset + viewportHeight)
                                              : std::vector<IndexPath>{};

    // Rows leaving the view give up their cells first, so the rows coming in reuse them.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        // binary_search relies on rowsBetween returning the rows sorted by IndexPath.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // An open swipe ends when its row scrolls out of view.
        if (m_swiped == it->first)
            m_swiped.reset();
        recycleCell(it->second);
        it = m_visibleCells.erase(it);
    }

    for (const IndexPath& indexPath : wanted) {
        TableViewCell* cell = nullptr;
        const auto found = m_visibleCells.find(indexPath);
        if (found != m_visibleCells.end()) {
            cell = found->second;
        } else {
            cell = obtainCell(indexPath);
            m_visibleCells[indexPath] = cell;
            // New cells get their selection, editing, swipe and separator state; cells kept from
            // before keep theirs.
            configureCell(cell, indexPath);
        }
        // Every wanted row came from the layout, so its span exists. Geometry is in viewport
        // coordinates: a row at content top 440 with offset 400 sits at y 40.
        const TableLayout::RowSpan span = *m_layout.span(indexPath);
        cell->setGeometry(0, span.top - offset, viewportWidth, span.height);
        if (cell->isHidden())
            cell->show();
    }
    // Cells the data source dequeued but returned for no row go back to the pool.
    reclaimDequeuedCells();
}

// ---- cells ----

bool TableView::isInView(const TableViewCell* cell) const
{
    return std::any_of(m_visibleCells.begin(), m_visibleCells.end(),
                       [cell](const auto& entry) { return entry.second == cell; });
}

bool TableView::isStranger(TableViewCell* cell) const
{
    // A cell this table never took in, already placed in some other widget (another table's, say).
    return !m_pool.tracks(cell) && cell->parentWidget() != nullptr;
}

TableViewCell* TableView::visibleCell(const std::optional<IndexPath>& indexPath) const
{
    if (!indexPath)
        return nullptr;
    const auto found = m_visibleCells.find(*indexPath);
    return found == m_visibleCells.end() ? nullptr : found->second;
}

TableViewCell* TableView::obtainCell(const IndexPath& indexPath)
{
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    // A cell owned by another widget, or one waiting in the pool or shown in another row, is
    // refused, and the row gets a new blank cell instead.
    if (cell && isStranger(cell)) {
        report(QStringLiteral("the data source gave a cell of another view for %1").arg(describe(indexPath)));
        cell = nullptr;
    }
    if (cell && (m_pool.isWaiting(cell) || isInView(cell))) {
        report(QStringLiteral("the data source gave a cell already in use for %1").arg(describe(indexPath)));
        cell = nullptr;
    }
    if (!cell) {
        report(QStringLiteral("the data source gave no cell for %1; the row stays empty").arg(describe(indexPath)));
        // Without a reuse identifier this stand-in is dropped once the row scrolls out.
        cell = new TableViewCell();
    }
    adoptCell(cell, cell->reuseIdentifier());
    // Dropped from m_dequeued so the reclaim at the end of placeCells does not take back a cell
    // that now has a row.
    std::erase(m_dequeued, cell);
    return cell;
}

void TableView::adoptCell(TableViewCell* cell, const QString& reuseIdentifier)
{
    // Adopting twice changes nothing: tracked cells are left as they are.
    if (m_pool.tracks(cell))
        return;
    m_pool.track(cell, reuseIdentifier);
    cell->setParent(viewport());
    // Hidden until placeCells gives it a row and shows it.
    cell->hide();
    connect(cell, &TableViewCell::deleteRequested, this, [this, cell] { onDeleteRequested(cell); });
    connect(cell, &TableViewCell::activationRequested, this, [this, cell] { onCellActivation(cell); });
    // Only the address is used once the cell is going.
    connect(cell, &QObject::destroyed, this, [this, cell] { forgetCell(cell); });
}

void TableView::recycleCell(TableViewCell* cell)
{
    // A cell already waiting in the pool is not put back twice.
    if (!cell || m_pool.isWaiting(cell))
        return;
    std::erase(m_dequeued, cell);
    cell->hide();
    cell->setHighlighted(false);
    cell->setSwipeReveal(0);
    // When the pool will not keep the cell, it is disconnected and deleted later.
    if (!m_pool.putBack(cell)) {
        cell->disconnect(this);
        cell->deleteLater();
    }
}

void TableView::reclaimDequeuedCells()
{
    // Moved out first because recycleCell erases from m_dequeued while the loop runs.
    const std::vector<TableViewCell*> unused = std::move(m_dequeued);
    m_dequeued.clear();
    for (TableViewCell* cell : unused)
        recycleCell(cell);
}

void TableView::forgetCell(TableViewCell* cell)
{
    // Runs on the cell's destroyed signal, so no list keeps the address of a deleted cell.
    std::erase_if(m_visibleCells, [cell](const auto& entry) { return entry.second == cell; });
    std::erase(m_dequeued, cell);
    m_pool.forget(cell);
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& indexPath)
{
    cell->setSelected(m_selected == indexPath);
    // Editing shows the delete control only on rows that canDelete allows.
    cell->setEditing(m_editing && canDelete(indexPath));
    if (m_swiped != indexPath)
        cell->setSwipeReveal(0);
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor);
    // Screen readers are told that a reused cell now shows a different row.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TableView::refreshVisibleCellStates()
{
    for (const auto& [indexPath, cell] : m_visibleCells)
        configureCell(cell, indexPath);
}

// ---- updates ----

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    // The animation argument is not used; rows change without animation.
    queueUpdates(indexPaths, &RowUpdates::reloads);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdates(indexPaths, &RowUpdates::inserts);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdates(indexPaths, &RowUpdates::deletes);
}

void TableView::queueUpdates(const std::vector<IndexPath>& indexPaths, std::vector<IndexPath> RowUpdates::*list)
{
    // The member pointer picks which list of m_pending receives the paths, so all three public
    // calls share this code. Outside beginUpdates they are applied at once.
    auto& target = m_pending.*list;
    target.insert(target.end(), indexPaths.begin(), indexPaths.end());
    if (m_updateDepth == 0)
        applyPendingUpdates();
}

void TableView::beginUpdates()
{
    ++m_updateDepth;
}

bool TableView::endUpdates()
{
    // An unmatched call changes nothing and returns false; a nested one only lowers the depth and
    // returns true. Only the outermost applies the collected updates and returns whether they
    // agreed with the data source.
    if (m_updateDepth == 0) {
        report(QStringLiteral("endUpdates without a matching beginUpdates"));
        return false;
    }
    if (--m_updateDepth > 0)
        return true;
    return applyPendingUpdates();
}

void TableView::performBatchUpdates(const BatchUpdates& updates, const BatchCompletion& completion)
{
    // The QPointer notices when the updates block deleted the table; the completion then gets
    // false and the table is not touched again.
    QPointer<TableView> self(this);
    beginUpdates();
    if (updates)
        updates();
    if (!self) {
        if (completion)
            completion(false);
        return;
    }
    const bool agreed = endUpdates();
    if (completion)
        completion(agreed);
}

void TableView::reloadAfterInvalidUpdate(const QString& problem)
{
    report(QStringLiteral("invalid update: %1; reloading the table").arg(problem));
    m_needsReload = true;
    // A reload asked for during a load or layout is queued; otherwise it happens at once.
    if (m_inLayout || m_loading)
        scheduleLayout();
    else
        layoutCells();
}

bool TableView::applyPendingUpdates()
{
    // Moved out and reset, so updates queued by callbacks during this apply start a fresh batch.
    const RowUpdates updates = std::move(m_pending);
    m_pending = {};
    // Any press in progress is dropped, since its row may move.
    setPressedHighlight(false);
    m_press.reset();
    // Nothing was shown from the old data yet: the coming load reads the new data as it is.
    if (m_needsReload) {
        scheduleLayout();
        return true;
    }
    // Updates that arrive while rows are being placed cannot be matched against the layout, so
    // they end in a reload.
    if (m_inLayout || m_loading) {
        reloadAfterInvalidUpdate(QStringLiteral("rows changed while the table was placing its rows"));
        return false;
    }

    std::vector<int> countsAfter(
        static_cast<size_t>(std::max(0, m_dataSource ? m_dataSource->numberOfSections(*this) : 0)));
    for (size_t s = 0; s < countsAfter.size(); ++s)
        countsAfter[s] = std::max(0, m_dataSource->numberOfRowsInSection(*this, static_cast<int>(s)));
    // RowRemap checks the old counts plus the inserts and deletes against the new counts. On a
    // mismatch the table reloads instead and the call returns false.
    const RowRemap remap = RowRemap::plan(m_layout.rowCounts(), updates, countsAfter);
    if (!remap.ok()) {
        reloadAfterInvalidUpdate(QString::fromStdString(remap.problem()));
        return false;
    }

    // Rows keep their cells as they move; deleted and reloaded rows give theirs back.
    std::map<IndexPath, TableViewCell*> remapped;
    for (const auto& [indexPath, cell] : m_visibleCells) {
        const std::optional<IndexPath> moved = remap.newIndexPath(indexPath);
        // Deleted and reloaded rows lose their cells, so placeCells asks the data source for new
        // ones.
        if (!moved || remap.isReloaded(indexPath)) {
            recycleCell(cell);
            continue;
        }
        remapped[*moved] = cell;
    }
    m_visibleCells = std::move(remapped);
    // A deleted selected row leaves nothing selected.
    if (m_selected)
        m_selected = remap.newIndexPath(*m_selected);
    if (m_swiped)
        m_swiped = remap.isReloaded(*m_swiped) ? std::nullopt : remap.newIndexPath(*m_swiped);

    // No layout may start from the data source's height answers while the rows are half moved.
    m_loading = true;
    m_layout.apply(remap, heightSource());
    m_loading = false;
    updateScrollRange();
    refreshVisibleCellStates();
    // Places cells for the rows now in view, asking the data source only for rows that have no
    // kept cell.
    layoutCells();
    return true;
}

// ---- queries ----

int TableView::numberOfSections()
{
    // Answers from the layout, loading first if a reload is pending.
    ensureLoaded();
    return m_layout.sectionCount();
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    return m_layout.rowCount(section);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    // Only rows with a placed cell have one; other rows give nullptr.
    layoutIfNeeded();
    return visibleCell(indexPath);
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    layoutIfNeeded();
    std::vector<TableViewCell*> cells;
    cells.reserve(m_visibleCells.size());
    for (const auto& [indexPath, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    paths.reserve(m_visibleCells.size());
    for (const auto& [indexPath, cell] : m_visibleCells)
        paths.push_back(indexPath);
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    const auto found = std::find_if(m_visibleCells.begin(), m_visibleCells.end(),
                                    [cell](const auto& entry) { return entry.second == cell; });
    // A null or off-screen cell has no row.
    if (!cell || found == m_visibleCells.end())
        return std::nullopt;
    return found->first;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& point)
{
    ensureLoaded();
    // The point is taken in content coordinates, so no scroll offset is added here.
    return m_layout.rowAt(point.y());
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    const std::optional<TableLayout::RowSpan> span = m_layout.span(indexPath);
    // Also in content coordinates; an unknown row gives an empty rectangle.
    return span ? QRect(0, span->top, viewport()->width(), span->height) : QRect();
}

int TableView::contentHeight()
{
    ensureLoaded();
    return m_layout.contentHeight();
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int offset)
{
    ensureLoaded();
    updateScrollRange();
    // The range is refreshed first so the clamp and the scroll bar agree, and a negative offset
    // becomes 0. A changed value reaches scrollContentsBy, which places the cells.
    verticalScrollBar()->setValue(std::clamp(offset, 0, m_layout.maxOffset(viewport()->height())));
    layoutIfNeeded();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position)
{
    ensureLoaded();
    const std::optional<int> target =
        m_layout.offsetShowing(indexPath, position, contentOffset(), viewport()->height());
    if (!target) {
        report(QStringLiteral("cannot scroll to %1, which the table does not have").arg(describe(indexPath)));
        return;
    }
    setContentOffset(*target);
}

// ---- selection, editing and swipes ----

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, ScrollPosition position)
{
    ensureLoaded();
    // An empty optional clears the selection; an unknown row is reported and changes nothing.
    if (indexPath && !m_layout.contains(*indexPath)) {
        report(QStringLiteral("cannot select %1, which the table does not have").arg(describe(*indexPath)));
        return;
    }
    setSelectedRow(indexPath);
    if (indexPath && position != ScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position);
}

void TableView::setSelectedRow(const std::optional<IndexPath>& indexPath)
{
    if (m_selected == indexPath)
        return;
    // Only visible cells change here; rows placed later take their state from configureCell.
    if (TableViewCell* old = visibleCell(m_selected))
        old->setSelected(false);
    m_selected = indexPath;
    if (TableViewCell* current = visibleCell(m_selected))
        current->setSelected(true);
}

void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
}

bool TableView::selectionAllowedNow() const
{
    // No row is chosen by tapping while editing.
    return m_allowsSelection && !m_editing;
}

void TableView::setEditing(bool editing, bool)
{
    // Entering or leaving editing cancels a press and closes any open swipe. While a reload is
    // pending, the cells are left alone because the load reconfigures them.
    if (m_editing == editing)
        return;
    m_editing = editing;
    setPressedHighlight(false);
    m_press.reset();
    closeSwipeAction();
    if (!m_needsReload)
        refreshVisibleCellStates();
}

bool TableView::canDelete(const IndexPath& indexPath)
{
    if (!m_dataSource || !m_layout.contains(indexPath) || !m_dataSource->canEditRowAtIndexPath(*this, indexPath))
        return false;
    // Without a delegate every editable row counts as deletable.
    const CellEditingStyle style =
        m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, indexPath) : CellEditingStyle::Delete;
    return style == CellEditingStyle::Delete;
}

bool TableView::canSwipe(const IndexPath& indexPath)
{
    return !m_editing && canDelete(indexPath);
}

void TableView::setSwipeReveal(const IndexPath& indexPath, int reveal)
{
    // Only one row shows its swipe action at a time, so opening another closes the first. A reveal
    // of 0 or less closes it.
    if (m_swiped && m_swiped != indexPath)
        closeSwipeAction();
    m_swiped = reveal > 0 ? std::optional<IndexPath>(indexPath) : std::nullopt;
    if (TableViewCell* cell = visibleCell(indexPath))
        cell->setSwipeReveal(reveal);
}

bool TableView::openSwipeActionAtIndexPath(const IndexPath& indexPath)
{
    layoutIfNeeded();
    if (!canSwipe(indexPath))
        return false;
    // Scrolling first places the row's cell, so the reveal below has a cell to act on.
    scrollToRowAtIndexPath(indexPath, ScrollPosition::None);
    setSwipeReveal(indexPath, TableViewCell::swipeActionWidth);
    return true;
}

void TableView::closeSwipeAction()
{
    if (TableViewCell* cell = visibleCell(m_swiped))
        cell->setSwipeReveal(0);
    m_swiped.reset();
}

void TableView::tapRow(const IndexPath& indexPath)
{
    // Unknown rows, and taps while selection is off or editing, do nothing; the delegate hears
    // only of accepted taps.
    if (!selectionAllowedNow() || !m_layout.contains(indexPath))
        return;
    setSelectedRow(indexPath);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(*this, indexPath);
}

void TableView::commitDelete(const IndexPath& indexPath)
{
    // canDelete returns true only when a data source is set, so the call below always has one.
    if (canDelete(indexPath))
        m_dataSource->commitEditingStyle(*this, CellEditingStyle::Delete, indexPath);
}

void TableView::onDeleteRequested(TableViewCell* cell)
{
    // Only a control the user can see counts: the badge while editing, the button of an open swipe.
    const std::optional<IndexPath> indexPath = indexPathForCell(cell);
    if (indexPath && (cell->isEditing() || (cell->isSwipeOpen() && m_swiped == indexPath)))
        commitDelete(*indexPath);
}

void TableView::onCellActivation(TableViewCell* cell)
{
    if (const std::optional<IndexPath> indexPath = indexPathForCell(cell))
        tapRow(*indexPath);
}

void TableView::announceFocus(const IndexPath& indexPath)
{
    // Announced only when assistive tools are active and the table has focus.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    if (TableViewCell* cell = visibleCell(indexPath)) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- look ----

void TableView::setRowHeight(int height)
{
    // Negative heights other than automaticDimension become 0; for example, -5 gives 0.
    if (height < 0 && height != automaticDimension)
        height = 0;
    if (m_rowHeight == height)
        return;
    m_rowHeight = height;
    // A pending reload measures every row anyway, so no separate refresh is flagged.
    if (!m_needsReload) {
        m_heightsStale = true;
        scheduleLayout();
    }
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    refreshVisibleCellStates();
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    refreshVisibleCellStates();
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    applyViewportBackground();
}

void TableView::applyViewportBackground()
{
    QWidget* area = viewport();
    // An invalid or fully transparent colour leaves the viewport unfilled, so whatever lies behind
    // shows through.
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0) {
        area->setAutoFillBackground(false);
        area->update();
        return;
    }
    QPalette palette = area->palette();
    // Both roles get the colour, so it applies whichever one the style paints.
    palette.setColor(QPalette::Base, m_backgroundColor);
    palette.setColor(QPalette::Window, m_backgroundColor);
    area->setPalette(palette);
    area->setBackgroundRole(QPalette::Base);
    area->setAutoFillBackground(true);
    area->update();
}

// ---- events ----

void TableView::scrollContentsBy(int, int)
{
    // The base class would shift the viewport's pixels; instead the cells are placed again at the
    // new offset.
    layoutCells();
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only automatic rows depend on the width, so other layouts keep their heights.
    if (m_layout.hasAutomaticRows() && viewport()->width() != m_measuredWidth)
        m_heightsStale = true;
    // While a reload is pending the layout still holds the old counts, so the range waits for the
    // load.
    if (!m_needsReload && !m_loading)
        updateScrollRange();
    if (isVisible())
        layoutCells();
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Runs the first load that the queued layout skipped while the table was hidden.
    layoutCells();
}

void TableView::setPressedHighlight(bool highlighted)
{
    if (!m_press)
        return;
    if (TableViewCell* cell = visibleCell(m_press->indexPath))
        cell->setHighlighted(highlighted);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    // A second press while one is in progress, or any other button, is passed to the parent.
    if (event->button() != Qt::LeftButton || m_press) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    layoutIfNeeded();
    const QPoint position = event->position().toPoint();
    // The viewport y plus the offset gives the content y that the layout uses.
    const std::optional<IndexPath> row = m_layout.rowAt(position.y() + contentOffset());
    event->accept();
    if (m_swiped && m_swiped != row) {
        // As on a phone, touching anywhere else first puts the open row back.
        closeSwipeAction();
        // This press only dismisses: it neither scrolls, swipes nor taps, and its later events are
        // swallowed until release.
        m_press = Press{RowDrag(position.x(), position.y(), 1, false, 0), row, contentOffset(), true};
        return;
    }
    // A press on the open row starts with the action revealed, so dragging can close it.
    const bool open = m_swiped.has_value();
    const int startReveal = open ? TableViewCell::swipeActionWidth : 0;
    m_press = Press{RowDrag(position.x(), position.y(), QApplication::startDragDistance(), row && canSwipe(*row),
                            TableViewCell::swipeActionWidth, startReveal),
                    row, contentOffset(), false};
    // The pressed highlight shows only when a tap could select the row.
    if (selectionAllowedNow() && !open)
        setPressedHighlight(true);
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_press->dismissing)
        return;
    const QPoint position = event->position().toPoint();
    const bool wasTap = m_press->drag.isTap();
    m_press->drag.moveTo(position.x(), position.y());
    if (wasTap && !m_press->drag.isTap()) {
        // A drag scrolls or swipes instead of choosing the row; touch screens arrive
        // here too, as the mouse events Qt makes of unhandled touches.
        setPressedHighlight(false);
        if (m_press->drag.kind() == RowDrag::Kind::Scroll)
            closeSwipeAction();
    }
    if (m_press->drag.kind() == RowDrag::Kind::Scroll)
        verticalScrollBar()->setValue(m_press->startOffset + m_press->drag.scrollDistance());
    else if (m_press->drag.kind() == RowDrag::Kind::Swipe && m_press->indexPath)
        setSwipeReveal(*m_press->indexPath, m_press->drag.reveal());
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_press || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setPressedHighlight(false);
    // A copy is taken and m_press cleared before tapRow can call the delegate.
    const Press press = *m_press;
    m_press.reset();
    if (press.dismissing || !press.indexPath)
        return;
    switch (press.drag.kind()) {
    case RowDrag::Kind::Swipe:
        // On release a swipe either opens to the full action width or closes, as the drag decides.
        setSwipeReveal(*press.indexPath, press.drag.opensOnRelease() ? TableViewCell::swipeActionWidth : 0);
        return;
    case RowDrag::Kind::Scroll:
        return;
    case RowDrag::Kind::Undecided:
        break;
    }
    if (m_swiped) {
        closeSwipeAction(); // a tap on the open row only closes it
        return;
    }
    // A tap counts only when released over the row it started on.
    if (m_layout.rowAt(event->position().toPoint().y() + contentOffset()) == press.indexPath)
        tapRow(*press.indexPath);
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Two quick taps are two taps.
    mousePressEvent(event);
}

void TableView::wheelEvent(QWheelEvent* event)
{
    int delta = event->pixelDelta().y();
    // Wheels without pixel deltas report 120 per notch: one notch with 3 scroll lines gives 120 *
    // 3 * 20 / 120 = 60 pixels.
    if (delta == 0)
        delta = event->angleDelta().y() * QApplication::wheelScrollLines() * kScrollStep / 120;
    if (delta == 0) {
        event->ignore();
        return;
    }
    closeSwipeAction();
    // A positive delta, from turning the wheel away from the user, lowers the offset and moves
    // toward the top.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta);
    event->accept();
}

void TableView::deleteKeyPressed()
{
    if (!m_selected)
        return;
    // Editing mode shows the delete control on every row, so the key acts at once; otherwise
    // the first press opens the row's swipe action and a second one confirms, as two touches would.
    if (m_editing || m_swiped == m_selected)
        commitDelete(*m_selected);
    else
        openSwipeActionAtIndexPath(*m_selected);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    ensureLoaded();
    std::optional<IndexPath> target;
    // The map is ordered by IndexPath, so its first entry is the topmost row shown.
    const auto startRow = [this]() -> std::optional<IndexPath> {
        // With nothing selected the keyboard starts at the first row in view.
        if (!m_visibleCells.empty())
            return m_visibleCells.begin()->first;
        return m_layout.firstRow();
    };
    switch (event->key()) {
    case Qt::Key_Up:
        // When neighbour gives no row, the selection stays where it is.
        target = m_selected ? m_layout.neighbour(*m_selected, -1) : startRow();
        break;
    case Qt::Key_Down:
        target = m_selected ? m_layout.neighbour(*m_selected, 1) : startRow();
        break;
    case Qt::Key_Home:
        target = m_layout.firstRow();
        break;
    case Qt::Key_End:
        target = m_layout.lastRow();
        break;
    case Qt::Key_PageUp:
        closeSwipeAction();
        setContentOffset(contentOffset() - viewport()->height());
        event->accept();
        return;
    case Qt::Key_PageDown:
        closeSwipeAction();
        setContentOffset(contentOffset() + viewport()->height());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_swiped)
            closeSwipeAction();
        else if (m_selected)
            tapRow(*m_selected);
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteKeyPressed();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Escape closes an open swipe; otherwise the key goes to the base class, so a parent can
        // use it.
        if (!m_swiped) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        closeSwipeAction();
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    closeSwipeAction();
    // Only m_allowsSelection is checked here, so arrows, Home and End select rows even while
    // editing, unlike taps.
    if (!target || !m_allowsSelection)
        return;
    // Arrows move the selection without opening the row; Enter opens it.
    setSelectedRow(target);
    scrollToRowAtIndexPath(*target, ScrollPosition::None);
    announceFocus(*target);
}

} // namespace platform
