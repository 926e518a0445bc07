#pragma once

#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
namespace Ui {
class CardHeaderCell;
}

// The result screen's first row: the card number as typed and the mask that
// completes it to sixteen digits, on a card. The screen fills it.
class CardHeaderCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit CardHeaderCell(QWidget* parent = nullptr);
    ~CardHeaderCell() override;

    QPointer<QLabel> lblCardNumber;
    QPointer<QLabel> lblCardPlaceholder;

private:
    std::unique_ptr<Ui::CardHeaderCell> m_ui;
};
