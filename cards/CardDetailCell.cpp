/*
 * Builds the result screen's title-and-value row from its designed form inside the cell's content
 * view, exposes the two labels through guarded pointers, and styles them with the shared detail
 * fonts and colours; the cell is transparent and never shows a selection.
 */
#include "cards/CardDetailCell.h"

#include "app/SharedColors.h"
#include "cards/DetailCellLook.h"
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
    DetailCellLook::applyTile(*m_ui->viewTile);
    m_ui->lblTitle->setFont(DetailCellLook::titleFont());
    DetailCellLook::setTextColor(*m_ui->lblTitle, DetailCellLook::color(QStringLiteral("captionColor"), ink));
    m_ui->lblDetail->setFont(DetailCellLook::detailFont());
    DetailCellLook::setTextColor(*m_ui->lblDetail, ink);
}

// Defined here because the header only forward-declares Ui::CardDetailCell, which unique_ptr must
// see whole to delete it.
CardDetailCell::~CardDetailCell() = default;
