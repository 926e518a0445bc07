/*
 * Builds the result screen's header row: a card face with a two-colour gradient and a chip image,
 * a caption, and the typed number beside its mask placeholder on one line sized to a full card
 * number; only the number and placeholder labels are exposed for the screen to fill.
 */
#include "cards/CardHeaderCell.h"

#include "app/SharedColors.h"
#include "cards/DetailCellLook.h"
#include "cards/DetailViewModel.h"
#include "platform/qt/AssetCatalog.h"
#include "ui_CardHeaderCell.h"

#include <QFontMetrics>

namespace {

// Sixteen digits in four groups: the number and its mask together fill this
// many characters, so the mask ends where a whole card number would.
constexpr int kNumberLineCharacters = 19;

} // namespace

CardHeaderCell::CardHeaderCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(DetailViewModel::headerReuseIdentifier), parent),
      m_ui(std::make_unique<Ui::CardHeaderCell>())
{
    m_ui->setupUi(contentView());
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    lblCardNumber = m_ui->lblCardNumber;
    lblCardPlaceholder = m_ui->lblCardPlaceholder;
    for (QLabel* outlet : {m_ui->lblCardNumber, m_ui->lblCardPlaceholder})
        outlet->setAccessibleDescription(outlet->objectName());

    // The card face: the same rounded gradient as the history's cards.
    const QColor ink = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    m_ui->viewCard->setFirstColor(
        DetailCellLook::color(QStringLiteral("textColorHome"), palette().color(QPalette::WindowText)));
    m_ui->viewCard->setSecondColor(DetailCellLook::color(QStringLiteral("secondaryTextColor"), ink));
    m_ui->imgChip->setImage(platform::AssetCatalog::shared().imageNamed(QStringLiteral("cardChip")));

    m_ui->lblCardCaption->setFont(DetailCellLook::cardCaptionFont());
    DetailCellLook::setTextColor(*m_ui->lblCardCaption, DetailCellLook::color(QStringLiteral("maskColor"), ink));
    const QFont digits = DetailCellLook::numberFont();
    // Number and placeholder share one font, so their digits line up with the width measured
    // below.
    for (QLabel* label : {m_ui->lblCardNumber, m_ui->lblCardPlaceholder})
        label->setFont(digits);
    DetailCellLook::setTextColor(*m_ui->lblCardNumber, ink);
    DetailCellLook::setTextColor(*m_ui->lblCardPlaceholder, DetailCellLook::color(QStringLiteral("badgeColor"), ink));
    // The line is as wide as 19 zeros in that font, the advance of a full grouped number.
    m_ui->viewNumberLine->setFixedWidth(
        QFontMetrics(digits).horizontalAdvance(QString(kNumberLineCharacters, QLatin1Char('0'))));
}

CardHeaderCell::~CardHeaderCell() = default;
