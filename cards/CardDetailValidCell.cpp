#include "cards/CardDetailValidCell.h"

#include "app/SharedColors.h"
#include "cards/DetailViewModel.h"
#include "ui_CardDetailValidCell.h"

CardDetailValidCell::CardDetailValidCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(DetailViewModel::validityReuseIdentifier), parent),
      m_ui(std::make_unique<Ui::CardDetailValidCell>())
{
    m_ui->setupUi(contentView());
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    lblTitle = m_ui->lblTitle;
    lblDetail = m_ui->lblDetail;
    imgIcon = m_ui->imgIcon;
    for (QLabel* outlet : {m_ui->lblTitle, m_ui->lblDetail, m_ui->imgIcon})
        outlet->setAccessibleDescription(outlet->objectName());
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    m_ui->lblTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(ink.name()));
    m_ui->lblDetail->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 700;").arg(ink.name()));
}

CardDetailValidCell::~CardDetailValidCell() = default;
