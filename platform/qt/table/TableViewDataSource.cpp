/*
 * Defaults for the optional data-source questions: one section, rows that cannot be edited, and a
 * commit that does nothing, so a screen overrides only what it needs.
 */
#include "platform/qt/table/TableViewDataSource.h"

namespace platform {

TableViewDataSource::~TableViewDataSource() = default;

int TableViewDataSource::numberOfSections(TableView&)
{
    return 1;
}

bool TableViewDataSource::canEditRowAtIndexPath(TableView&, const IndexPath&)
{
    return false;
}

void TableViewDataSource::commitEditingStyle(TableView&, TableView::CellEditingStyle, const IndexPath&) {}

} // namespace platform
