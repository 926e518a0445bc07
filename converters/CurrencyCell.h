#pragma once

#include "converters/CurrencyEntry.h"
#include "platform/qt/table/TableViewCell.h"
#include "ui/UIImageViewX.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace Ui {
class CurrencyCell;
}

// One row of the currency picker: the flag, the currency's name and, at the
// trailing edge, its code.
class CurrencyCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* reuseIdentifier() { return "currencyCell"; }

    explicit CurrencyCell(QWidget* parent = nullptr);
    ~CurrencyCell() override;

    QPointer<QLabel> lblName;
    // The code ("USD"), not the symbol.
    QPointer<QLabel> lblSymbol;
    QPointer<UIImageViewX> imgCountryLogo;

    // Name, code and the flag named by the entry's "icon"; a missing key
    // leaves its outlet empty, and a flag the catalogue lacks leaves no image.
    void configureCurrencyCell(const CurrencyEntry& entry);

private:
    std::unique_ptr<Ui::CurrencyCell> m_ui;
};
