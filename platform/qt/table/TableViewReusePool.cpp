/*
 * Keeps the table's cell bookkeeping in four structures that must agree: factories by identifier,
 * waiting cells by identifier, each tracked cell with its identifier, and the set of waiting cells
 * for quick lookups. A cell comes from make, then track files it; putBack parks it to wait and
 * takeWaiting hands it out again. forget removes it from the waiting structures and from tracking.
 */
#include "platform/qt/table/TableViewReusePool.h"

#include <algorithm>

namespace platform {

std::vector<TableViewCell*> TableViewReusePool::registerPrototype(const QString& reuseIdentifier, CellFactory factory)
{
    m_prototypes.insert(reuseIdentifier, std::move(factory));
    // take removes the whole waiting list, so cells from the old factory can no longer be
    // dequeued; forget then drops them from tracking as well.
    std::vector<TableViewCell*> stale = m_waitingByIdentifier.take(reuseIdentifier);
    for (TableViewCell* cell : stale)
        forget(cell);
    return stale;
}

TableViewCell* TableViewReusePool::takeWaiting(const QString& reuseIdentifier)
{
    auto waiting = m_waitingByIdentifier.find(reuseIdentifier);
    if (waiting == m_waitingByIdentifier.end() || waiting->empty())
        return nullptr;
    // Last in, first out: the cell put back most recently is handed out first.
    TableViewCell* cell = waiting->back();
    waiting->pop_back();
    m_waiting.erase(cell);
    return cell;
}

TableViewCell* TableViewReusePool::make(const QString& reuseIdentifier)
{
    const auto prototype = m_prototypes.constFind(reuseIdentifier);
    if (prototype == m_prototypes.constEnd() || !*prototype)
        return nullptr;
    TableViewCell* cell = (*prototype)();
    if (!cell)
        return nullptr;
    ++m_cellsMade;
    return cell;
}

void TableViewReusePool::track(TableViewCell* cell, const QString& reuseIdentifier)
{
    m_identifiers.try_emplace(cell, reuseIdentifier);
}

bool TableViewReusePool::putBack(TableViewCell* cell)
{
    // A cell that is already waiting is not filed a second time, so a repeated putBack cannot give
    // the same cell to two rows.
    if (isWaiting(cell))
        return true;
    const auto known = m_identifiers.find(cell);
    // A cell the pool does not track, or one tracked under an empty identifier, cannot wait; it is
    // dropped from tracking instead.
    if (known == m_identifiers.end() || known->second.isEmpty()) {
        forget(cell);
        return false;
    }
    m_waiting.insert(cell);
    m_waitingByIdentifier[known->second].push_back(cell);
    return true;
}

void TableViewReusePool::forget(TableViewCell* cell)
{
    const auto known = m_identifiers.find(cell);
    if (known == m_identifiers.end())
        return;
    if (m_waiting.erase(cell) > 0) {
        auto waiting = m_waitingByIdentifier.find(known->second);
        if (waiting != m_waitingByIdentifier.end())
            std::erase(*waiting, cell);
    }
    m_identifiers.erase(known);
}

std::vector<TableViewCell*> TableViewReusePool::trackedCells() const
{
    std::vector<TableViewCell*> cells;
    cells.reserve(m_identifiers.size());
    for (const auto& [cell, identifier] : m_identifiers)
        cells.push_back(cell);
    return cells;
}

} // namespace platform
