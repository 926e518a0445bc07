#pragma once

#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
namespace Ui {
class CardDetailValidCell;
}

// The result screen's validity row: a title, the verdict and its image.
class CardDetailValidCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit CardDetailValidCell(QWidget* parent = nullptr);
    ~CardDetailValidCell() override;

    QPointer<QLabel> lblTitle;
    QPointer<QLabel> lblDetail;
    // An image view: the label shows a picture only.
    QPointer<QLabel> imgIcon;

private:
    std::unique_ptr<Ui::CardDetailValidCell> m_ui;
};
