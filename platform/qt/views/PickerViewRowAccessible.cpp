/*
 * Connects pickers and their rows to Qt's accessibility layer. One factory, installed once,
 * answers a List interface for a picker and a PickerViewRowAccessible for each row. The row
 * interface names the row after its title. It reports the row selected and focused from the row's
 * and the picker's state. It turns the press action into the row's activation request, which the
 * row passes on as a signal.
 */
#include "platform/qt/views/PickerViewRowAccessible.h"

#include "platform/qt/views/PickerView.h"
#include "platform/qt/views/PickerViewRow.h"

namespace platform {

namespace {

QAccessibleInterface* pickerInterfaceFactory(const QString&, QObject* object)
{
    // Rows are tried first; any other object gets nullptr, leaving it to Qt's other factories.
    if (auto* row = qobject_cast<PickerViewRow*>(object))
        return new PickerViewRowAccessible(row);
    if (auto* picker = qobject_cast<PickerView*>(object))
        return new QAccessibleWidget(picker, QAccessible::List);
    return nullptr;
}

} // namespace

PickerViewRowAccessible::PickerViewRowAccessible(PickerViewRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

void PickerViewRowAccessible::install()
{
    // A function-local static is initialised once, even with concurrent callers, so the factory is
    // installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&pickerInterfaceFactory);
        return true;
    }();
    (void)installed;
}

QString PickerViewRowAccessible::text(QAccessible::Text textKind) const
{
    // An accessible name set on the widget wins; otherwise the row's title serves as its name.
    if (textKind == QAccessible::Name && row()->accessibleName().isEmpty())
        return row()->title();
    return QAccessibleWidget::text(textKind);
}

QAccessible::State PickerViewRowAccessible::state() const
{
    QAccessible::State result = QAccessibleWidget::state();
    result.selectable = true;
    result.selected = row()->isSelected();
    result.focusable = true;
    result.focused = row()->isSelected() && row()->pickerView() && row()->pickerView()->hasFocus();
    return result;
}

QStringList PickerViewRowAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // Press goes first, and is not added twice if the base class already lists it.
    if (!names.contains(pressAction()))
        names.prepend(pressAction());
    return names;
}

void PickerViewRowAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction()) {
        row()->requestActivation();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

PickerViewRow* PickerViewRowAccessible::row() const
{
    // The widget is always the row handed to the constructor, so the static cast holds.
    return static_cast<PickerViewRow*>(widget());
}

} // namespace platform
