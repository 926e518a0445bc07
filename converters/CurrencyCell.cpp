/*
 * Builds a currency picker row from its generated form and colours its two labels from the asset
 * catalogue. It then fills the row from a currency entry's name, code and icon keys.
 */
#include "converters/CurrencyCell.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/Layer.h"
#include "ui_CurrencyCell.h"

namespace {

QString valueOf(const CurrencyEntry& entry, const char* key)
{
    // A missing key gives an empty string; the const entry is only searched, never extended.
    const auto it = entry.find(key);
    return it == entry.end() ? QString() : QString::fromStdString(it->second);
}

} // namespace

CurrencyCell::CurrencyCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(reuseIdentifier()), parent),
      m_ui(std::make_unique<Ui::CurrencyCell>())
{
    m_ui->setupUi(contentView());
    // The public outlets point at the generated form's widgets, so callers can reach them without
    // knowing the form's type.
    lblName = m_ui->lblName;
    lblSymbol = m_ui->lblSymbol;
    imgCountryLogo = m_ui->imgCountryLogo;
    imgCountryLogo->setContentMode(UIImageViewX::ContentMode::ScaleAspectFit);
    auto& assets = platform::AssetCatalog::shared();
    // A colour missing from the catalogue leaves that label's default colour.
    if (auto color = assets.colorNamed(QStringLiteral("textColorHome")))
        platform::Layer::setForegroundColor(lblName, *color);
    if (auto color = assets.colorNamed(QStringLiteral("secondaryTextColor")))
        platform::Layer::setForegroundColor(lblSymbol, *color);
    for (QWidget* outlet :
         {static_cast<QWidget*>(lblName), static_cast<QWidget*>(lblSymbol), static_cast<QWidget*>(imgCountryLogo)})
        outlet->setAccessibleDescription(outlet->objectName());
}

CurrencyCell::~CurrencyCell() = default;

void CurrencyCell::configureCurrencyCell(const CurrencyEntry& entry)
{
    lblName->setText(valueOf(entry, "name"));
    lblSymbol->setText(valueOf(entry, "currency"));
    imgCountryLogo->setImage(platform::AssetCatalog::shared().imageNamed(valueOf(entry, "icon")));
    // The accessible name is built from the labels after they are set, e.g. "Euro (EUR)" for the
    // name Euro and the code EUR.
    setAccessibleName(QStringLiteral("%1 (%2)").arg(lblName->text(), lblSymbol->text()));
}
