#pragma once

#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
namespace Ui {
class CardDetailCell;
}

// One detail of a valid card on the result screen: a title and its value.
class CardDetailCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit CardDetailCell(QWidget* parent = nullptr);
    ~CardDetailCell() override;

    QPointer<QLabel> lblTitle;
    QPointer<QLabel> lblDetail;

private:
    std::unique_ptr<Ui::CardDetailCell> m_ui;
};
