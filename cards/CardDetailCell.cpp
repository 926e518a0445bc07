#include "cards/CardDetailCell.h"

#include "app/SharedColors.h"
#include "cards/DetailViewModel.h"
#include "ui_CardDetailCell.h"

CardDetailCell::CardDetailCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(DetailViewModel::detailReuseIdentifier), parent),
      m_ui(std::make_unique<Ui::CardDetailCell>())
{
    m_ui->setupUi(contentView());
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    lblTitle = m_ui->lblTitle;
    lblDetail = m_ui->lblDetail;
    for (QLabel* outlet : {m_ui->lblTitle, m_ui->lblDetail})
        outlet->setAccessibleDescription(outlet->objectName());
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    m_ui->lblTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(ink.name()));
    m_ui->lblDetail->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 600;").arg(ink.name()));
}

CardDetailCell::~CardDetailCell() = default;
