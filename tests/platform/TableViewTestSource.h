#pragma once

#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QString>

#include <functional>
#include <vector>

// Feeds a table from plain lists of row texts and records what the table asks
// and tells, the way a screen would answer it.
class TableViewTestSource : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static constexpr const char* identifier = "row";

    // Texts "Row 0" ... "Row <count-1>", optionally prefixed by the section.
    static std::vector<QString> rowTexts(int count, const QString& prefix = QStringLiteral("Row "));

    std::vector<std::vector<QString>> sections;
    // Row height; empty means the table's own rowHeight().
    std::function<int(const platform::IndexPath&)> height;
    // Content height of a row sized to fit; only read for automatic rows.
    std::function<int(const platform::IndexPath&)> contentHeight;
    std::function<bool(const platform::IndexPath&)> editable;
    // When set, a committed delete removes the row from the data and the table.
    bool deleteOnCommit = true;

    std::vector<platform::IndexPath> selections;
    std::vector<platform::IndexPath> commits;
    std::vector<platform::IndexPath> cellRequests;
    int countRequests = 0;

    int numberOfSections(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& tableView,
                                                   const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView& tableView, platform::TableView::CellEditingStyle style,
                            const platform::IndexPath& indexPath) override;

    int heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
};
