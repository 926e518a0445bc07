/*
 * Binds HomeScreenModel to the widgets of the main card screen. loadView builds the form, copies
 * the outlets and connects buttons, keypad signals and field edits to the actions, so it must run
 * before any other method touches a widget. Each key press goes to the model first; the controller
 * then mirrors the model's message line through showModelMessage and applies the answer to the
 * active field. A tab change resets both fields, moves the underline in an animation and restyles
 * the tabs and keypad when it finishes.
 */
#include "cards/HomeViewController.h"

#include "app/ServiceKeyFile.h"
#include "app/SharedColors.h"
#include "cards/ScreenOperations.h"
#include "platform/core/Haptics.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/views/Layer.h"
#include "platform/qt/views/LongPressGestureRecognizer.h"
#include "platform/qt/views/View.h"
#include "ui/Keypad.h"
#include "ui_HomeViewController.h"

namespace {

// Takes an explicit length, so a string_view with no terminating null converts correctly.
QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

void playImpact(platform::Haptics::Impact impact)
{
    platform::Services::current().haptics().impactOccurred(impact);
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
    // The key outlets, btnBackspace and btnPlusMinus among them, are used by viewDidLoad and
    // applyTabStyle and get no other assignment in this file.
    m_ui->keypad->bindOutlets(*this);
    // Hidden until showModelMessage finds a visible message.
    lblMessage->hide();

    // The actions the interface file connects.
    connect(btnRezOdevi, &QPushButton::clicked, this, [this] { btnRezOdeviAction(btnRezOdevi); });
    connect(btnCardValidate, &QPushButton::clicked, this, [this] { btnCardValidateAction(btnCardValidate); });
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackButtonAction(m_ui->btnBack); });
    connect(m_ui->keypad, &Keypad::digitKeyPressed, this, [this](UIButtonX* key) { btnCalcNumberAction(key); });
    connect(m_ui->keypad, &Keypad::menuKeyPressed, this, [this](UIButtonX* key) { btnCalcMenuAction(key); });
    // Both fields share one handler; it regroups the active field, which follows the selected tab,
    // not necessarily the field that changed.
    for (UITextFieldX* field : {static_cast<UITextFieldX*>(txtFieldLeft), cardTextField.data()})
        connect(field, &UITextFieldX::editingChanged, this, [this, field] { didChangeOnText(field); });
    // On a desktop the keyboard presses the keys; Enter searches or validates.
    m_ui->keypad->installKeyboardShortcuts(*this, KeypadKey::clear);
}

Keypad* HomeViewController::keypad() const
{
    return m_ui ? m_ui->keypad : nullptr;
}

void HomeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // Order matters: the fields get their empty input views and placeholders before
    // showFieldsForTab shows one of them, and selectRezOdeviTab, run after the key is read, sets
    // the instruction, clears the message and moves the underline.
    configureCardFields();
    showFieldsForTab(true);
    cardTextField->setShouldChangeCharacters([this](UITextFieldX& field, int start, int length, const QString& text) {
        return textFieldShouldChangeCharactersInRangeReplacementString(field, start, length, text);
    });
    loadLookupServiceKey();
    selectRezOdeviTab();
    // Held for one second on the backspace key, the press clears the active field; the recognizer
    // is parented to the screen, so it lives as long as the screen.
    auto* longPress = new platform::LongPressGestureRecognizer(
        [this](platform::LongPressGestureRecognizer& r) { handleLongPressWithGestureReconizer(r); }, this);
    longPress->setMinimumPressDuration(HomeScreenModel::longPressSeconds);
    longPress->setDelaysTouchesBegan(true);
    longPress->addToView(btnBackspace);
}

void HomeViewController::viewWillAppear(bool /*animated*/)
{
    // The navigation bar is hidden on every appearance, not just the first.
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
    m_ui->keypad->roundKeys();
}

void HomeViewController::configureCardFields()
{
    // An empty input view: the keypad is the only way to type.
    txtFieldLeft->setInputView(new QWidget(txtFieldLeft));
    cardTextField->setInputView(new QWidget(cardTextField));
    txtFieldLeft->setAttributedPlaceholder(qtext(HomeScreenModel::binPlaceholder), platform::SystemColor::lightGray());
    cardTextField->setAttributedPlaceholder(qtext(HomeScreenModel::cardPlaceholder),
                                            platform::SystemColor::lightGray());
}

void HomeViewController::showFieldsForTab(bool isBinTab)
{
    // The BIN tab shows its placeholder label and the BIN field and hides the card field; the
    // other tab does the reverse. Both fields are emptied whatever the tab, so switching tabs
    // drops typed digits.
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
    m_model.selectTab(tab);
    showFieldsForTab(bin);
    showModelMessage();
    lblEnterCardPlaceholder->setText(qtext(m_model.instruction()));
    // The completion checks a QPointer, so a screen destroyed during the 0.15 second animation is
    // not restyled; the tab buttons and keypad change only once the underline has moved.
    QPointer<HomeViewController> self = this;
    QWidget* button = bin ? static_cast<QWidget*>(btnRezOdevi) : btnCardValidate.data();
    platform::View::animate(
        HomeScreenModel::tabAnimationSeconds, 0, [this, button] { moveTabUnderline(button); },
        [self, tab](bool) {
            if (self)
                self->applyTabStyle(tab);
        });
}

void HomeViewController::moveTabUnderline(QWidget* button)
{
    if (!vwLine || !button)
        return;
    const QRectF b = platform::View::frame(button);
    const auto line =
        HomeScreenModel::underlineFrame({b.x(), b.y(), b.width(), b.height()}, platform::View::frame(vwLine).y());
    platform::View::setFrame(vwLine, QRectF(line.x, line.y, line.width, line.height));
}

void HomeViewController::applyTabStyle(PresentTab tab)
{
    const HomeScreenModel::TabStyle style = HomeScreenModel::tabStyle(tab);
    // If the named colour cannot be found, an invalid default QColor is used.
    const QColor highlight = SharedColors::textColorHome().value_or(QColor());
    const QColor gray = platform::SystemColor::gray();
    platform::Layer::setForegroundColor(btnRezOdevi, style.binButtonHighlighted ? highlight : gray);
    platform::Layer::setForegroundColor(btnCardValidate, style.binButtonHighlighted ? gray : highlight);
    // The clear key becomes the search or validate key, which pressMenuKey maps to lookupBin or
    // validateCard on the matching tab.
    m_ui->keypad->setMenuKey(KeypadKey::clear, qtext(style.searchKeyImage), qtext(style.searchKeyName));
    btnPlusMinus->setEnabled(style.historyKeyEnabled);
    // On the validate tab the history key is disabled and also lets mouse events pass through, so
    // it takes no clicks.
    btnPlusMinus->setAttribute(Qt::WA_TransparentForMouseEvents, !style.historyKeyEnabled);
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
    return m_model.selectedTab() == PresentTab::rezOdevi ? static_cast<UITextFieldX*>(txtFieldLeft)
                                                         : cardTextField.data();
}

void HomeViewController::btnCalcNumberAction(QObject* sender)
{
    UITextFieldX* field = activeField();
    const std::string current = utf8(field->text());
    // The model clears the message for every digit key, so the line is shown again right after,
    // even when the key is refused.
    const auto outcome = m_model.pressDigitKey(m_ui->keypad->keyFor(sender), std::string_view(current));
    showModelMessage();
    // setsMask writes the mask into txtCardPlaceholder whether or not the field changes; only a
    // newText outcome replaces the field text, and any other kind leaves it as it is.
    if (outcome.setsMask)
        txtCardPlaceholder->setText(qtext(CardEntryRules::maskText));
    if (outcome.kind == CardEntryRules::KeyOutcome::Kind::newText)
        field->setText(QString::fromStdString(outcome.text));
}

void HomeViewController::didChangeOnText(QObject* /*sender*/)
{
    UITextFieldX* field = activeField();
    // setText runs only when grouping changes the text, so an already grouped text is not
    // rewritten.
    const QString grouped = QString::fromStdString(CardEntryRules::groupCardDigits(utf8(field->text())));
    if (grouped != field->text())
        field->setText(grouped);
}

bool HomeViewController::textFieldShouldChangeCharactersInRangeReplacementString(UITextFieldX& textField, int /*start*/,
                                                                                 int length, const QString& replacement)
{
    // Fields other than the card field always accept the change. The start of the range is
    // ignored, and a negative length counts as zero.
    if (&textField != cardTextField.data())
        return true;
    return CardEntryRules::shouldChangeCardText(utf8(textField.text()), static_cast<std::size_t>(std::max(0, length)),
                                                utf8(replacement));
}

void HomeViewController::handleLongPressWithGestureReconizer(platform::LongPressGestureRecognizer& recognizer)
{
    // Acts only when the press ends, so one long press clears the field once, with a medium
    // haptic.
    if (recognizer.state() != platform::LongPressGestureRecognizer::State::Ended)
        return;
    activeField()->setText(QString());
    playImpact(platform::Haptics::Impact::Medium);
}

void HomeViewController::btnCalcMenuAction(QObject* sender)
{
    // Every menu key, an unknown one too, clears the message and plays a light haptic before its
    // action runs.
    const HomeScreenModel::MenuAction action = m_model.pressMenuKey(m_ui->keypad->keyFor(sender));
    showModelMessage();
    playImpact(platform::Haptics::Impact::Light);

    using Action = HomeScreenModel::MenuAction;
    switch (action) {
    case Action::deleteBackwardInCardField:
        cardTextField->deleteBackward();
        break;
    case Action::deleteBackwardInBinField:
        txtFieldLeft->setFocus();
        txtFieldLeft->deleteBackward();
        break;
    case Action::presentHistory:
        // The history screen comes from the Main storyboard by its scene identifier and is
        // presented over this screen; if either lookup fails, the key does nothing.
        if (auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"))) {
            if (auto* history = board->instantiateViewControllerWithIdentifier(qtext(HomeScreenModel::historyScene)))
                presentViewController(history, true);
        }
        break;
    case Action::showSettings:
        ScreenOperations::showSettings(*this);
        break;
    case Action::validateCard:
        validateCardNumber();
        break;
    case Action::lookupBin:
        lookupBin();
        break;
    case Action::none:
        break;
    }
}

void HomeViewController::showMessage(const QString& text, bool isError)
{
    // Goes through the model, which picks the colour: the error colour for an error, none (the
    // dark text colour) otherwise.
    m_model.showMessage(utf8(text), isError);
    showModelMessage();
}

void HomeViewController::showModelMessage()
{
    const HomeScreenModel::Message& message = m_model.message();
    // The text is set even while the line is hidden. The colour is applied only to a visible line:
    // the named colour when the model gives one, otherwise the system dark text colour. For
    // example, an error message names "redColor".
    lblMessage->setText(QString::fromStdString(message.text));
    lblMessage->setHidden(!message.visible);
    if (!message.visible)
        return;
    const QColor color = message.colorName ? namedColor(qtext(*message.colorName)).value_or(QColor())
                                           : platform::SystemColor::darkText();
    platform::Layer::setForegroundColor(lblMessage, color);
}

void HomeViewController::validateCardNumber()
{
    m_model.validateCard(utf8(cardTextField->text()));
    showModelMessage();
}

void HomeViewController::lookupBin()
{
    // When the BIN is too short, the model has already put the minimum message on the line, and it
    // is shown before returning.
    const auto bin = m_model.binForLookup(utf8(txtFieldLeft->text()));
    showModelMessage();
    if (!bin)
        return;
    // The request to the lookup service goes out from here once the client exists.
}

void HomeViewController::loadLookupServiceKey()
{
    // When the key file cannot be read, the key keeps its earlier value, which is empty on a new
    // screen.
    if (auto key = ServiceKeyFile::loadFromMainBundle())
        flurryKey = std::move(*key);
}
