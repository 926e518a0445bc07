#include "app/LaunchOptionsCell.h"

#include "app/SharedColors.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/Layer.h"
#include "ui/UIButtonX.h"
#include "ui_LaunchOptionsCell.h"

#include <QPalette>

LaunchOptionsCell::LaunchOptionsCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(reuseIdentifier()), parent),
      m_ui(std::make_unique<Ui::LaunchOptionsCell>())
{
    m_ui->setupUi(contentView());
    setBackgroundColor(Qt::transparent);
    btnNumber = m_ui->btnNumber;
    lblMenu = m_ui->lblMenu;
    lblAction = m_ui->lblAction;
    // Font and colour set directly, not by a style sheet, which would be
    // parsed and polished again for every row made.
    QFont menuFont = lblMenu->font();
    menuFont.setPixelSize(19);
    menuFont.setWeight(QFont::Bold);
    lblMenu->setFont(menuFont);
    if (const auto& ink = SharedColors::textColorHome()) {
        QPalette palette = lblMenu->palette();
        // The table's rows stand on its base colour, so a label there draws
        // in the text role rather than the window-text one.
        palette.setColor(QPalette::WindowText, *ink);
        palette.setColor(QPalette::Text, *ink);
        lblMenu->setPalette(palette);
    }
    // The prototype's badge, as the menu shows it until a row colours it.
    btnNumber->setBackgroundColor(
        platform::AssetCatalog::shared().colorNamed(QStringLiteral("badgeColor")).value_or(QColor()));
    lblAction->setIcon(platform::AssetCatalog::shared().imageNamed(QStringLiteral("chevronIcon")));
    lblAction->setIconSize(QSize(20, 20));
    for (QWidget* outlet :
         {static_cast<QWidget*>(btnNumber), static_cast<QWidget*>(lblMenu), static_cast<QWidget*>(lblAction)})
        outlet->setAccessibleDescription(outlet->objectName());
}

LaunchOptionsCell::~LaunchOptionsCell() = default;

void LaunchOptionsCell::configure(const platform::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        // Row 0 leaves the badge background alone, as the menu has always done.
        btnNumber->setText(QStringLiteral("01"));
        btnNumber->setTitleColor(platform::SystemColor::darkText());
        lblMenu->setText(QStringLiteral("Tarvolen"));
        break;
    case 1:
        btnNumber->setBackgroundColor(SharedColors::textColorHome().value_or(QColor()));
        btnNumber->setText(QStringLiteral("02"));
        btnNumber->setTitleColor(SharedColors::bgColor().value_or(QColor()));
        lblMenu->setText(QStringLiteral("Currency Converter"));
        break;
    default:
        break;
    }
    setAccessibleName(lblMenu->text());
}

void LaunchOptionsCell::applyStyle()
{
    btnNumber->layer().setCornerRadius(12);
    btnNumber->setFont(platform::fontWithName(QStringLiteral("ArialMT"), 15));
}
