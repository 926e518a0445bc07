#pragma once

#include "platform/core/IndexPath.h"
#include "platform/qt/table/TableView.h"

namespace platform {

class TableViewCell;

// What a table asks of the screen that fills it. The table holds its data
// source without owning it; the screen outlives the table it feeds.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource();

    // One section unless the screen says otherwise.
    virtual int numberOfSections(TableView& tableView);
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Normally a cell from tableView.dequeueReusableCellWithIdentifier(); a cell
    // made by other means is adopted by the table. Returning nullptr is a
    // programming error: the table reports it and shows an empty row.
    virtual TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // Rows are read-only unless the screen allows editing them.
    virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // The user confirmed the deletion of the row: its delete control in editing mode,
    // the "Delete" button of a swipe, or the Delete key. The screen updates its data
    // and tells the table, usually in a batch of updates; a screen that keeps the row
    // (a failed save) tells the table nothing.
    virtual void commitEditingStyle(TableView& tableView, TableView::CellEditingStyle style,
                                    const IndexPath& indexPath);

protected:
    TableViewDataSource() = default;
    TableViewDataSource(const TableViewDataSource& other) = default;
    TableViewDataSource& operator=(const TableViewDataSource& other) = default;
};

} // namespace platform
