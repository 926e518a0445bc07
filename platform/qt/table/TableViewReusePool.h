#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class TableViewCell;

// The cells of one table that are not showing a row, filed by reuse identifier,
// and the factories that make new ones. It keeps track of every cell it made or
// took back, so the table can tell its own cells from strangers; it owns none of
// them (they are the viewport's children) and is told when one is destroyed.
class TableViewReusePool {
public:
    using CellFactory = std::function<TableViewCell*()>;

    // Replaces the factory of an identifier. The cells that waited under it were
    // made by the old one: they are returned for the caller to dispose of.
    std::vector<TableViewCell*> registerPrototype(const QString& reuseIdentifier, CellFactory factory);
    bool hasPrototype(const QString& reuseIdentifier) const { return m_prototypes.contains(reuseIdentifier); }

    // A waiting cell of the identifier, or nullptr when none waits.
    TableViewCell* takeWaiting(const QString& reuseIdentifier);
    // A new cell from the identifier's factory, not yet tracked; nullptr when there
    // is no prototype or its factory made none.
    TableViewCell* make(const QString& reuseIdentifier);

    // Files a cell the table knows under an identifier (the one it was made for, or its own).
    void track(TableViewCell* cell, const QString& reuseIdentifier);
    bool tracks(TableViewCell* cell) const { return m_identifiers.count(cell) > 0; }
    bool isWaiting(TableViewCell* cell) const { return m_waiting.count(cell) > 0; }
    // Puts a tracked cell back to wait. A cell without an identifier cannot be
    // reused: it is forgotten and the answer is false, for the caller to dispose of it.
    bool putBack(TableViewCell* cell);
    void forget(TableViewCell* cell);

    std::vector<TableViewCell*> trackedCells() const;
    // Cells the factories made over the pool's life.
    int cellsMade() const { return m_cellsMade; }

private:
    QHash<QString, CellFactory> m_prototypes;
    QHash<QString, std::vector<TableViewCell*>> m_waitingByIdentifier;
    // Keyed by address with the standard hash: the cell's class need not be complete here.
    std::unordered_map<TableViewCell*, QString> m_identifiers;
    std::unordered_set<TableViewCell*> m_waiting;
    int m_cellsMade = 0;
};

} // namespace platform
