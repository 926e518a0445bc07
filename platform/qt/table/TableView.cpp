#include "platform/qt/table/TableView.h"

#include "platform/core/Console.h"
#include "platform/qt/table/TableViewCell.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <set>

namespace platform {

namespace {

constexpr int kScrollStep = 20;
constexpr int kScrollAnimationMs = 250;
// Bounds the passes of one layout when placing rows makes the data source ask for another.
constexpr int kMaxLayoutPasses = 4;
const QColor kDefaultSeparatorColor(0xC6, 0xC6, 0xC8);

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
    : QAbstractScrollArea(parent), m_separatorColor(kDefaultSeparatorColor), m_backgroundColor(Qt::white)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(kScrollStep);
    applyViewportBackground();

    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(kScrollAnimationMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

TableView::~TableView()
{
    m_scrollAnimation->stop();
    // The cells go with the viewport after this destructor; they must not call back into a half-destroyed
    // table.
    const auto cells = viewport()->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly);
    for (TableViewCell* cell : cells) {
        cell->disconnect(this);
        cell->m_table = nullptr;
    }
}

// ---- data source, delegate, prototypes ----

void TableView::setDataSource(TableViewDataSource* dataSource)
{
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
    m_prototypes.insert(reuseIdentifier, std::move(factory));
    // Cells waiting under that identifier were made by the old prototype.
    auto pool = m_reusePool.find(reuseIdentifier);
    if (pool != m_reusePool.end()) {
        for (TableViewCell* cell : *pool) {
            cell->disconnect(this);
            cell->deleteLater();
        }
        m_reusePool.erase(pool);
    }
}

bool TableView::hasCellPrototype(const QString& reuseIdentifier) const
{
    return m_prototypes.contains(reuseIdentifier);
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath)
{
    TableViewCell* cell = nullptr;
    auto pool = m_reusePool.find(reuseIdentifier);
    if (pool != m_reusePool.end() && !pool->empty()) {
        cell = pool->back();
        pool->pop_back();
        cell->m_inReusePool = false;
        cell->prepareForReuse();
    } else {
        const auto prototype = m_prototypes.constFind(reuseIdentifier);
        if (prototype == m_prototypes.constEnd()) {
            report(
                QStringLiteral("no cell prototype is registered for the reuse identifier \"%1\"").arg(reuseIdentifier));
            return nullptr;
        }
        cell = (*prototype)();
        if (!cell) {
            report(
                QStringLiteral("the cell prototype for the reuse identifier \"%1\" made no cell").arg(reuseIdentifier));
            return nullptr;
        }
        cell->setReuseIdentifier(reuseIdentifier);
        adoptCell(cell);
    }
    // Sized for its row so that the content lays out as it will be shown.
    const std::optional<QRect> rect = knownRowRect(indexPath);
    const int height = rect ? rect->height() : (m_rowHeight > 0 ? m_rowHeight : defaultRowHeight);
    cell->resize(viewport()->width(), height);
    cell->layoutParts();
    m_dequeued.push_back(cell);
    return cell;
}

// ---- loading ----

void TableView::reloadData()
{
    m_needsReload = true;
    scheduleLayout();
}

void TableView::ensureLoaded()
{
    if (m_loading || m_inLayout)
        return;
    if (m_needsReload)
        loadData();
    else if (m_heightsStale)
        refreshAllHeights();
}

void TableView::loadData()
{
    m_loading = true;
    m_needsReload = false;
    m_heightsStale = false;
    // A reload supersedes any updates not yet applied.
    m_pending = {};
    m_press.reset();
    for (const auto& [indexPath, cell] : m_visibleCells)
        enqueueCell(cell);
    m_visibleCells.clear();
    m_selected.reset();

    std::vector<QPointer<QWidget>> oldHeaders;
    for (const Section& section : m_sections)
        if (section.header)
            oldHeaders.push_back(section.header);

    int sectionCount = m_dataSource ? m_dataSource->numberOfSections(*this) : 0;
    if (sectionCount < 0) {
        report(QStringLiteral("the data source answered %1 sections; showing none").arg(sectionCount));
        sectionCount = 0;
    }
    m_sections.assign(static_cast<size_t>(sectionCount), Section{});
    for (int s = 0; s < sectionCount; ++s) {
        int rows = m_dataSource->numberOfRowsInSection(*this, s);
        if (rows < 0) {
            report(QStringLiteral("the data source answered %1 rows for section %2; showing none").arg(rows).arg(s));
            rows = 0;
        }
        m_sections[s].rowCount = rows;
    }

    m_hasAutomaticRows = false;
    m_measuredWidth = viewport()->width();
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[s];
        if (m_delegate) {
            section.headerHeight = std::max(0, m_delegate->heightForHeaderInSection(*this, s));
            if (section.headerHeight > 0)
                section.header = m_delegate->viewForHeaderInSection(*this, s);
        }
        std::vector<int> heights;
        heights.reserve(static_cast<size_t>(section.rowCount));
        for (int r = 0; r < section.rowCount; ++r)
            heights.push_back(askHeight({s, r}));
        m_sections[s].rowHeights = std::move(heights);
    }

    for (Section& section : m_sections) {
        if (!section.header)
            continue;
        section.header->setParent(viewport());
        section.header->hide();
    }
    for (const QPointer<QWidget>& header : oldHeaders) {
        const bool kept = std::any_of(m_sections.begin(), m_sections.end(),
                                      [&](const Section& section) { return section.header == header; });
        if (header && !kept)
            header->deleteLater();
    }

    recomputeOffsets();
    updateScrollRange();
    m_loading = false;
    scheduleLayout();
}

int TableView::askHeight(const IndexPath& indexPath)
{
    const int height = m_delegate ? m_delegate->heightForRowAtIndexPath(*this, indexPath) : m_rowHeight;
    if (height == automaticDimension) {
        m_hasAutomaticRows = true;
        return measureRow(indexPath);
    }
    return std::max(0, height);
}

int TableView::measureRow(const IndexPath& indexPath)
{
    const int fallback = m_rowHeight > 0 ? m_rowHeight : defaultRowHeight;
    if (!m_dataSource)
        return fallback;
    int height = fallback;
    TableViewCell* cell = m_dataSource->cellForRowAtIndexPath(*this, indexPath);
    const bool inView = std::any_of(m_visibleCells.begin(), m_visibleCells.end(),
                                    [cell](const auto& entry) { return entry.second == cell; });
    if (cell && !inView && (!cell->m_table || cell->m_table == this)) {
        adoptCell(cell);
        const int measureWidth = viewport()->width() > 0 ? viewport()->width() : width();
        const int fitting = cell->fittingHeight(measureWidth);
        if (fitting > 0)
            height = fitting;
        enqueueCell(cell);
    }
    reclaimDequeuedCells();
    return height;
}

void TableView::refreshAllHeights()
{
    m_heightsStale = false;
    m_hasAutomaticRows = false;
    m_measuredWidth = viewport()->width();
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s)
        for (int r = 0; r < m_sections[s].rowCount; ++r)
            m_sections[s].rowHeights[r] = askHeight({s, r});
    recomputeOffsets();
    updateScrollRange();
}

void TableView::recomputeOffsets()
{
    int y = 0;
    for (Section& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(static_cast<size_t>(section.rowCount) + 1);
        for (int r = 0; r < section.rowCount; ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
        section.rowTops[section.rowCount] = y;
    }
    m_contentHeight = y;
}

void TableView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setSingleStep(kScrollStep);
    bar->setRange(0, maxOffset());
}

int TableView::maxOffset() const
{
    return std::max(0, m_contentHeight - viewport()->height());
}

// ---- layout ----

void TableView::scheduleLayout()
{
    if (m_inLayout)
        m_relayoutRequested = true;
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_layoutScheduled)
                passiveLayout();
        },
        Qt::QueuedConnection);
}

void TableView::passiveLayout()
{
    // Like a phone's table, the rows are read when the table is first on screen,
    // not when it is built: the screen may fill its data after creating the table.
    if (isVisible())
        layoutCells();
}

void TableView::layoutIfNeeded()
{
    if (m_needsReload || m_layoutScheduled || m_heightsStale)
        layoutCells();
}

void TableView::layoutCells()
{
    if (m_updateDepth > 0)
        return; // endUpdates lays the rows out
    if (m_inLayout || m_loading) {
        m_relayoutRequested = true;
        scheduleLayout();
        return;
    }
    m_inLayout = true;
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        m_relayoutRequested = false;
        m_layoutScheduled = false;
        if (m_needsReload) {
            m_inLayout = false;
            loadData();
            m_inLayout = true;
        } else if (m_heightsStale) {
            refreshAllHeights();
        }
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

    std::vector<IndexPath> wanted;
    if (viewportWidth > 0 && viewportHeight > 0) {
        const int bottom = offset + viewportHeight;
        for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
            const Section& section = m_sections[s];
            if (section.rowTops.back() <= offset)
                continue;
            if (section.top >= bottom)
                break;
            // The first row that ends below the top edge.
            const auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), offset);
            for (int r = static_cast<int>(first - (section.rowTops.begin() + 1));
                 r < section.rowCount && section.rowTops[r] < bottom; ++r) {
                if (section.rowHeights[r] > 0)
                    wanted.push_back({s, r});
            }
        }
    }

    // Rows leaving the view give up their cells first, so the rows coming in reuse them.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        enqueueCell(it->second);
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
            configureCell(cell, indexPath, false);
        }
        const Section& section = m_sections[indexPath.section];
        cell->setGeometry(0, section.rowTops[indexPath.row] - offset, viewportWidth, section.rowHeights[indexPath.row]);
        if (cell->isHidden())
            cell->show();
    }
    reclaimDequeuedCells();
    placeHeaders(offset, viewportWidth);
    placeBackgroundView();
}

TableViewCell* TableView::obtainCell(const IndexPath& indexPath)
{
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    if (cell && cell->m_table && cell->m_table != this) {
        report(QStringLiteral("the data source gave a cell of another table for %1").arg(describe(indexPath)));
        cell = nullptr;
    }
    if (cell && (cell->m_inReusePool || std::any_of(m_visibleCells.begin(), m_visibleCells.end(),
                                                    [cell](const auto& entry) { return entry.second == cell; }))) {
        report(QStringLiteral("the data source gave a cell already in use for %1").arg(describe(indexPath)));
        cell = nullptr;
    }
    if (!cell) {
        report(QStringLiteral("the data source gave no cell for %1; the row stays empty").arg(describe(indexPath)));
        // Without a reuse identifier this stand-in is dropped once the row scrolls out.
        cell = new TableViewCell();
    }
    adoptCell(cell);
    std::erase(m_dequeued, cell);
    return cell;
}

void TableView::adoptCell(TableViewCell* cell)
{
    if (cell->m_table == this)
        return;
    cell->m_table = this;
    cell->setParent(viewport());
    cell->hide();
    connect(cell, &TableViewCell::deleteControlTriggered, this, [this, cell] { onDeleteControl(cell); });
    connect(cell, &TableViewCell::activationRequested, this, [this, cell] { onCellActivation(cell); });
    connect(cell, &QObject::destroyed, this, [this](QObject* object) { forgetCell(object); });
}

void TableView::enqueueCell(TableViewCell* cell)
{
    if (!cell || cell->m_inReusePool)
        return;
    std::erase(m_dequeued, cell);
    cell->hide();
    cell->setIndexPath(std::nullopt);
    cell->setHighlighted(false);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->disconnect(this);
        cell->m_table = nullptr;
        cell->deleteLater();
        return;
    }
    cell->m_inReusePool = true;
    m_reusePool[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reclaimDequeuedCells()
{
    // Cells handed out by dequeue that the data source did not return.
    const std::vector<TableViewCell*> unused = std::move(m_dequeued);
    m_dequeued.clear();
    for (TableViewCell* cell : unused)
        enqueueCell(cell);
}

void TableView::forgetCell(QObject* cell)
{
    const auto same = [cell](TableViewCell* candidate) { return static_cast<QObject*>(candidate) == cell; };
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();)
        it = same(it->second) ? m_visibleCells.erase(it) : std::next(it);
    for (auto it = m_reusePool.begin(); it != m_reusePool.end(); ++it)
        std::erase_if(it.value(), same);
    std::erase_if(m_dequeued, same);
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& indexPath, bool animated)
{
    cell->setIndexPath(indexPath);
    cell->setSelected(m_selected == indexPath);
    cell->setEditing(showsDeleteControl(indexPath), animated);
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TableView::refreshVisibleCellStates(bool animated)
{
    for (const auto& [indexPath, cell] : m_visibleCells)
        configureCell(cell, indexPath, animated);
}

bool TableView::showsDeleteControl(const IndexPath& indexPath)
{
    if (!m_editing || !m_dataSource || !m_dataSource->canEditRowAtIndexPath(*this, indexPath))
        return false;
    const CellEditingStyle style =
        m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, indexPath) : CellEditingStyle::Delete;
    return style == CellEditingStyle::Delete;
}

void TableView::placeHeaders(int offset, int viewportWidth)
{
    const int bottom = offset + viewport()->height();
    for (const Section& section : m_sections) {
        if (!section.header)
            continue;
        const int end = section.rowTops.back();
        // The header stays at the top edge while its section scrolls under it.
        const int y = std::max(section.top, std::min(offset, end - section.headerHeight));
        const bool inView = y < bottom && y + section.headerHeight > offset;
        if (!inView) {
            section.header->hide();
            continue;
        }
        section.header->setGeometry(0, y - offset, viewportWidth, section.headerHeight);
        section.header->show();
        section.header->raise();
    }
}

void TableView::placeBackgroundView()
{
    if (!m_backgroundView)
        return;
    m_backgroundView->setGeometry(viewport()->rect());
    m_backgroundView->lower();
}

// ---- updates ----

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdates(indexPaths, &PendingUpdates::reloads);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdates(indexPaths, &PendingUpdates::inserts);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdates(indexPaths, &PendingUpdates::deletes);
}

void TableView::queueUpdates(const std::vector<IndexPath>& indexPaths, std::vector<IndexPath> PendingUpdates::*list)
{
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

void TableView::reportInvalidUpdate(const QString& problem)
{
    report(QStringLiteral("invalid update: %1; reloading the table").arg(problem));
    m_needsReload = true;
    if (m_inLayout || m_loading)
        scheduleLayout();
    else
        layoutCells();
}

bool TableView::applyPendingUpdates()
{
    const PendingUpdates updates = std::move(m_pending);
    m_pending = {};
    // No layout may run from here until the updates are applied: the data source
    // already holds the new rows while the table still has the old ones.
    setPressedHighlight(false);
    m_press.reset();
    // Nothing was shown from the old data yet: the coming load reads the new data as it is.
    if (m_needsReload) {
        scheduleLayout();
        return true;
    }
    if (m_inLayout || m_loading) {
        reportInvalidUpdate(QStringLiteral("rows changed while the table was placing its rows"));
        return false;
    }

    const int sectionCount = static_cast<int>(m_sections.size());
    const int newSectionCount = m_dataSource ? m_dataSource->numberOfSections(*this) : 0;
    if (newSectionCount != sectionCount) {
        reportInvalidUpdate(
            QStringLiteral("the number of sections changed from %1 to %2").arg(sectionCount).arg(newSectionCount));
        return false;
    }

    std::vector<std::set<int>> deleted(sectionCount), inserted(sectionCount), reloaded(sectionCount);
    for (const IndexPath& indexPath : updates.deletes) {
        if (!isValidIndexPath(indexPath)) {
            reportInvalidUpdate(
                QStringLiteral("cannot delete %1, which the table does not have").arg(describe(indexPath)));
            return false;
        }
        deleted[indexPath.section].insert(indexPath.row);
    }
    for (const IndexPath& indexPath : updates.reloads) {
        if (!isValidIndexPath(indexPath)) {
            reportInvalidUpdate(
                QStringLiteral("cannot reload %1, which the table does not have").arg(describe(indexPath)));
            return false;
        }
        reloaded[indexPath.section].insert(indexPath.row);
    }
    std::vector<int> newCounts(sectionCount);
    for (int s = 0; s < sectionCount; ++s)
        newCounts[s] = std::max(0, m_dataSource->numberOfRowsInSection(*this, s));
    for (const IndexPath& indexPath : updates.inserts) {
        if (indexPath.section < 0 || indexPath.section >= sectionCount || indexPath.row < 0 ||
            indexPath.row >= newCounts[indexPath.section]) {
            reportInvalidUpdate(
                QStringLiteral("cannot insert %1, which the data source does not have").arg(describe(indexPath)));
            return false;
        }
        inserted[indexPath.section].insert(indexPath.row);
    }
    for (int s = 0; s < sectionCount; ++s) {
        const int before = m_sections[s].rowCount;
        const int expected = before - static_cast<int>(deleted[s].size()) + static_cast<int>(inserted[s].size());
        if (newCounts[s] != expected) {
            reportInvalidUpdate(QStringLiteral("section %1 has %2 rows after the update, but %3 rows before, "
                                               "%4 inserted and %5 deleted make %6")
                                    .arg(s)
                                    .arg(newCounts[s])
                                    .arg(before)
                                    .arg(inserted[s].size())
                                    .arg(deleted[s].size())
                                    .arg(expected));
            return false;
        }
    }

    // Old row -> new row, or -1 for a deleted row. Surviving rows keep their order
    // and fill the places that insertions leave free.
    // Until the offsets are rebuilt, a layout started from a data-source call would read half-updated rows.
    m_loading = true;
    std::vector<std::vector<int>> newRowOf(sectionCount);
    std::vector<IndexPath> toMeasure;
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[s];
        std::vector<int>& mapping = newRowOf[s];
        mapping.assign(static_cast<size_t>(section.rowCount), -1);
        std::vector<char> isInserted(static_cast<size_t>(newCounts[s]), 0);
        for (int row : inserted[s])
            isInserted[row] = 1;
        std::vector<int> heights(static_cast<size_t>(newCounts[s]), 0);
        int next = 0;
        for (int r = 0; r < section.rowCount; ++r) {
            if (deleted[s].count(r))
                continue;
            while (next < newCounts[s] && isInserted[next])
                ++next;
            mapping[r] = next;
            heights[next] = section.rowHeights[r];
            if (reloaded[s].count(r))
                toMeasure.push_back({s, next});
            ++next;
        }
        for (int row : inserted[s])
            toMeasure.push_back({s, row});
        section.rowCount = newCounts[s];
        section.rowHeights = std::move(heights);
        section.rowTops.assign(1, section.top); // stale until recomputeOffsets()
    }

    std::map<IndexPath, TableViewCell*> remapped;
    for (const auto& [indexPath, cell] : m_visibleCells) {
        const int newRow = newRowOf[indexPath.section][indexPath.row];
        if (newRow < 0 || reloaded[indexPath.section].count(indexPath.row)) {
            enqueueCell(cell);
            continue;
        }
        cell->setIndexPath(IndexPath{indexPath.section, newRow});
        remapped[{indexPath.section, newRow}] = cell;
    }
    m_visibleCells = std::move(remapped);
    if (m_selected) {
        const int newRow = newRowOf[m_selected->section][m_selected->row];
        if (newRow < 0)
            m_selected.reset();
        else
            m_selected->row = newRow;
    }

    for (const IndexPath& indexPath : toMeasure)
        m_sections[indexPath.section].rowHeights[indexPath.row] = askHeight(indexPath);
    recomputeOffsets();
    m_loading = false;
    updateScrollRange();
    refreshVisibleCellStates(false);
    layoutCells();
    return true;
}

// ---- queries ----

bool TableView::isValidIndexPath(const IndexPath& indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(m_sections.size()) && indexPath.row >= 0 &&
           indexPath.row < m_sections[indexPath.section].rowCount;
}

std::optional<QRect> TableView::knownRowRect(const IndexPath& indexPath) const
{
    if (!isValidIndexPath(indexPath))
        return std::nullopt;
    const Section& section = m_sections[indexPath.section];
    if (section.rowTops.size() != static_cast<size_t>(section.rowCount) + 1)
        return std::nullopt;
    return QRect(0, section.rowTops[indexPath.row], viewport()->width(), section.rowHeights[indexPath.row]);
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return 0;
    return m_sections[section].rowCount;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    layoutIfNeeded();
    const auto found = m_visibleCells.find(indexPath);
    return found == m_visibleCells.end() ? nullptr : found->second;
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
    if (!cell || cell->m_table != this || !cell->indexPath())
        return std::nullopt;
    const auto found = m_visibleCells.find(*cell->indexPath());
    if (found == m_visibleCells.end() || found->second != cell)
        return std::nullopt;
    return found->first;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& point)
{
    ensureLoaded();
    return rowAtContentY(point.y());
}

std::optional<IndexPath> TableView::rowAtContentY(int y) const
{
    if (y < 0 || y >= m_contentHeight)
        return std::nullopt;
    const auto section = std::partition_point(m_sections.begin(), m_sections.end(),
                                              [y](const Section& candidate) { return candidate.rowTops.back() <= y; });
    if (section == m_sections.end() || section->rowTops.size() != static_cast<size_t>(section->rowCount) + 1 ||
        y < section->rowTops.front())
        return std::nullopt; // past the end, on a header, or while rows are being updated
    const auto after = std::upper_bound(section->rowTops.begin(), section->rowTops.end(), y);
    const int row = static_cast<int>(after - section->rowTops.begin()) - 1;
    if (row < 0 || row >= section->rowCount)
        return std::nullopt;
    return IndexPath{static_cast<int>(section - m_sections.begin()), row};
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    return knownRowRect(indexPath).value_or(QRect());
}

int TableView::contentHeight()
{
    ensureLoaded();
    return m_contentHeight;
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int offset, bool animated)
{
    ensureLoaded();
    updateScrollRange();
    const int target = std::clamp(offset, 0, maxOffset());
    m_scrollAnimation->stop();
    if (animated && isVisible()) {
        animateOffset(target);
        return;
    }
    verticalScrollBar()->setValue(target);
    layoutIfNeeded();
}

void TableView::animateOffset(int target)
{
    m_scrollAnimation->setStartValue(verticalScrollBar()->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    ensureLoaded();
    const std::optional<QRect> rect = knownRowRect(indexPath);
    if (!rect) {
        report(QStringLiteral("cannot scroll to %1, which the table does not have").arg(describe(indexPath)));
        return;
    }
    const int viewportHeight = viewport()->height();
    // A section header pinned to the top edge would cover a row scrolled right up to it.
    const int topTarget = rect->top() - m_sections[indexPath.section].headerHeight;
    const int bottomTarget = rect->bottom() + 1 - viewportHeight;
    const int offset = contentOffset();
    int target = offset;
    switch (position) {
    case ScrollPosition::Top:
        target = topTarget;
        break;
    case ScrollPosition::Middle:
        target = rect->center().y() - viewportHeight / 2;
        break;
    case ScrollPosition::Bottom:
        target = bottomTarget;
        break;
    case ScrollPosition::None:
        if (topTarget < offset)
            target = topTarget;
        else if (bottomTarget > offset)
            target = std::min(bottomTarget, topTarget);
        break;
    }
    setContentOffset(target, animated);
}

std::optional<IndexPath> TableView::neighbourRow(const IndexPath& from, int step) const
{
    int section = from.section;
    int row = from.row + step;
    while (section >= 0 && section < static_cast<int>(m_sections.size())) {
        if (row >= 0 && row < m_sections[section].rowCount)
            return IndexPath{section, row};
        section += step;
        if (section < 0 || section >= static_cast<int>(m_sections.size()))
            break;
        row = step > 0 ? 0 : m_sections[section].rowCount - 1;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::firstRow() const
{
    return neighbourRow({0, -1}, 1);
}

std::optional<IndexPath> TableView::lastRow() const
{
    if (m_sections.empty())
        return std::nullopt;
    const int last = static_cast<int>(m_sections.size()) - 1;
    return neighbourRow({last, m_sections[last].rowCount}, -1);
}

// ---- selection and editing ----

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, ScrollPosition position)
{
    ensureLoaded();
    if (indexPath && !isValidIndexPath(*indexPath)) {
        report(QStringLiteral("cannot select %1, which the table does not have").arg(describe(*indexPath)));
        return;
    }
    setSelectedRow(indexPath, animated);
    if (indexPath && position != ScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selected == indexPath)
        setSelectedRow(std::nullopt, animated);
}

void TableView::setSelectedRow(const std::optional<IndexPath>& indexPath, bool animated)
{
    if (m_selected == indexPath)
        return;
    if (m_selected) {
        const auto old = m_visibleCells.find(*m_selected);
        if (old != m_visibleCells.end())
            old->second->setSelected(false, animated);
    }
    m_selected = indexPath;
    if (m_selected) {
        const auto current = m_visibleCells.find(*m_selected);
        if (current != m_visibleCells.end())
            current->second->setSelected(true, animated);
    }
}

void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
}

void TableView::setAllowsSelectionDuringEditing(bool allows)
{
    m_allowsSelectionDuringEditing = allows;
}

bool TableView::selectionAllowedNow() const
{
    return m_allowsSelection && (!m_editing || m_allowsSelectionDuringEditing);
}

void TableView::setEditing(bool editing, bool animated)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    setPressedHighlight(false);
    m_press.reset();
    if (!m_needsReload)
        refreshVisibleCellStates(animated && isVisible());
}

void TableView::tapRow(const IndexPath& indexPath)
{
    if (!selectionAllowedNow() || !isValidIndexPath(indexPath))
        return;
    setSelectedRow(indexPath, false);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(*this, indexPath);
}

void TableView::commitDelete(const IndexPath& indexPath)
{
    if (!m_dataSource || !isValidIndexPath(indexPath) || !m_dataSource->canEditRowAtIndexPath(*this, indexPath))
        return;
    const CellEditingStyle style =
        m_delegate ? m_delegate->editingStyleForRowAtIndexPath(*this, indexPath) : CellEditingStyle::Delete;
    if (style != CellEditingStyle::Delete)
        return;
    m_dataSource->commitEditingStyle(*this, CellEditingStyle::Delete, indexPath);
}

void TableView::onDeleteControl(TableViewCell* cell)
{
    const std::optional<IndexPath> indexPath = indexPathForCell(cell);
    if (indexPath && cell->isEditing())
        commitDelete(*indexPath);
}

void TableView::onCellActivation(TableViewCell* cell)
{
    if (const std::optional<IndexPath> indexPath = indexPathForCell(cell))
        tapRow(*indexPath);
}

void TableView::announceFocus(const IndexPath& indexPath)
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const auto found = m_visibleCells.find(indexPath);
    if (found == m_visibleCells.end())
        return;
    QAccessibleEvent event(found->second, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// ---- look ----

void TableView::setRowHeight(int height)
{
    if (height < 0 && height != automaticDimension)
        height = 0;
    if (m_rowHeight == height)
        return;
    m_rowHeight = height;
    if (!m_needsReload) {
        m_heightsStale = true;
        scheduleLayout();
    }
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (const auto& [indexPath, cell] : m_visibleCells)
        cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor);
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    for (const auto& [indexPath, cell] : m_visibleCells)
        cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor);
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    applyViewportBackground();
}

void TableView::applyViewportBackground()
{
    QWidget* area = viewport();
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0) {
        area->setAutoFillBackground(false);
        area->update();
        return;
    }
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, m_backgroundColor);
    palette.setColor(QPalette::Window, m_backgroundColor);
    area->setPalette(palette);
    area->setBackgroundRole(QPalette::Base);
    area->setAutoFillBackground(true);
    area->update();
}

void TableView::setBackgroundView(QWidget* view)
{
    if (m_backgroundView == view)
        return;
    if (m_backgroundView) {
        m_backgroundView->hide();
        m_backgroundView->deleteLater();
    }
    m_backgroundView = view;
    if (!view)
        return;
    view->setParent(viewport());
    view->show();
    placeBackgroundView();
}

// ---- events ----

void TableView::scrollContentsBy(int, int)
{
    layoutCells();
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_hasAutomaticRows && viewport()->width() != m_measuredWidth)
        m_heightsStale = true;
    if (!m_needsReload && !m_loading)
        updateScrollRange();
    placeBackgroundView();
    passiveLayout();
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutCells();
}

void TableView::setPressedHighlight(bool highlighted)
{
    if (!m_press || !m_press->indexPath)
        return;
    const auto found = m_visibleCells.find(*m_press->indexPath);
    if (found != m_visibleCells.end())
        found->second->setHighlighted(highlighted);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_press) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_scrollAnimation->stop();
    layoutIfNeeded();
    const QPoint position = event->position().toPoint();
    m_press = Press{position, contentOffset(), rowAtContentY(position.y() + contentOffset()), false};
    if (selectionAllowedNow())
        setPressedHighlight(true);
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) {
        event->ignore();
        return;
    }
    const QPoint position = event->position().toPoint();
    if (!m_press->dragging && (position - m_press->position).manhattanLength() >= QApplication::startDragDistance()) {
        // A drag scrolls the rows instead of choosing one, as a finger would; touch
        // screens arrive here too, as the mouse events Qt makes of unhandled touches.
        m_press->dragging = true;
        setPressedHighlight(false);
    }
    if (m_press->dragging)
        verticalScrollBar()->setValue(m_press->startOffset - (position.y() - m_press->position.y()));
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_press || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressedHighlight(false);
    const Press press = *m_press;
    m_press.reset();
    event->accept();
    if (press.dragging || !press.indexPath)
        return;
    const std::optional<IndexPath> released = rowAtContentY(event->position().toPoint().y() + contentOffset());
    if (released == press.indexPath)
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
    if (delta == 0)
        delta = event->angleDelta().y() * QApplication::wheelScrollLines() * kScrollStep / 120;
    if (delta == 0) {
        event->ignore();
        return;
    }
    m_scrollAnimation->stop();
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta);
    event->accept();
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    ensureLoaded();
    std::optional<IndexPath> target;
    const auto startRow = [this]() -> std::optional<IndexPath> {
        // With nothing selected the keyboard starts at the first row in view.
        if (!m_visibleCells.empty())
            return m_visibleCells.begin()->first;
        return firstRow();
    };
    switch (event->key()) {
    case Qt::Key_Up:
        target = m_selected ? neighbourRow(*m_selected, -1) : startRow();
        break;
    case Qt::Key_Down:
        target = m_selected ? neighbourRow(*m_selected, 1) : startRow();
        break;
    case Qt::Key_Home:
        target = firstRow();
        break;
    case Qt::Key_End:
        target = lastRow();
        break;
    case Qt::Key_PageUp:
        setContentOffset(contentOffset() - viewport()->height());
        event->accept();
        return;
    case Qt::Key_PageDown:
        setContentOffset(contentOffset() + viewport()->height());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_selected)
            tapRow(*m_selected);
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_selected)
            commitDelete(*m_selected);
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!target || !m_allowsSelection)
        return;
    // Arrows move the selection without opening the row; Enter opens it.
    setSelectedRow(target, false);
    scrollToRowAtIndexPath(*target, ScrollPosition::None, false);
    announceFocus(*target);
}

} // namespace platform
