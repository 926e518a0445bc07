/*
 * Builds the result screen's validity row from its designed form: a title, the verdict and a
 * picture-only label, each exposed through a guarded pointer and described for accessibility by
 * its object name, styled like the detail row plus a badge behind the icon.
 */
#include "cards/CardDetailValidCell.h"

#include "app/SharedColors.h"
#include "cards/DetailCellLook.h"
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
    DetailCellLook::applyTile(*m_ui->viewTile);
    // The badge behind the icon takes "bgColor", given the palette's window colour as the second
    // argument.
    m_ui->viewIconBadge->setBackgroundColor(
        DetailCellLook::color(QStringLiteral("bgColor"), palette().color(QPalette::Window)));
    m_ui->lblTitle->setFont(DetailCellLook::titleFont());
    DetailCellLook::setTextColor(*m_ui->lblTitle, DetailCellLook::color(QStringLiteral("captionColor"), ink));
    m_ui->lblDetail->setFont(DetailCellLook::detailFont());
    DetailCellLook::setTextColor(*m_ui->lblDetail, ink);
}

// Defaulted here, where Ui::CardDetailValidCell is complete for unique_ptr to delete it.
CardDetailValidCell::~CardDetailValidCell() = default;
