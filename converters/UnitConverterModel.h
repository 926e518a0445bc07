#pragma once

#include "converters/AmountEntryRules.h"
#include "converters/ConverterKeys.h"
#include "converters/UnitCategory.h"
#include "converters/UnitItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The unit converter screen without its widgets: the chosen category and
// units, the amount's key rules, the conversion, and every text the screen
// shows. The screen forwards each action here, then writes texts() into its
// outlets and carries out the returned Effects (the haptic impact that starts
// every keypad action stays with the screen).
class UnitConverterModel {
public:
    // Which side's unit a picker choice is for.
    enum class Side { base, result };

    // The texts of the screen's outlets, named after them.
    struct Texts {
        std::string lblBaseUnit;   // base name + " (" + symbol + ")"
        std::string lblBaseSymbol; // base symbol
        std::string lblResultUnit;
        std::string lblResultSymbol;
        std::string txtBaseValue;   // the amount
        std::string txtResultValue; // the converted amount, or "0"
        std::string lblBannerConversion;
    };

    // What the screen must do beyond showing the texts.
    struct Effects {
        bool requestReview = false; // ask for an App Store review, after showing the texts
        bool showSettings = false;  // push the settings screen
        // Queue updateUnitLabels() as one main-queue task, holding the screen
        // weakly; the texts change only when it runs.
        bool queueUnitLabelRefresh = false;
        std::optional<std::string> consoleLine; // a diagnostic for the console
    };

    // The current locale's ICU id, asked at every conversion.
    using LocaleSource = std::function<std::string()>;

    // Without a source, ICU's default locale serves.
    explicit UnitConverterModel(LocaleSource currentLocale = {});

    UnitCategory currentCategory() const { return m_currentCategory; }
    const std::optional<UnitItem>& baseUnit() const { return m_baseUnit; }
    const std::optional<UnitItem>& targetUnit() const { return m_targetUnit; }
    const Texts& texts() const { return m_texts; }

    // The screen has loaded: the category's default units, then their texts.
    void viewDidLoad();

    // The first two units of the current category.
    void setDefaultUnits();
    // The four unit texts and a conversion; nothing while a unit is missing.
    void updateUnitLabels();
    // Reads the amount, rewrites it, and writes the result and the banner;
    // nothing while a unit is missing.
    void convertUnits();
    // The amount's grouped text for a value, in the current locale.
    std::string formatInputValue(double value) const;

    // An entry key by its text (".", "0", "00", "1" … "9"). Returns whether
    // the amount took the key; a refused key changes nothing.
    bool pressEntryKey(std::string_view keyText);
    // A menu key. `caret` is the amount field's insertion point as a byte
    // offset into its UTF-8 text, for the backspace; nothing means the end.
    Effects pressMenuKey(ConverterKeys::MenuKey key, std::optional<std::size_t> caret = std::nullopt);

    // A leading "-" added or taken away; nothing on an empty amount.
    void toggleSign();
    // The user-perceived character before the caret removed, then a conversion.
    void deleteBackward(std::optional<std::size_t> caret = std::nullopt);
    // The amount emptied and converted; the review request follows.
    Effects clear();
    // The two units exchanged; the amount stays and converts the other way.
    void switchUnits();
    // A row of the category wheel: that category's default units and an
    // empty amount. Rows outside the wheel change nothing.
    void selectCategory(int row);
    // A unit chosen in the picker for one side. No unit, no change.
    Effects applySelectedUnit(const std::optional<UnitItem>& unit, Side side);

    // The category wheel: one component of seven rows.
    static constexpr int numberOfComponents = 1;
    static int numberOfCategoryRows();
    // The raw name of the category at a row; empty outside the wheel.
    static std::string categoryTitle(int row);

private:
    std::string currentLocale() const;
    void setAmount(std::string text);

    LocaleSource m_currentLocale;
    AmountEntryRules m_rules{AmountEntryRules::PointRule::onePoint};

    UnitCategory m_currentCategory = UnitCategory::length;
    std::optional<UnitItem> m_baseUnit;
    std::optional<UnitItem> m_targetUnit;
    Texts m_texts;
};
