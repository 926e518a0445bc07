/*
 * Builds one unit-picker row from its designer form inside the cell's content view, then exposes
 * the two labels for the picker to fill.
 */
#include "converters/UnitCell.h"

#include "platform/qt/StyleSheetColors.h"
#include "ui_UnitCell.h"

UnitCell::UnitCell(QWidget* parent)
    : platform::TableViewCell(QString::fromLatin1(reuseIdentifier()), parent), m_ui(std::make_unique<Ui::UnitCell>())
{
    m_ui->setupUi(contentView());
    lblName = m_ui->lblName;
    lblSymbol = m_ui->lblSymbol;
    platform::StyleSheetColors::resolve(*contentView());
    for (QLabel* outlet : {lblName.data(), lblSymbol.data()})
        outlet->setAccessibleDescription(outlet->objectName());
}

UnitCell::~UnitCell() = default;
