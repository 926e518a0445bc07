#pragma once

#include "platform/core/IndexPath.h"
#include "platform/qt/table/TableView.h"

class QWidget;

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
    // Only rows whose style is Delete show a delete control while editing.
    virtual TableView::CellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // A section has a header only when its height is above zero. The table takes
    // ownership of the returned widget; returning the same widget again keeps it.
    virtual int heightForHeaderInSection(TableView& tableView, int section);
    virtual QWidget* viewForHeaderInSection(TableView& tableView, int section);

protected:
    TableViewDelegate() = default;
    TableViewDelegate(const TableViewDelegate& other) = default;
    TableViewDelegate& operator=(const TableViewDelegate& other) = default;
};

} // namespace platform
