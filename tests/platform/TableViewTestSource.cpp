/*
 * Implements the test data source and delegate: it answers the table from the nested sections
 * vector, fills the label of each dequeued TestRowCell, and logs row-count calls, cell requests,
 * selections and delete commits for tests to inspect. The optional height, contentHeight and
 * editable callbacks fall back to the table's rowHeight(), no fixed content height, and every row
 * read-only when unset.
 */
#include "tests/platform/TableViewTestSource.h"

#include "platform/qt/table/TableView.h"
#include "tests/platform/TestRowCell.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;

std::vector<QString> TableViewTestSource::rowTexts(int count, const QString& prefix)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(prefix + QString::number(i));
    return texts;
}

int TableViewTestSource::numberOfSections(TableView&)
{
    return static_cast<int>(sections.size());
}

int TableViewTestSource::numberOfRowsInSection(TableView&, int section)
{
    ++countRequests;
    // at() throws for a section the data does not have, instead of reading past the vector.
    return static_cast<int>(sections.at(static_cast<size_t>(section)).size());
}

platform::TableViewCell* TableViewTestSource::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    cellRequests.push_back(indexPath);
    // Relies on every cell registered under identifier being a TestRowCell; a null result from the
    // dequeue is passed on unchanged.
    auto* cell = static_cast<TestRowCell*>(
        tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(identifier), indexPath));
    if (!cell)
        return nullptr;
    // at(): a table asking for a row the data no longer has fails the test instead of reading freed memory.
    cell->label()->setText(sections.at(static_cast<size_t>(indexPath.section)).at(static_cast<size_t>(indexPath.row)));
    if (contentHeight)
        cell->setContentHeight(contentHeight(indexPath));
    return cell;
}

bool TableViewTestSource::canEditRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // An unset editable callback makes every row read-only.
    return editable && editable(indexPath);
}

void TableViewTestSource::commitEditingStyle(TableView& tableView, TableView::CellEditingStyle style,
                                             const IndexPath& indexPath)
{
    if (style != TableView::CellEditingStyle::Delete)
        return;
    commits.push_back(indexPath);
    // The commit is logged before this check, so a refused delete still shows in commits.
    if (!deleteOnCommit)
        return;
    // The row is erased from the data inside the batch, before deleteRowsAtIndexPaths, so the
    // counts the table reads when the batch ends already match.
    tableView.performBatchUpdates([&] {
        auto& rows = sections.at(static_cast<size_t>(indexPath.section));
        rows.erase(rows.begin() + indexPath.row);
        tableView.deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Automatic);
    });
}

int TableViewTestSource::heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    return height ? height(indexPath) : tableView.rowHeight();
}

void TableViewTestSource::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    selections.push_back(indexPath);
}
