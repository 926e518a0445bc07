#pragma once

#include "converters/CurrencyEntry.h"
#include "converters/CurrencyExchangeModel.h"
#include "converters/LatestCurrency.h"
#include "platform/qt/navigation/ViewController.h"
#include "ui/UIButtonX.h"
#include "ui/UIImageViewX.h"
#include "ui/UITextFieldX.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class CurrencyExchangeVC;
}
class Keypad;
class RatesService;

// The currency converter: an amount in one currency, the same amount in
// another, and the rate between them, typed on the shared keypad. It binds
// CurrencyExchangeModel (texts, conversion, key rules) to its outlets and
// carries out the rules of RatesService: the cached rates at once when it
// loads, the request behind the progress overlay when they are missing or
// old, and the refresh key. The sixteen key outlets point into the keypad.
class CurrencyExchangeVC : public platform::ViewController {
    Q_OBJECT
public:
    using Side = CurrencyExchangeModel::Side;
    // Takes over a currency chosen in the picker for one side.
    using Apply = void (CurrencyExchangeVC::*)(const std::optional<CurrencyEntry>& entry);

    explicit CurrencyExchangeVC(QWidget* parent = nullptr);
    ~CurrencyExchangeVC() override;

    QPointer<QFrame> viewBase;
    QPointer<QLabel> lblBaseCurrency;
    QPointer<UIImageViewX> imgBaseCouIcon;
    QPointer<QFrame> viewResult;
    QPointer<QLabel> lblResultCurrency;
    QPointer<UIImageViewX> imgResultCouIcon;
    QPointer<UITextFieldX> txtBaseCurrency;
    QPointer<UITextFieldX> txtSymbolBaseCurrency;
    QPointer<UITextFieldX> txtSymbolExcCurrency;
    QPointer<UITextFieldX> txtExchangeCurrency;
    QPointer<QLabel> lblBannerExchange;
    QPointer<UIButtonX> btnDotCalc;
    QPointer<UIButtonX> btnZeroCalc;
    QPointer<UIButtonX> btnExtraZeroCalc;
    QPointer<UIButtonX> btnOneCalc;
    QPointer<UIButtonX> btnTwoCalc;
    QPointer<UIButtonX> btnThreeCalc;
    QPointer<UIButtonX> btnFourCalc;
    QPointer<UIButtonX> btnFiveCalc;
    QPointer<UIButtonX> btnSixCalc;
    QPointer<UIButtonX> btnSevenCalc;
    QPointer<UIButtonX> btnEightCalc;
    QPointer<UIButtonX> btnNineCalc;
    QPointer<UIButtonX> btnBackspace;
    QPointer<UIButtonX> btnPlusMinus;
    QPointer<UIButtonX> btnSwap;
    QPointer<UIButtonX> btnClear;

    const std::optional<CurrencyExchangeModel::Rates>& currencyRates() const { return m_model.currencyRates(); }
    const CurrencyEntry& baseCurrency() const { return m_model.baseCurrency(); }
    const CurrencyEntry& exchangeCurrency() const { return m_model.exchangeCurrency(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Actions.
    void btnBackAction(QObject* sender);
    void btnCalcNumberAction(QObject* sender);
    void btnCalcMenuAction(QObject* sender);
    void btnTapActionBaseCurrency(QObject* sender);
    void btnTapActionResultCurrency(QObject* sender);
    void btnSwitchCurrencies(QObject* sender);

    // Steps of the screen.
    void setupViews();
    void setupAmountFields();
    void roundKeypadButtons();
    void loadCachedRates();
    void refreshRates();
    void fetchLatestRates();
    void ratesReceived(const LatestCurrency& reply);
    void showErrorAlert(const QString& message);
    void appendKeypadDigit(QObject* sender);
    void handleMenuKey(QObject* sender);
    void openBaseCurrencyList();
    void openResultCurrencyList();
    void presentCurrencyList(Apply apply);
    void applyBaseCurrency(const std::optional<CurrencyEntry>& entry);
    void applyResultCurrency(const std::optional<CurrencyEntry>& entry);
    void showCurrencySymbol(const CurrencyEntry& entry, Side side);
    void switchCurrencies();
    void updateCurrencySymbols();
    void convertCurrency();

    Keypad* keypad() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyCurrency(const std::optional<CurrencyEntry>& entry, Side side);
    // Writes the model's texts into the outlets.
    void showTexts();
    void showProgress();
    // Takes over a successful reply's rates. Static, since the reply may come
    // after the screen has gone: the cache is written all the same.
    static void ratesReceived(const QPointer<CurrencyExchangeVC>& screen, RatesService& rates,
                              const LatestCurrency& reply);

    std::unique_ptr<Ui::CurrencyExchangeVC> m_ui;
    CurrencyExchangeModel m_model;
    std::shared_ptr<RatesService> m_rates;
    // How often the progress overlay has been shown.
    std::uint64_t m_progressShown = 0;
};
