#include "cards/HomeViewController.h"

#include "app/Encryption.h"
#include "app/SharedColors.h"
#include "cards/CardEntryRules.h"
#include "cards/CardValidation.h"
#include "cards/GraphemeClusters.h"
#include "cards/ScreenOperations.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/core/Haptics.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/views/Layer.h"
#include "platform/qt/views/LongPressGestureRecognizer.h"
#include "platform/qt/views/View.h"
#include "ui_HomeViewController.h"

#include <QShortcut>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace {

const QString kBinInstruction = QStringLiteral("*Enter first 6 to 8 digits of credit card and tap on search");
const QString kValidateInstruction = QStringLiteral("*Enter your full card number and tap to validate your card.");
const QString kBinPlaceholder = QStringLiteral("____ ____");
const QString kCardPlaceholder = QStringLiteral("XXXX XXXX XXXX XXXX");
const QString kMinimumMessage = QStringLiteral("Please enter first 6 to 8 digits of your credit card");
constexpr double kTabAnimationSeconds = 0.15;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The key file's JSON for the console, without the service key's value.
std::string maskedDiagnostic(nlohmann::json object)
{
    if (auto it = object.find("ooqcMksp"); it != object.end())
        *it = "<redacted>";
    return object.dump();
}

} // namespace

HomeViewController::HomeViewController(QWidget* parent) : platform::ViewController(parent) {}

HomeViewController::~HomeViewController() = default;

void HomeViewController::loadView()
{
    m_ui = std::make_unique<Ui::HomeViewController>();
    m_ui->setupUi(this);
    vwLine = m_ui->vwLine;
    btnRezOdevi = m_ui->btnRezOdevi;
    btnCardValidate = m_ui->btnCardValidate;
    txtFieldLeft = m_ui->txtFieldLeft;
    txtCardPlaceholder = m_ui->txtCardPlaceholder;
    lblEnterCardPlaceholder = m_ui->lblEnterCardPlaceholder;
    lblMessage = m_ui->lblMessage;
    lblPlaceholder = m_ui->lblPlaceholder;
    cardTextField = m_ui->cardTextField;
    lblValidatePlaceholder = m_ui->lblValidatePlaceholder;
    btnDotCalc = m_ui->btnDotCalc;
    btnZeroCalc = m_ui->btnZeroCalc;
    btnExtraZeroCalc = m_ui->btnExtraZeroCalc;
    btnOneCalc = m_ui->btnOneCalc;
    btnTwoCalc = m_ui->btnTwoCalc;
    btnThreeCalc = m_ui->btnThreeCalc;
    btnFourCalc = m_ui->btnFourCalc;
    btnFiveCalc = m_ui->btnFiveCalc;
    btnSixCalc = m_ui->btnSixCalc;
    btnSevenCalc = m_ui->btnSevenCalc;
    btnEightCalc = m_ui->btnEightCalc;
    btnNineCalc = m_ui->btnNineCalc;
    btnBackspace = m_ui->btnBackspace;
    btnPlusMinus = m_ui->btnPlusMinus;
    btnSwap = m_ui->btnSwap;
    btnClear = m_ui->btnClear;
    lblMessage->hide();

    // The actions the interface file connects.
    connect(btnRezOdevi, &QPushButton::clicked, this, [this] { btnRezOdeviAction(btnRezOdevi); });
    connect(btnCardValidate, &QPushButton::clicked, this, [this] { btnCardValidateAction(btnCardValidate); });
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackButtonAction(m_ui->btnBack); });
    const auto keys = keypadKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        UIButtonX* key = keys[i];
        if (i < CardEntryRules::digitKeys.size())
            connect(key, &QPushButton::clicked, this, [this, key] { btnCalcNumberAction(key); });
        else
            connect(key, &QPushButton::clicked, this, [this, key] { btnCalcMenuAction(key); });
    }
    for (UITextFieldX* field : {static_cast<UITextFieldX*>(txtFieldLeft), cardTextField.data()})
        connect(field, &UITextFieldX::editingChanged, this, [this, field] { didChangeOnText(field); });
    installKeyboardShortcuts();
}

std::array<UIButtonX*, 16> HomeViewController::keypadKeys() const
{
    return {btnDotCalc,   btnZeroCalc,  btnExtraZeroCalc, btnOneCalc,   btnTwoCalc,   btnThreeCalc,
            btnFourCalc,  btnFiveCalc,  btnSixCalc,       btnSevenCalc, btnEightCalc, btnNineCalc,
            btnBackspace, btnPlusMinus, btnSwap,          btnClear};
}

void HomeViewController::installKeyboardShortcuts()
{
    // On a desktop the keyboard presses the keypad's keys: digits, the dot,
    // Backspace, and Enter for the search or validate key.
    const std::array<std::pair<QKeySequence, UIButtonX*>, 15> bindings{{
        {QKeySequence(Qt::Key_Period), btnDotCalc},
        {QKeySequence(Qt::Key_0), btnZeroCalc},
        {QKeySequence(Qt::Key_1), btnOneCalc},
        {QKeySequence(Qt::Key_2), btnTwoCalc},
        {QKeySequence(Qt::Key_3), btnThreeCalc},
        {QKeySequence(Qt::Key_4), btnFourCalc},
        {QKeySequence(Qt::Key_5), btnFiveCalc},
        {QKeySequence(Qt::Key_6), btnSixCalc},
        {QKeySequence(Qt::Key_7), btnSevenCalc},
        {QKeySequence(Qt::Key_8), btnEightCalc},
        {QKeySequence(Qt::Key_9), btnNineCalc},
        {QKeySequence(Qt::Key_Backspace), btnBackspace},
        {QKeySequence(Qt::Key_Return), btnClear},
        {QKeySequence(Qt::Key_Enter), btnClear},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), btnClear},
    }};
    for (const auto& [sequence, key] : bindings) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, key, [key] {
            if (key->isEnabled())
                key->click();
        });
    }
}

void HomeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    configureCardFields();
    showFieldsForTab(true);
    cardTextField->setShouldChangeCharacters([this](UITextFieldX& field, int start, int length, const QString& text) {
        return textFieldShouldChangeCharactersInRangeReplacementString(field, start, length, text);
    });
    loadLookupServiceKey();
    selectRezOdeviTab();
    auto* longPress = new platform::LongPressGestureRecognizer(
        [this](platform::LongPressGestureRecognizer& r) { handleLongPressWithGestureReconizer(r); }, this);
    longPress->setMinimumPressDuration(1.0);
    longPress->setDelaysTouchesBegan(true);
    longPress->addToView(btnBackspace);
}

void HomeViewController::viewWillAppear(bool /*animated*/)
{
    platform::ViewController::viewWillAppear(true);
    if (auto* nav = navigationController())
        nav->navigationBar()->setHidden(true);
}

void HomeViewController::viewDidAppear(bool /*animated*/)
{
    platform::ViewController::viewDidAppear(true);
    roundKeypadButtons();
}

void HomeViewController::roundKeypadButtons()
{
    if (!btnOneCalc)
        return;
    const double radius = platform::View::frame(btnOneCalc).height() / 2;
    for (UIButtonX* key : keypadKeys())
        if (key)
            platform::Layer::setCornerRadius(key, radius);
}

void HomeViewController::configureCardFields()
{
    // An empty input view: the keypad is the only way to type.
    txtFieldLeft->setInputView(new QWidget(txtFieldLeft));
    cardTextField->setInputView(new QWidget(cardTextField));
    txtFieldLeft->setAttributedPlaceholder(kBinPlaceholder, platform::SystemColor::lightGray());
    cardTextField->setAttributedPlaceholder(kCardPlaceholder, platform::SystemColor::lightGray());
}

void HomeViewController::showFieldsForTab(bool isBinTab)
{
    lblPlaceholder->setHidden(!isBinTab);
    txtFieldLeft->setHidden(!isBinTab);
    cardTextField->setHidden(isBinTab);
    (isBinTab ? static_cast<QWidget*>(txtFieldLeft) : cardTextField.data())->setFocus();
    txtFieldLeft->setText(QString());
    cardTextField->setText(QString());
}

void HomeViewController::selectRezOdeviTab()
{
    selectTab(PresentTab::rezOdevi);
}

void HomeViewController::selectValidateTab()
{
    selectTab(PresentTab::validate);
}

void HomeViewController::selectTab(PresentTab tab)
{
    const bool bin = tab == PresentTab::rezOdevi;
    selectedTab = tab;
    showFieldsForTab(bin);
    lblMessage->setText(QString());
    lblMessage->setHidden(true);
    lblEnterCardPlaceholder->setText(bin ? kBinInstruction : kValidateInstruction);
    QPointer<HomeViewController> self = this;
    QWidget* button = bin ? static_cast<QWidget*>(btnRezOdevi) : btnCardValidate.data();
    platform::View::animate(
        kTabAnimationSeconds, 0, [this, button] { moveTabUnderline(button); },
        [self, tab](bool) {
            if (self)
                self->applyTabStyle(tab);
        });
}

void HomeViewController::moveTabUnderline(QWidget* button)
{
    if (!vwLine || !button)
        return;
    const QRectF buttonFrame = platform::View::frame(button);
    const QRectF line = platform::View::frame(vwLine);
    platform::View::setFrame(vwLine, QRectF(buttonFrame.x() + 50, line.y(), buttonFrame.width(), 1.5));
}

void HomeViewController::applyTabStyle(PresentTab tab)
{
    const QColor home = SharedColors::textColorHome().value_or(QColor());
    const bool bin = tab == PresentTab::rezOdevi;
    platform::Layer::setForegroundColor(btnRezOdevi, bin ? home : platform::SystemColor::gray());
    platform::Layer::setForegroundColor(btnCardValidate, bin ? platform::SystemColor::gray() : home);
    btnClear->setIcon(
        platform::AssetCatalog::shared().imageNamed(bin ? QStringLiteral("searchIcon") : QStringLiteral("tickIcon")));
    btnClear->setAccessibleName(bin ? QStringLiteral("Search") : QStringLiteral("Validate"));
    btnClear->setToolTip(btnClear->accessibleName());
    btnPlusMinus->setEnabled(bin);
    btnPlusMinus->setAttribute(Qt::WA_TransparentForMouseEvents, !bin);
}

void HomeViewController::btnRezOdeviAction(QObject* /*sender*/)
{
    selectRezOdeviTab();
}

void HomeViewController::btnCardValidateAction(QObject* /*sender*/)
{
    selectValidateTab();
}

void HomeViewController::btnBackButtonAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

UITextFieldX* HomeViewController::activeField() const
{
    return selectedTab == PresentTab::rezOdevi ? static_cast<UITextFieldX*>(txtFieldLeft) : cardTextField.data();
}

void HomeViewController::btnCalcNumberAction(QObject* sender)
{
    lblMessage->setText(QString());
    lblMessage->setHidden(true);

    std::string_view keyText = CardEntryRules::unknownKeyText;
    const auto keys = keypadKeys();
    for (std::size_t i = 0; i < CardEntryRules::digitKeys.size(); ++i) {
        if (sender == keys[i]) {
            keyText = CardEntryRules::digitKeys[i].text;
            break;
        }
    }
    UITextFieldX* field = activeField();
    const std::string current = utf8(field->text());
    const auto outcome = CardEntryRules::applyCardKey(selectedTab, std::string_view(current), keyText);
    if (outcome.setsMask)
        txtCardPlaceholder->setText(QString::fromUtf8(CardEntryRules::maskText.data(),
                                                      static_cast<qsizetype>(CardEntryRules::maskText.size())));
    if (outcome.kind == CardEntryRules::KeyOutcome::Kind::newText)
        field->setText(QString::fromStdString(outcome.text));
}

void HomeViewController::didChangeOnText(QObject* /*sender*/)
{
    UITextFieldX* field = activeField();
    const QString grouped = QString::fromStdString(CardEntryRules::groupCardDigits(utf8(field->text())));
    if (grouped != field->text())
        field->setText(grouped);
}

bool HomeViewController::textFieldShouldChangeCharactersInRangeReplacementString(UITextFieldX& textField, int /*start*/,
                                                                                 int length, const QString& replacement)
{
    if (&textField != cardTextField.data())
        return true;
    return CardEntryRules::shouldChangeCardText(utf8(textField.text()), static_cast<std::size_t>(std::max(0, length)),
                                                utf8(replacement));
}

void HomeViewController::handleLongPressWithGestureReconizer(platform::LongPressGestureRecognizer& recognizer)
{
    if (recognizer.state() != platform::LongPressGestureRecognizer::State::Ended)
        return;
    activeField()->setText(QString());
    platform::Services::current().haptics().impactOccurred(platform::Haptics::Impact::Medium);
}

void HomeViewController::btnCalcMenuAction(QObject* sender)
{
    lblMessage->setText(QString());
    lblMessage->setHidden(true);
    platform::Services::current().haptics().impactOccurred(platform::Haptics::Impact::Light);

    if (sender == btnBackspace) {
        if (selectedTab == PresentTab::validate) {
            cardTextField->deleteBackward();
        } else {
            txtFieldLeft->setFocus();
            txtFieldLeft->deleteBackward();
        }
    } else if (sender == btnPlusMinus) {
        platform::Console::log("History call");
        if (auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"))) {
            if (auto* history = board->instantiateViewControllerWithIdentifier(QStringLiteral("navHistoryCont")))
                presentViewController(history, true);
        }
    } else if (sender == btnSwap) {
        ScreenOperations::showSettings(*this);
    } else if (sender == btnClear) {
        if (selectedTab == PresentTab::validate)
            validateCardNumber();
        else
            lookupBin();
    } else {
        platform::Console::log("Default Called");
    }
}

void HomeViewController::showMessage(const QString& text, bool isError)
{
    lblMessage->setText(text);
    lblMessage->setHidden(false);
    const QColor color =
        isError ? namedColor(QStringLiteral("redColor")).value_or(QColor()) : platform::SystemColor::darkText();
    platform::Layer::setForegroundColor(lblMessage, color);
}

void HomeViewController::validateCardNumber()
{
    const std::string typed = utf8(cardTextField->text());
    const auto verdict = CardValidation::validateCardNumber(std::string_view(typed));
    showMessage(QString::fromStdString(verdict.message), verdict.isError);
    if (!verdict.isError)
        platform::Layer::setForegroundColor(
            lblMessage,
            namedColor(QString::fromUtf8(verdict.colorName.data(), static_cast<qsizetype>(verdict.colorName.size())))
                .value_or(QColor()));
}

void HomeViewController::lookupBin()
{
    const std::string bin = CardEntryRules::removeSpaces(utf8(txtFieldLeft->text()));
    if (GraphemeClusters::count(bin) < 6) {
        showMessage(kMinimumMessage, true);
        return;
    }
    // The request to the lookup service goes out from here once the client exists.
}

void HomeViewController::loadLookupServiceKey()
{
    const auto path = platform::Bundle::main().pathForResource("RedevirUrez_iOS", "dat");
    if (!path) {
        platform::Console::log("Unable to load data: the key file RedevirUrez_iOS.dat is not among the resources");
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        platform::Console::log("Unable to load data: cannot open " + path->string());
        return;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto plain = Encryption::decryptKeyFile(bytes).value_or(std::vector<std::uint8_t>());
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(plain.begin(), plain.end());
    } catch (const nlohmann::json::parse_error& error) {
        platform::Console::log(std::string("Failed to load: ") + error.what());
        return;
    }
    if (!parsed.is_object())
        return;
    platform::Console::log(maskedDiagnostic(parsed));
    if (auto it = parsed.find("ooqcMksp"); it != parsed.end() && it->is_string())
        flurryKey = it->get<std::string>();
}
