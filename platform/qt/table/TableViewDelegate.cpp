/*
 * Defaults for the delegate: each row takes the table's rowHeight(), a selection does nothing
 * further, and every row reports the Delete editing style.
 */
#include "platform/qt/table/TableViewDelegate.h"

namespace platform {

TableViewDelegate::~TableViewDelegate() = default;

int TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

void TableViewDelegate::didSelectRowAtIndexPath(TableView&, const IndexPath&) {}

TableView::CellEditingStyle TableViewDelegate::editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
{
    return TableView::CellEditingStyle::Delete;
}

} // namespace platform
