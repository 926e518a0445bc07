/*
 * Binds UnitConverterModel to the Qt widgets. Each action is forwarded to the model, then
 * showTexts copies the model's texts into the outlets and carryOut performs any returned Effects.
 * loadView fills the outlets from the generated UI, so it must run before viewDidLoad, whose
 * setupViews and showTexts dereference them. The screen serves as its category wheel's data source
 * and delegate, answering from the model's static category list. The unit picker's callback and
 * the queued label refresh hold the screen through QPointer, so a screen that has closed is
 * skipped.
 */
#include "converters/UnitConverterVC.h"

#include "app/SharedColors.h"
#include "cards/ScreenOperations.h"
#include "converters/ConverterKeys.h"
#include "converters/UnitListVC.h"
#include "platform/core/Console.h"
#include "platform/core/Haptics.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NumericLocale.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/views/Layer.h"
#include "platform/qt/views/View.h"
#include "ui_UnitConverterVC.h"

#include <QLayout>
#include <QPushButton>

#include <utility>

namespace {

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every keypad action starts with a light tap under the finger.
void playKeyImpact()
{
    platform::Services::current().haptics().impactOccurred(platform::Haptics::Impact::Light);
}

// The platform decides whether a prompt shows; the screen only asks.
void requestReview()
{
    platform::Services::current().reviewPrompt().requestReview();
}

} // namespace

UnitConverterVC::UnitConverterVC(QWidget* parent)
    : platform::ViewController(parent),
      m_model([] { return std::string(platform::NumericLocale::current().getName()); })
{
}

UnitConverterVC::~UnitConverterVC()
{
    // The wheel asks its data source and delegate while it goes; they go first.
    if (categoryPicker) {
        categoryPicker->setDelegate(nullptr);
        categoryPicker->setDataSource(nullptr);
    }
}

void UnitConverterVC::loadView()
{
    // The outlets are copied out as QPointers, which become null if their widgets are destroyed.
    m_ui = std::make_unique<Ui::UnitConverterVC>();
    m_ui->setupUi(this);
    categoryPicker = m_ui->categoryPicker;
    viewBase = m_ui->viewBase;
    lblBaseUnit = m_ui->lblBaseUnit;
    lblBaseSymbol = m_ui->lblBaseSymbol;
    viewResult = m_ui->viewResult;
    lblResultUnit = m_ui->lblResultUnit;
    lblResultSymbol = m_ui->lblResultSymbol;
    txtBaseValue = m_ui->txtBaseValue;
    txtResultValue = m_ui->txtResultValue;
    lblBannerConversion = m_ui->lblBannerConversion;
    m_ui->keypad->bindOutlets(*this);

    // The actions the interface file connects.
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
    // Passing this as the context object disconnects these lambdas when the screen is destroyed.
    connect(m_ui->btnBaseUnit, &QPushButton::clicked, this, [this] { btnTapActionBaseUnit(m_ui->btnBaseUnit); });
    connect(m_ui->btnResultUnit, &QPushButton::clicked, this, [this] { btnTapActionResultUnit(m_ui->btnResultUnit); });
    connect(m_ui->btnSwitchUnits, &QPushButton::clicked, this, [this] { btnSwitchUnits(m_ui->btnSwitchUnits); });
    // The keypad passes the pressed key's button, and keyFor matches it back to a key by identity.
    connect(m_ui->keypad, &Keypad::digitKeyPressed, this, [this](UIButtonX* key) { btnCalcNumberAction(key); });
    connect(m_ui->keypad, &Keypad::menuKeyPressed, this, [this](UIButtonX* key) { btnCalcMenuAction(key); });
    m_ui->keypad->installKeyboardShortcuts(*this);

    // Both sides use the same chevron image, drawn at 14 by 14.
    m_ui->imgBaseChevron->setPixmap(
        platform::AssetCatalog::shared().imageNamed(QStringLiteral("chevronIcon")).pixmap(QSize(14, 14)));
    m_ui->imgResultChevron->setPixmap(
        platform::AssetCatalog::shared().imageNamed(QStringLiteral("chevronIcon")).pixmap(QSize(14, 14)));
}

std::array<UIButtonX*, 16> UnitConverterVC::keypadKeys() const
{
    // This order must match KeypadKeys::table, because keyFor uses an index into this array to
    // look up the key.
    return {btnDotCalc,   btnZeroCalc,  btnExtraZeroCalc, btnOneCalc,   btnTwoCalc,   btnThreeCalc,
            btnFourCalc,  btnFiveCalc,  btnSixCalc,       btnSevenCalc, btnEightCalc, btnNineCalc,
            btnBackspace, btnPlusMinus, btnSwap,          btnClear};
}

void UnitConverterVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The units are set before updateUnitLabels, which does nothing while either unit is missing.
    setDefaultUnits();
    setupViews();
    updateUnitLabels();
}

void UnitConverterVC::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // The screen has its own back control.
    if (auto* nav = navigationController())
        nav->navigationBar()->setHidden(true);
}

void UnitConverterVC::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    roundKeypadButtons();
    // Typed digits reach the keypad while the focus is on this screen.
    if (!focusWidget() || !isAncestorOf(focusWidget()))
        txtBaseValue->setFocus();
}

// ---- actions ---------------------------------------------------------------

void UnitConverterVC::btnBackAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

std::optional<KeypadKey> UnitConverterVC::keyFor(const QObject* sender) const
{
    // The sender is compared with the key outlets in their order.
    const auto keys = keypadKeys();
    // A null sender, or one that isn't a key outlet, yields nothing.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (sender && keys[i] == sender)
            return KeypadKeys::table[i].key;
    return std::nullopt;
}

void UnitConverterVC::btnCalcNumberAction(QObject* sender)
{
    playKeyImpact();
    // A refused key changes no text, so the outlets are not rewritten.
    if (m_model.pressEntryKey(KeypadKeys::keyText(keyFor(sender))))
        showTexts();
}

void UnitConverterVC::btnCalcMenuAction(QObject* sender)
{
    playKeyImpact();
    const ConverterKeys::MenuKey key = ConverterKeys::menuKeyFor(keyFor(sender));
    std::optional<std::size_t> caret;
    if (key == ConverterKeys::MenuKey::backspace) {
        // The amount field deletes the character before its insertion point.
        txtBaseValue->setFocus();
        // cursorPosition counts UTF-16 units, so the text before it is encoded as UTF-8 to give
        // the model a byte offset. For "é5" with the cursor after "é", the position is 1 but the
        // offset is 2.
        caret = static_cast<std::size_t>(txtBaseValue->text().left(txtBaseValue->cursorPosition()).toUtf8().size());
    }
    const UnitConverterModel::Effects effects = m_model.pressMenuKey(key, caret);
    // The texts are shown before the effects, so a review request or the settings screen comes
    // after the updated amount.
    showTexts();
    carryOut(effects);
}

void UnitConverterVC::btnTapActionBaseUnit(QObject* /*sender*/)
{
    presentUnitList(Side::base);
}

void UnitConverterVC::btnTapActionResultUnit(QObject* /*sender*/)
{
    presentUnitList(Side::result);
}

void UnitConverterVC::btnSwitchUnits(QObject* /*sender*/)
{
    m_model.switchUnits();
    showTexts();
}

// ---- category wheel --------------------------------------------------------

int UnitConverterVC::numberOfComponentsInPickerView(platform::PickerView& /*pickerView*/)
{
    return UnitConverterModel::numberOfComponents;
}

int UnitConverterVC::numberOfRowsInComponent(platform::PickerView& /*pickerView*/, int /*component*/)
{
    return UnitConverterModel::numberOfCategoryRows();
}

QString UnitConverterVC::titleForRow(platform::PickerView& /*pickerView*/, int row, int /*component*/)
{
    // Rows outside the wheel get an empty title.
    return qText(UnitConverterModel::categoryTitle(row));
}

std::optional<platform::PickerViewDelegate::AttributedTitle>
UnitConverterVC::attributedTitleForRow(platform::PickerView& pickerView, int row, int component)
{
    // Uses the home text colour when one is set, and otherwise the system's dark text colour.
    const QColor color = SharedColors::textColorHome().value_or(platform::SystemColor::darkText());
    return AttributedTitle{titleForRow(pickerView, row, component), color};
}

void UnitConverterVC::didSelectRow(platform::PickerView& /*pickerView*/, int row, int /*component*/)
{
    selectCategory(row);
}

// ---- steps -----------------------------------------------------------------

void UnitConverterVC::setDefaultUnits()
{
    m_model.setDefaultUnits();
}

void UnitConverterVC::setupViews()
{
    setupAmountFields();
    // The sides are pills: their frames must be laid out before they are measured.
    if (layout())
        layout()->activate();
    for (QWidget* side : {viewBase.data(), viewResult.data()})
        platform::Layer::setCornerRadius(side, platform::View::frame(side).height() / 2);
    // Set last, once the views are set up; the destructor clears both again.
    categoryPicker->setDelegate(this);
    categoryPicker->setDataSource(this);
}

void UnitConverterVC::setupAmountFields()
{
    for (UITextFieldX* field : {txtBaseValue.data(), txtResultValue.data()}) {
        // An empty input view: the keypad is the only way to type.
        field->setInputView(new QWidget(field));
        field->setAttributedPlaceholder(QStringLiteral("0"), platform::SystemColor::lightGray());
        // Nor does the edit menu's paste or cut change an amount behind the keypad's rules.
        field->setShouldChangeCharacters([](UITextFieldX&, int, int, const QString&) { return false; });
    }
}

void UnitConverterVC::roundKeypadButtons()
{
    m_ui->keypad->roundKeys();
}

void UnitConverterVC::updateUnitLabels()
{
    m_model.updateUnitLabels();
    showTexts();
}

void UnitConverterVC::convertUnits()
{
    m_model.convertUnits();
    showTexts();
}

QString UnitConverterVC::formatInputValue(double value) const
{
    return qText(m_model.formatInputValue(value));
}

void UnitConverterVC::toggleSign()
{
    m_model.toggleSign();
    showTexts();
}

void UnitConverterVC::selectCategory(int row)
{
    m_model.selectCategory(row);
    showTexts();
}

void UnitConverterVC::presentUnitList(Side side)
{
    // If the storyboard or the identifier is missing, nothing is presented.
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    platform::ViewController* sheet =
        board ? board->instantiateViewControllerWithIdentifier(QStringLiteral("rootNavUnit")) : nullptr;
    if (!sheet)
        return;
    sheet->setModalPresentationStyle(platform::ViewController::PresentationStyle::PageSheet);
    auto* nav = qobject_cast<platform::NavigationController*>(sheet);
    // A sheet receives the category and the callback only if it is a navigation controller whose
    // top screen is a UnitListVC. Otherwise it is presented without them.
    if (auto* picker = nav ? qobject_cast<UnitListVC*>(nav->topViewController()) : nullptr) {
        picker->setCategory(m_model.currentCategory());
        // A screen that has gone by the time of the choice is not kept for it.
        QPointer<UnitConverterVC> self = this;
        // side is captured by value, so each presentation reports the choice for its own side.
        picker->setSelectedUnitCallback([self, side](const std::optional<UnitItem>& unit) {
            if (self)
                self->applySelectedUnit(unit, side);
        });
    }
    // The sheet can rest at medium or large height.
    sheet->setSheetDetents(
        {platform::ViewController::SheetDetent::Medium, platform::ViewController::SheetDetent::Large});
    presentViewController(sheet, true);
}

void UnitConverterVC::applySelectedUnit(const std::optional<UnitItem>& unit, Side side)
{
    carryOut(m_model.applySelectedUnit(unit, side));
}

// ---- binding ---------------------------------------------------------------

void UnitConverterVC::showTexts()
{
    // Every outlet is written on each call. The amount field is written only when its text
    // differs, so an unchanged amount keeps its insertion point.
    const UnitConverterModel::Texts& texts = m_model.texts();
    lblBaseUnit->setText(qText(texts.lblBaseUnit));
    lblBaseSymbol->setText(qText(texts.lblBaseSymbol));
    lblResultUnit->setText(qText(texts.lblResultUnit));
    lblResultSymbol->setText(qText(texts.lblResultSymbol));
    if (txtBaseValue->text() != qText(texts.txtBaseValue))
        txtBaseValue->setText(qText(texts.txtBaseValue));
    txtResultValue->setText(qText(texts.txtResultValue));
    lblBannerConversion->setText(qText(texts.lblBannerConversion));
    // The unit controls say which unit they change.
    m_ui->btnBaseUnit->setAccessibleName(QStringLiteral("Convert from %1").arg(lblBaseUnit->text()));
    m_ui->btnResultUnit->setAccessibleName(QStringLiteral("Convert to %1").arg(lblResultUnit->text()));
}

void UnitConverterVC::carryOut(const UnitConverterModel::Effects& effects)
{
    // Effects run in a fixed order: the console line, then the settings screen, the review
    // request, and the queued refresh.
    if (effects.consoleLine)
        platform::Console::log(*effects.consoleLine);
    if (effects.showSettings)
        ScreenOperations::showSettings(*this);
    if (effects.requestReview)
        requestReview();
    if (effects.queueUnitLabelRefresh) {
        // After the current work (the picker's dismissal has begun by then),
        // and only while the screen is still there.
        QPointer<UnitConverterVC> self = this;
        platform::MainQueue::main().async([self] {
            if (self)
                self->updateUnitLabels();
        });
    }
}
