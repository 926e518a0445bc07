/*
 * Gives each TableViewCell its own accessibility interface. A factory registered once with Qt's
 * accessibility system turns any object that casts to TableViewCell into a ListItem interface, and
 * returns nullptr for anything else. The interface takes its name from the cell's summary, reports
 * the cell's selection, and sends the press action to the cell's requestActivation.
 */
#include "platform/qt/table/TableViewCellAccessible.h"

#include "platform/qt/table/TableViewCell.h"

namespace platform {

namespace {

QAccessibleInterface* cellInterfaceFactory(const QString&, QObject* object)
{
    if (auto* cell = qobject_cast<TableViewCell*>(object))
        return new TableViewCellAccessible(cell);
    return nullptr;
}

} // namespace

TableViewCellAccessible::TableViewCellAccessible(TableViewCell* cell) : QAccessibleWidget(cell, QAccessible::ListItem)
{
}

void TableViewCellAccessible::install()
{
    // A function-local static runs its initializer only once, so repeated calls to install never
    // add the factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(&cellInterfaceFactory);
        return true;
    }();
    (void)installed;
}

QString TableViewCellAccessible::text(QAccessible::Text textKind) const
{
    // Only the name falls back to the summary; an explicit accessible name and every other text
    // kind come from the base widget.
    if (textKind == QAccessible::Name && cell()->accessibleName().isEmpty())
        return cell()->accessibleSummary();
    return QAccessibleWidget::text(textKind);
}

QAccessible::State TableViewCellAccessible::state() const
{
    QAccessible::State result = QAccessibleWidget::state();
    result.selectable = true;
    result.selected = cell()->isSelected();
    return result;
}

QStringList TableViewCellAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // Press goes first and is added only if the base does not list it already, so it never appears
    // twice.
    if (!names.contains(pressAction()))
        names.prepend(pressAction());
    return names;
}

void TableViewCellAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction()) {
        cell()->requestActivation();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

TableViewCell* TableViewCellAccessible::cell() const
{
    return static_cast<TableViewCell*>(widget());
}

} // namespace platform
