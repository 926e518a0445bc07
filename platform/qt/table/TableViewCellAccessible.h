#pragma once

#include <QAccessibleWidget>

namespace platform {

class TableViewCell;

// Presents a table row to assistive technologies as a selectable list item
// named after its content, with a press action that opens the row.
class TableViewCellAccessible : public QAccessibleWidget {
public:
    explicit TableViewCellAccessible(TableViewCell* cell);

    // Registers the interface for every cell class; safe to call repeatedly.
    static void install();

    QString text(QAccessible::Text textKind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TableViewCell* cell() const;
};

} // namespace platform
