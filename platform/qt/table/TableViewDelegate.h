#pragma once

#include "platform/core/IndexPath.h"
#include "platform/qt/table/TableView.h"

namespace platform {

// How a table looks and what a tap on a row does, answered by the screen. Every
// answer has a default, so a screen overrides only what it decides itself.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate();

    // Height in pixels. The default is the table's rowHeight();
    // TableView::automaticDimension sizes the row to its cell's content.
    virtual int heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // Called once per tap (or Enter on the keyboard), after the row is shown selected.
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // Only rows whose style is Delete can be deleted (delete control while editing, swipe otherwise).
    virtual TableView::CellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);

protected:
    TableViewDelegate() = default;
    TableViewDelegate(const TableViewDelegate& other) = default;
    TableViewDelegate& operator=(const TableViewDelegate& other) = default;
};

} // namespace platform
