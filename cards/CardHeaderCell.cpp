#include "cards/CardHeaderCell.h"

#include "app/SharedColors.h"
#include "cards/DetailViewModel.h"
#include "platform/qt/StyleSheetColors.h"
#include "ui_CardHeaderCell.h"

#include <QFontDatabase>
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

    const QColor ink = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    const QColor mask = namedColor(QStringLiteral("badgeColor")).value_or(ink);
    // The card face's colours are the form's, named in its sheet.
    platform::StyleSheetColors::resolve(*m_ui->viewCard);
    m_ui->lblCardCaption->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px; letter-spacing: 2px;").arg(ink.name()));

    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(22);
    digits.setBold(true);
    for (QLabel* label : {m_ui->lblCardNumber, m_ui->lblCardPlaceholder})
        label->setFont(digits);
    m_ui->lblCardNumber->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    m_ui->lblCardPlaceholder->setStyleSheet(QStringLiteral("color: %1;").arg(mask.name()));
    m_ui->viewNumberLine->setFixedWidth(
        QFontMetrics(digits).horizontalAdvance(QString(kNumberLineCharacters, QLatin1Char('0'))));
}

CardHeaderCell::~CardHeaderCell() = default;
