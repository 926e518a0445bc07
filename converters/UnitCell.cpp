#include "converters/UnitCell.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/Layer.h"
#include "ui_UnitCell.h"

UnitCell::UnitCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(reuseIdentifier()), parent), m_ui(std::make_unique<Ui::UnitCell>())
{
    m_ui->setupUi(contentView());
    lblName = m_ui->lblName;
    lblSymbol = m_ui->lblSymbol;
    auto& assets = platform::AssetCatalog::shared();
    if (auto color = assets.colorNamed(QStringLiteral("textColorHome")))
        platform::Layer::setForegroundColor(lblName, *color);
    if (auto color = assets.colorNamed(QStringLiteral("secondaryTextColor")))
        platform::Layer::setForegroundColor(lblSymbol, *color);
    for (QLabel* outlet : {lblName.data(), lblSymbol.data()})
        outlet->setAccessibleDescription(outlet->objectName());
}

UnitCell::~UnitCell() = default;
