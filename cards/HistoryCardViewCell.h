#pragma once

#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
class UITextFieldXC;
namespace Ui {
class HistoryCardViewCell;
}

// One row of the history: a card showing the stored number and its mask. The
// logo and the holder line are the form's; the screen writes the other two.
class HistoryCardViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HistoryCardViewCell(QWidget* parent = nullptr);
    ~HistoryCardViewCell() override;

    QPointer<UITextFieldXC> lblCardNumber;
    // An image view: the label shows a picture only.
    QPointer<QLabel> imgLogo;
    QPointer<QLabel> lblCardHolder;
    QPointer<QLabel> lblCardPlaceholder;

private:
    std::unique_ptr<Ui::HistoryCardViewCell> m_ui;
};
