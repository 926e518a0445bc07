/*
 * Keeps the converter screen's state and texts in step. Each action changes the amount text or the
 * units, then reaches convertUnits, which reads the amount through AmountEntryRules, writes back
 * the text it read, and recomputes the result and the banner. Unit changes go through
 * updateUnitLabels first, which refreshes the four unit texts before converting. The locale id is
 * fetched from the source on each conversion, so a locale change shows on the next action.
 * Whatever the model cannot do itself goes back to the screen as Effects.
 */
#include "converters/UnitConverterModel.h"

#include "converters/UnitConverter.h"
#include "platform/core/GraphemeClusters.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <unicode/locid.h>

namespace {

// For example, a unit named "metre" with symbol "m" gives "metre (m)".
std::string unitText(const UnitItem& unit)
{
    return unit.name + " (" + unit.symbol + ")";
}

} // namespace

UnitConverterModel::UnitConverterModel(LocaleSource currentLocale) : m_currentLocale(std::move(currentLocale)) {}

std::string UnitConverterModel::currentLocale() const
{
    // An empty std::function tests false, so a model built without a source falls back to ICU's
    // default locale.
    if (m_currentLocale)
        return m_currentLocale();
    return icu::Locale::getDefault().getName();
}

void UnitConverterModel::viewDidLoad()
{
    setDefaultUnits();
    updateUnitLabels();
}

void UnitConverterModel::setDefaultUnits()
{
    const std::vector<UnitItem> units = UnitConverter::shared().unitsForCategory(m_currentCategory);
    // An empty list leaves both units as they were; if they were never set, later steps skip their
    // work.
    if (units.empty())
        return;
    m_baseUnit = units[0];
    // A category with a single unit uses it on both sides.
    m_targetUnit = units.size() > 1 ? units[1] : units[0];
}

void UnitConverterModel::updateUnitLabels()
{
    // While either unit is unset, all texts stay as they are and no conversion runs.
    if (!m_baseUnit || !m_targetUnit)
        return;
    m_texts.lblBaseUnit = unitText(*m_baseUnit);
    m_texts.lblBaseSymbol = m_baseUnit->symbol;
    m_texts.lblResultUnit = unitText(*m_targetUnit);
    m_texts.lblResultSymbol = m_targetUnit->symbol;
    convertUnits();
}

void UnitConverterModel::convertUnits()
{
    if (!m_baseUnit || !m_targetUnit)
        return;
    // The id is fetched once, so the reading and both formatted results use the same locale.
    const std::string localeId = currentLocale();
    const icu::Locale locale(localeId.c_str());

    // A successful read gives both the value and the text to show, which replaces what was typed.
    // When nothing can be read, the amount is emptied and the result shows "0".
    if (const auto reading = AmountEntryRules::read(m_texts.txtBaseValue, localeId)) {
        m_texts.txtResultValue =
            UnitConverter::formatResult(UnitConverter::convert(reading->value, *m_baseUnit, *m_targetUnit), locale);
        m_texts.txtBaseValue = reading->text;
    } else {
        m_texts.txtBaseValue.clear();
        m_texts.txtResultValue = "0";
    }
    // Depends only on the two units, so it stays right whatever the amount.
    m_texts.lblBannerConversion =
        "1 " + m_baseUnit->symbol + " = " +
        UnitConverter::formatResult(UnitConverter::convert(1, *m_baseUnit, *m_targetUnit), locale) + " " +
        m_targetUnit->symbol;
}

std::string UnitConverterModel::formatInputValue(double value) const
{
    return AmountEntryRules::formatInputValue(value, currentLocale());
}

void UnitConverterModel::setAmount(std::string text)
{
    // Every amount change passes through here, so the result and the banner never lag behind the
    // amount.
    m_texts.txtBaseValue = std::move(text);
    convertUnits();
}

bool UnitConverterModel::pressEntryKey(std::string_view keyText)
{
    // No candidate means the rules refused the key, and the amount and texts stay untouched.
    std::optional<std::string> candidate = m_rules.textAfterKey(m_texts.txtBaseValue, keyText);
    if (!candidate)
        return false;
    setAmount(std::move(*candidate));
    return true;
}

UnitConverterModel::Effects UnitConverterModel::pressMenuKey(ConverterKeys::MenuKey key,
                                                             std::optional<std::size_t> caret)
{
    Effects effects;
    switch (key) {
    case ConverterKeys::MenuKey::backspace:
        deleteBackward(caret);
        break;
    case ConverterKeys::MenuKey::plusMinus:
        toggleSign();
        break;
    case ConverterKeys::MenuKey::swap:
        // The keypad's swap key opens the settings; the units swap elsewhere.
        effects.showSettings = true;
        break;
    case ConverterKeys::MenuKey::clear:
        // Replaces the empty Effects so that clear's review request reaches the screen.
        effects = clear();
        break;
    case ConverterKeys::MenuKey::unknown:
        effects.consoleLine = "Default Called";
        break;
    }
    return effects;
}

void UnitConverterModel::toggleSign()
{
    const std::string& amount = m_texts.txtBaseValue;
    if (amount.empty())
        return;
    // No length limit here: "-" on a full amount makes it sixteen characters.
    setAmount(amount.front() == '-' ? amount.substr(1) : "-" + amount);
}

void UnitConverterModel::deleteBackward(std::optional<std::size_t> caret)
{
    std::string amount = m_texts.txtBaseValue;
    // A caret past the end counts as the end: caret 10 on "123" gives 3.
    const std::size_t at = std::min(caret.value_or(amount.size()), amount.size());
    if (at > 0) {
        // Remove the whole character that ends at (or holds) the caret.
        const std::vector<std::size_t> bounds = GraphemeClusters::boundaries(amount);
        // end is the first boundary at or after the caret, and the boundary before it starts the
        // character. With bounds {0,1,4} and caret 3, end is 4 and start is 1, so bytes 1 to 3 go.
        // This relies on the boundaries running from 0 to the text's size, and at > 0 keeps end
        // past the first one.
        const auto end = std::lower_bound(bounds.begin(), bounds.end(), at);
        const std::size_t start = *std::prev(end);
        amount.erase(start, *end - start);
    }
    // Runs even when nothing was removed, so the texts are recomputed anyway.
    setAmount(std::move(amount));
}

UnitConverterModel::Effects UnitConverterModel::clear()
{
    setAmount({});
    Effects effects;
    effects.requestReview = true;
    return effects;
}

void UnitConverterModel::switchUnits()
{
    // Only the units move. The amount text is kept and converted from the new base unit.
    std::swap(m_baseUnit, m_targetUnit);
    updateUnitLabels();
}

void UnitConverterModel::selectCategory(int row)
{
    const auto& categories = allUnitCategories();
    if (row < 0 || row >= static_cast<int>(categories.size()))
        return;
    m_currentCategory = categories[static_cast<std::size_t>(row)];
    setDefaultUnits();
    // Emptied before updateUnitLabels, so the conversion doesn't reuse the previous category's
    // amount.
    m_texts.txtBaseValue.clear();
    updateUnitLabels();
}

UnitConverterModel::Effects UnitConverterModel::applySelectedUnit(const std::optional<UnitItem>& unit, Side side)
{
    Effects effects;
    if (!unit)
        return effects;
    // The picker only offers units of the current category, so none is checked.
    (side == Side::base ? m_baseUnit : m_targetUnit) = *unit;
    // The texts are not refreshed here; the screen queues updateUnitLabels when it carries out
    // this effect.
    effects.queueUnitLabelRefresh = true;
    return effects;
}

int UnitConverterModel::numberOfCategoryRows()
{
    return static_cast<int>(allUnitCategories().size());
}

std::string UnitConverterModel::categoryTitle(int row)
{
    const auto& categories = allUnitCategories();
    if (row < 0 || row >= static_cast<int>(categories.size()))
        return {};
    // The title is the category's raw name, copied into a std::string.
    return std::string(rawName(categories[static_cast<std::size_t>(row)]));
}
