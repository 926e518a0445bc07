#pragma once

#include "converters/AmountEntryRules.h"
#include "converters/ConverterKeys.h"
#include "converters/CurrencyEntry.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The currency converter screen without its widgets: the two chosen
// currencies, the rates per US dollar, the amount's key rules, the conversion
// through the dollar and every text the screen shows. The screen forwards each
// action here, writes texts() into its outlets and carries out the returned
// Effects; the rates themselves come from RatesService, the haptic impact that
// starts every keypad action stays with the screen.
class CurrencyExchangeModel {
public:
    using Rates = std::map<std::string, double>;

    // Which side a picked currency is for.
    enum class Side { base, result };

    // The texts of the screen's outlets, named after them. The two flags are
    // image names of the asset catalogue.
    struct Texts {
        std::string lblBaseCurrency; // code + " - " + name
        std::string imgBaseCouIcon;
        std::string txtSymbolBaseCurrency;
        std::string lblResultCurrency;
        std::string imgResultCouIcon;
        std::string txtSymbolExcCurrency;
        std::string txtBaseCurrency;     // the amount
        std::string txtExchangeCurrency; // the converted amount
        std::string lblBannerExchange;   // "1 USD = 0.9201 EUR"
    };

    // What the screen must do beyond showing the texts.
    struct Effects {
        bool refreshRates = false;  // the refresh rule of the rates
        bool showSettings = false;  // push the settings screen
        bool requestReview = false; // ask for a review, after showing the texts
    };

    static constexpr std::string_view codeKey = "currency";
    static constexpr std::string_view nameKey = "name";
    static constexpr std::string_view iconKey = "icon";
    static constexpr std::string_view symbolKey = "symbol";

    // The current locale's ICU id, asked at every conversion.
    using LocaleSource = std::function<std::string()>;

    // Starts from USD and EUR with no rates. The labels, flags and symbols
    // already show the two defaults, as the screen's form does; the amount,
    // result and banner are empty. Without a source, the user's numeric
    // locale serves.
    explicit CurrencyExchangeModel(LocaleSource currentLocale = {});

    const std::optional<Rates>& currencyRates() const { return m_currencyRates; }
    void setCurrencyRates(std::optional<Rates> rates) { m_currencyRates = std::move(rates); }
    const CurrencyEntry& baseCurrency() const { return m_baseCurrency; }
    const CurrencyEntry& exchangeCurrency() const { return m_exchangeCurrency; }
    const Texts& texts() const { return m_texts; }

    // The rate from the source to the target currency: (1 / source) x target.
    // Nothing while a precondition of the conversion fails.
    std::optional<double> crossRate() const;

    // Recomputes the amount text, the result and the banner. Nothing changes
    // while the rates are unknown, a currency lacks its code (or the target
    // its symbol), or the rates lack either code. An amount that does not read
    // as a number stays as typed and the result keeps its previous text.
    void convertCurrency();

    // An entry key by its text (".", "0", "00", "1" ... "9"). Returns whether
    // the amount took the key; a refused key changes nothing.
    bool appendKeypadDigit(std::string_view keyText);
    // A menu key: delete, refresh, settings, clear. `caret` is the amount
    // field's insertion point as a byte offset into its text (the end when
    // nothing). Writes the key's console line.
    Effects handleMenuKey(ConverterKeys::MenuKey key, std::optional<std::size_t> caret = std::nullopt);
    // The user-perceived character before the caret removed, then a conversion.
    void deleteBackward(std::optional<std::size_t> caret = std::nullopt);

    // A currency chosen in the picker for one side: its label and flag at
    // once. Returns whether the screen must queue showCurrencySymbol with the
    // same entry and side; no entry changes nothing.
    bool applyCurrency(const std::optional<CurrencyEntry>& entry, Side side);
    // The side's symbol from the entry, then a conversion.
    void showCurrencySymbol(const CurrencyEntry& entry, Side side);
    // The two sides exchanged, labels and flags at once; the screen then
    // queues updateCurrencySymbols. The amount keeps its text.
    void switchCurrencies();
    // Both symbols from the current entries, then a conversion.
    void updateCurrencySymbols();

    // The amount's number format: the locale's decimal style with grouping,
    // at most three fraction digits, none forced, rounding half to even.
    // Written to the console after "formatted value ---- ".
    static std::string formatCurrencyValue(double value, const std::string& localeId);
    // A rate as the banner shows it: "%.4f", whatever the locale.
    static std::string fixedFourDigits(double value);

private:
    std::string currentLocale() const;
    void setAmount(std::string text);
    void showLabels(Side side);

    LocaleSource m_currentLocale;
    AmountEntryRules m_rules{AmountEntryRules::PointRule::anyPoints};

    std::optional<Rates> m_currencyRates;
    CurrencyEntry m_baseCurrency;
    CurrencyEntry m_exchangeCurrency;
    Texts m_texts;
};
