#include "cards/HistoryCardViewCell.h"

#include "app/SharedColors.h"
#include "cards/HistoryModel.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/StyleSheetColors.h"
#include "ui/UITextFieldXC.h"
#include "ui_HistoryCardViewCell.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

// Sixteen digits in four groups: the number and its mask together fill this
// many characters, so the mask ends where a whole card number would.
constexpr int kNumberLineCharacters = 19;

} // namespace

HistoryCardViewCell::HistoryCardViewCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(HistoryModel::reuseIdentifier), parent),
      m_ui(std::make_unique<Ui::HistoryCardViewCell>())
{
    m_ui->setupUi(contentView());
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    lblCardNumber = m_ui->lblCardNumber;
    imgLogo = m_ui->imgLogo;
    lblCardHolder = m_ui->lblCardHolder;
    lblCardPlaceholder = m_ui->lblCardPlaceholder;
    for (QWidget* outlet : std::initializer_list<QWidget*>{m_ui->lblCardNumber, m_ui->imgLogo, m_ui->lblCardHolder,
                                                           m_ui->lblCardPlaceholder})
        outlet->setAccessibleDescription(outlet->objectName());

    // The number is shown, not edited: a press on it is a press on the row.
    m_ui->lblCardNumber->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ui->lblCardNumber->setTextMargins(0, 0, 0, 0);
    m_ui->imgLogo->setPixmap(
        platform::AssetCatalog::shared().imageNamed(QStringLiteral("cardChip")).pixmap(m_ui->imgLogo->maximumSize()));

    const QColor ink = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    const QColor mask = namedColor(QStringLiteral("badgeColor")).value_or(ink);
    // The card face's colours are the form's, named in its sheet.
    platform::StyleSheetColors::resolve(*m_ui->viewCard);
    m_ui->lblCardHolder->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px; letter-spacing: 2px;").arg(ink.name()));

    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(22);
    digits.setBold(true);
    m_ui->lblCardNumber->setFont(digits);
    m_ui->lblCardPlaceholder->setFont(digits);
    m_ui->lblCardNumber->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: transparent; border: none; padding: 0; }").arg(ink.name()));
    m_ui->lblCardPlaceholder->setStyleSheet(QStringLiteral("color: %1;").arg(mask.name()));
    m_ui->viewNumberLine->setFixedWidth(
        QFontMetrics(digits).horizontalAdvance(QString(kNumberLineCharacters, QLatin1Char('0'))));
}

HistoryCardViewCell::~HistoryCardViewCell() = default;
