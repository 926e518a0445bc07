#pragma once

#include <QAccessibleWidget>

namespace platform {

class PickerViewRow;

// Presents a picker's row to assistive technologies as a selectable list item
// named after its title, focused while its picker has the keyboard and the
// row is the chosen one, with a press action that chooses it. The picker
// itself is presented as the list that holds them.
class PickerViewRowAccessible : public QAccessibleWidget {
public:
    explicit PickerViewRowAccessible(PickerViewRow* row);

    // Registers the interfaces of pickers and their rows; safe to call repeatedly.
    static void install();

    QString text(QAccessible::Text textKind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    PickerViewRow* row() const;
};

} // namespace platform
