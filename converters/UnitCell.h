#pragma once

#include "platform/qt/table/TableViewCell.h"

#include <QPointer>

#include <memory>

class QLabel;
namespace Ui {
class UnitCell;
}

// One row of the unit picker: the unit's name and, at the trailing edge, its symbol.
class UnitCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* reuseIdentifier() { return "unitCell"; }

    explicit UnitCell(QWidget* parent = nullptr);
    ~UnitCell() override;

    QPointer<QLabel> lblName;
    QPointer<QLabel> lblSymbol;

private:
    std::unique_ptr<Ui::UnitCell> m_ui;
};
