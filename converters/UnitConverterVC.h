/*
 * Declares the unit converter screen. It is a view controller that also acts as its category
 * wheel's data source and delegate. It holds UnitConverterModel by value and the generated
 * interface behind a unique_ptr. Its public outlets, lifecycle overrides, actions and step methods
 * all route through the model; the two private helpers write texts and perform effects.
 */
#pragma once

#include "converters/UnitConverterModel.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/views/PickerView.h"
#include "platform/qt/views/PickerViewDataSource.h"
#include "platform/qt/views/PickerViewDelegate.h"
#include "ui/KeypadKeys.h"
#include "ui/UIButtonX.h"
#include "ui/UITextFieldX.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

namespace Ui {
// A forward declaration of the generated interface class. Its full type is needed only where the
// unique_ptr is created and destroyed.
class UnitConverterVC;
}

// The unit converter: a wheel of the seven categories, the source unit with
// the amount typed on the shared keypad, the target unit with the converted
// amount, and a banner with what one source unit makes. Everything it decides
// lives in UnitConverterModel; this class binds it to the widgets.
class UnitConverterVC : public platform::ViewController,
                        public platform::PickerViewDataSource,
                        public platform::PickerViewDelegate {
    Q_OBJECT
public:
    using Side = UnitConverterModel::Side;

    explicit UnitConverterVC(QWidget* parent = nullptr);
    // Defined out of line, where Ui::UnitConverterVC is complete, as unique_ptr's deleter
    // requires. It also detaches the wheel's delegate and data source.
    ~UnitConverterVC() override;

    // State.
    UnitCategory currentCategory() const { return m_model.currentCategory(); }
    // These references point into the model and change with each switch, category or picker
    // choice.
    const std::optional<UnitItem>& baseUnit() const { return m_model.baseUnit(); }
    const std::optional<UnitItem>& targetUnit() const { return m_model.targetUnit(); }

    // Outlets.
    QPointer<platform::PickerView> categoryPicker;
    QPointer<QWidget> viewBase;
    QPointer<QLabel> lblBaseUnit;
    QPointer<QLabel> lblBaseSymbol;
    QPointer<QWidget> viewResult;
    QPointer<QLabel> lblResultUnit;
    QPointer<QLabel> lblResultSymbol;
    QPointer<UITextFieldX> txtBaseValue;
    QPointer<UITextFieldX> txtResultValue;
    QPointer<QLabel> lblBannerConversion;
    // The sixteen key outlets, read in this order by keypadKeys.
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

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Actions.
    void btnBackAction(QObject* sender);
    // The sender identifies the pressed key; it is matched against the key outlets.
    void btnCalcNumberAction(QObject* sender);
    void btnCalcMenuAction(QObject* sender);
    void btnTapActionBaseUnit(QObject* sender);
    void btnTapActionResultUnit(QObject* sender);
    void btnSwitchUnits(QObject* sender);

    // The category wheel.
    int numberOfComponentsInPickerView(platform::PickerView& pickerView) override;
    int numberOfRowsInComponent(platform::PickerView& pickerView, int component) override;
    QString titleForRow(platform::PickerView& pickerView, int row, int component) override;
    std::optional<AttributedTitle> attributedTitleForRow(platform::PickerView& pickerView, int row,
                                                         int component) override;
    void didSelectRow(platform::PickerView& pickerView, int row, int component) override;

    // Steps of the screen.
    void setDefaultUnits();
    void setupViews();
    void setupAmountFields();
    void roundKeypadButtons();
    void updateUnitLabels();
    void convertUnits();
    QString formatInputValue(double value) const;
    void toggleSign();
    void selectCategory(int row);
    void presentUnitList(Side side);
    // Hands the choice to the model and performs its effects, which include the queued label
    // refresh.
    void applySelectedUnit(const std::optional<UnitItem>& unit, Side side);

    // The sixteen keys in outlet order.
    std::array<UIButtonX*, 16> keypadKeys() const;

private:
    // Writes the model's texts into the outlets.
    void showTexts();
    void carryOut(const UnitConverterModel::Effects& effects);
    std::optional<KeypadKey> keyFor(const QObject* sender) const;

    UnitConverterModel m_model;
    // Created in loadView and null until then.
    std::unique_ptr<Ui::UnitConverterVC> m_ui;
};
