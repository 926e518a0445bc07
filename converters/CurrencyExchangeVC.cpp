/*
 * Runs the currency converter screen by passing each user action to CurrencyExchangeModel, writing
 * the model's texts into the outlets through showTexts, and then carrying out any returned
 * Effects. RatesService decides when rates are needed. On load, cached rates are converted at
 * once, and a fetch may follow behind the progress overlay. The HTTP reply goes back through
 * RatesService, which either caches the rates for the static ratesReceived or reports an error.
 * Callbacks that run later (main-queue tasks, the picker callback, the HTTP reply) hold this
 * screen only through a QPointer, so they do nothing for the screen once it is gone. A choice or a
 * swap shows its labels and flags at once; the symbols and the conversion follow on a later
 * main-queue turn.
 */
#include "converters/CurrencyExchangeVC.h"

#include "app/DecodeResult.h"
#include "cards/ScreenOperations.h"
#include "converters/ConverterKeys.h"
#include "converters/CurrencyListVC.h"
#include "converters/RatesService.h"
#include "platform/core/Configuration.h"
#include "platform/core/Haptics.h"
#include "platform/core/HttpClient.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/overlays/ProgressHUD.h"
#include "platform/qt/views/Layer.h"
#include "ui/Keypad.h"
#include "ui_CurrencyExchangeVC.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <string_view>
#include <utility>

namespace {

// Passes the view's size along with its data, so the text does not need a terminating null. This
// is why the model's std::string fields can be handed over directly.
QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every keypad action, whether an entry key or a menu key, starts with this impact before the
// model sees the key.
void playLightImpact()
{
    platform::Services::current().haptics().impactOccurred(platform::Haptics::Impact::Light);
}

} // namespace

CurrencyExchangeVC::CurrencyExchangeVC(QWidget* parent) : platform::ViewController(parent) {}

CurrencyExchangeVC::~CurrencyExchangeVC() = default;

void CurrencyExchangeVC::loadView()
{
    // Builds the form and copies its widgets into the QPointer outlets that the rest of this file
    // uses. Nothing else in the screen can run before this.
    m_ui = std::make_unique<Ui::CurrencyExchangeVC>();
    m_ui->setupUi(this);
    viewBase = m_ui->viewBase;
    lblBaseCurrency = m_ui->lblBaseCurrency;
    imgBaseCouIcon = m_ui->imgBaseCouIcon;
    viewResult = m_ui->viewResult;
    lblResultCurrency = m_ui->lblResultCurrency;
    imgResultCouIcon = m_ui->imgResultCouIcon;
    txtBaseCurrency = m_ui->txtBaseCurrency;
    txtSymbolBaseCurrency = m_ui->txtSymbolBaseCurrency;
    txtSymbolExcCurrency = m_ui->txtSymbolExcCurrency;
    txtExchangeCurrency = m_ui->txtExchangeCurrency;
    lblBannerExchange = m_ui->lblBannerExchange;
    m_ui->keypad->bindOutlets(*this);

    auto& assets = platform::AssetCatalog::shared();
    m_ui->btnBack->setIcon(assets.imageNamed(QStringLiteral("backIcon")));
    m_ui->btnBaseCurrency->setIcon(assets.imageNamed(QStringLiteral("chevronIcon")));
    m_ui->btnResultCurrency->setIcon(assets.imageNamed(QStringLiteral("chevronIcon")));
    m_ui->btnSwitchCurrencies->setIcon(assets.imageNamed(QStringLiteral("swapIcon")));
    // The badge colour is optional. Without it, both pills keep the background set in the form.
    if (auto color = assets.colorNamed(QStringLiteral("badgeColor"))) {
        platform::Layer::setBackgroundColor(viewBase, *color);
        platform::Layer::setBackgroundColor(viewResult, *color);
    }
    // Both flag image views are set to aspect fit.
    for (UIImageViewX* flag : {imgBaseCouIcon.data(), imgResultCouIcon.data()})
        flag->setContentMode(UIImageViewX::ContentMode::ScaleAspectFit);

    // The actions the interface file connects.
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
    connect(m_ui->btnBaseCurrency, &QPushButton::clicked, this,
            [this] { btnTapActionBaseCurrency(m_ui->btnBaseCurrency); });
    connect(m_ui->btnResultCurrency, &QPushButton::clicked, this,
            [this] { btnTapActionResultCurrency(m_ui->btnResultCurrency); });
    connect(m_ui->btnSwitchCurrencies, &QPushButton::clicked, this,
            [this] { btnSwitchCurrencies(m_ui->btnSwitchCurrencies); });
    connect(m_ui->keypad, &Keypad::digitKeyPressed, this, [this](UIButtonX* key) { btnCalcNumberAction(key); });
    connect(m_ui->keypad, &Keypad::menuKeyPressed, this, [this](UIButtonX* key) { btnCalcMenuAction(key); });
    // A tap anywhere on a side's pill opens its picker, as its button does.
    viewBase->installEventFilter(this);
    viewResult->installEventFilter(this);
    m_ui->keypad->installKeyboardShortcuts(*this);
}

Keypad* CurrencyExchangeVC::keypad() const
{
    // Returns null before loadView has created the form.
    return m_ui ? m_ui->keypad : nullptr;
}

void CurrencyExchangeVC::viewDidLoad()
{
    // The order matters. The RatesService must exist before loadCachedRates uses it. showTexts
    // fills the outlets with the model's defaults (USD and EUR, with an empty amount), and cached
    // rates may then replace them with a conversion.
    platform::ViewController::viewDidLoad();
    auto& services = platform::Services::current();
    const auto& configuration = platform::Configuration::shared();
    m_rates = std::make_shared<RatesService>(services.userDefaults(), services.clock(), configuration.ratesHost(),
                                             configuration.ratesKey());
    // The form shows the two default currencies until the first conversion.
    showTexts();
    setupViews();
    loadCachedRates();
}

void CurrencyExchangeVC::viewWillAppear(bool /*animated*/)
{
    platform::ViewController::viewWillAppear(true);
    // The navigation bar is hidden each time the screen appears, not only once at load.
    if (auto* nav = navigationController())
        nav->navigationBar()->setHidden(true);
}

void CurrencyExchangeVC::viewDidAppear(bool /*animated*/)
{
    platform::ViewController::viewDidAppear(true);
    // The keys are rounded each time the screen has appeared.
    roundKeypadButtons();
}

void CurrencyExchangeVC::setupViews()
{
    setupAmountFields();
    // A radius of half the height gives each pill round ends. For example, a height of 48 gives a
    // radius of 24. The height is whatever the view has when viewDidLoad runs.
    platform::Layer::setCornerRadius(viewBase, viewBase->height() / 2.0);
    platform::Layer::setCornerRadius(viewResult, viewResult->height() / 2.0);
}

void CurrencyExchangeVC::setupAmountFields()
{
    // An empty input view: the keypad is the only way to type.
    for (UITextFieldX* field : {txtBaseCurrency.data(), txtExchangeCurrency.data()}) {
        // The empty widget is parented to the field, so it is deleted with the field.
        field->setInputView(new QWidget(field));
        // The gray "0" shows while a field is empty, as the amount and result fields are at start.
        field->setAttributedPlaceholder(QStringLiteral("0"), platform::SystemColor::lightGray());
    }
}

void CurrencyExchangeVC::roundKeypadButtons()
{
    m_ui->keypad->roundKeys();
}

void CurrencyExchangeVC::showTexts()
{
    const CurrencyExchangeModel::Texts& texts = m_model.texts();
    auto& assets = platform::AssetCatalog::shared();
    lblBaseCurrency->setText(qtext(texts.lblBaseCurrency));
    imgBaseCouIcon->setImage(assets.imageNamed(qtext(texts.imgBaseCouIcon)));
    txtSymbolBaseCurrency->setText(qtext(texts.txtSymbolBaseCurrency));
    lblResultCurrency->setText(qtext(texts.lblResultCurrency));
    imgResultCouIcon->setImage(assets.imageNamed(qtext(texts.imgResultCouIcon)));
    txtSymbolExcCurrency->setText(qtext(texts.txtSymbolExcCurrency));
    // The amount is rewritten only when it has changed, so a redundant setText cannot disturb the
    // caret that handleMenuKey reads for deletion.
    if (txtBaseCurrency->text() != qtext(texts.txtBaseCurrency))
        txtBaseCurrency->setText(qtext(texts.txtBaseCurrency));
    txtExchangeCurrency->setText(qtext(texts.txtExchangeCurrency));
    lblBannerExchange->setText(qtext(texts.lblBannerExchange));
    // Screen readers say which side a flag stands for.
    imgBaseCouIcon->setAccessibleName(lblBaseCurrency->text());
    imgResultCouIcon->setAccessibleName(lblResultCurrency->text());
}

// ---- the rates ----------------------------------------------------------------

void CurrencyExchangeVC::loadCachedRates()
{
    // A plan can carry both cached rates and a fetch. In that case the cached rates are shown at
    // once and then replaced when the reply arrives. Without cached rates, nothing is converted
    // here.
    RatesService::LoadPlan plan = m_rates->loadCachedRates();
    if (plan.cachedRates) {
        m_model.setCurrencyRates(std::move(plan.cachedRates));
        convertCurrency();
    }
    if (plan.fetch)
        fetchLatestRates();
}

void CurrencyExchangeVC::refreshRates()
{
    // If the rules call for a request, fetchLatestRates shows the overlay itself. Otherwise the
    // overlay alone is shown for overlayOnlyDuration.
    if (m_rates->refreshRates() == RatesService::RefreshAction::fetch) {
        fetchLatestRates();
        return;
    }
    showProgress();
    // A view holds one overlay here, where the phone stacks one per showing:
    // the task hides it only when nothing has shown it again since, so it
    // stays two seconds after the last press, and a request's stays until
    // its outcome.
    const std::uint64_t shown = m_progressShown;
    QPointer<CurrencyExchangeVC> self = this;
    // The counter value captured here decides the hide. For example, a press at 0 s sets the
    // counter to 1 and a second press at 1 s sets it to 2. The task queued at 0 s runs at 2 s and
    // sees 2, not 1, so it leaves the overlay up. The task from the second press hides it at 3 s.
    platform::Services::current().mainQueue().asyncAfter(RatesService::overlayOnlyDuration, [self, shown] {
        if (self && self->m_progressShown == shown)
            ScreenOperations::hideProgress(*self);
    });
}

void CurrencyExchangeVC::showProgress()
{
    // The counter rises even when no overlay could be added. Any earlier pending hide task from
    // refreshRates then finds a different value and does nothing.
    ++m_progressShown;
    if (auto* hud = platform::ProgressHUD::showHUDAddedTo(view(), true))
        hud->setLabelText(qtext(RatesService::progressLabel));
}

void CurrencyExchangeVC::fetchLatestRates()
{
    // The overlay is shown before the request is built, so the error path below can rely on
    // showErrorAlert to queue its hide.
    showProgress();
    const std::optional<RatesRequest> request = m_rates->latestRatesRequest();
    if (!request) {
        showErrorAlert(qtext(RatesService::generalErrorMessage));
        return;
    }
    platform::HttpRequest http;
    http.url = request->url;
    QPointer<CurrencyExchangeVC> self = this;
    // A copy of the shared pointer keeps the RatesService alive in the reply callback after the
    // screen and its m_rates are gone. Only self turns null.
    std::shared_ptr<RatesService> rates = m_rates;
    // The services' client outlives the screen, so a reply that arrives after
    // the user has left still reaches the cache.
    platform::HttpClient& client = platform::Services::current().httpClient();
    // The body goes to the rates rules as it came; they decode it.
    const auto keepBody = [](std::string_view body) { return DecodeResult<std::string>::success(std::string(body)); };
    // handleRatesResponse picks one of the two handlers. The rates path runs even without the
    // screen, while the failure alert needs the screen to still exist.
    client.get(http, keepBody, [self, rates](platform::HttpOutcome<std::string> outcome) {
        rates->handleRatesResponse(
            RatesService::Response::from(std::move(outcome)),
            [&](const LatestCurrency& reply) { ratesReceived(self, *rates, reply); },
            [&](const std::string& message) {
                if (self)
                    self->showErrorAlert(qtext(message));
            });
    });
}

void CurrencyExchangeVC::ratesReceived(const LatestCurrency& reply)
{
    // Forwards to the static version with this screen and its own service.
    ratesReceived(this, *m_rates, reply);
}

void CurrencyExchangeVC::ratesReceived(const QPointer<CurrencyExchangeVC>& screen, RatesService& rates,
                                       const LatestCurrency& reply)
{
    // Written to the console, cached and dated whether or not the screen is still there.
    CurrencyExchangeModel::Rates received = rates.ratesReceived(reply);
    // The hide is queued before the screen check, so it is queued in every case. It receives a
    // guarded pointer, which reads null if the screen has gone.
    QPointer<platform::ViewController> weak = screen.data();
    platform::Services::current().mainQueue().async([weak] { ScreenOperations::hideProgress(weak); });
    if (!screen)
        return;
    // New rates replace the old ones, and the conversion is redone at once with the current amount
    // and currencies.
    screen->m_model.setCurrencyRates(std::move(received));
    screen->convertCurrency();
}

void CurrencyExchangeVC::showErrorAlert(const QString& message)
{
    // The overlay's hide is queued for a later turn, while the alert is shown immediately.
    QPointer<platform::ViewController> self = this;
    platform::Services::current().mainQueue().async([self] { ScreenOperations::hideProgress(self); });
    ScreenOperations::showAlert(*this, qtext(RatesService::errorAlertTitle), message,
                                qtext(RatesService::errorAlertAction));
}

// ---- the keypad ---------------------------------------------------------------

void CurrencyExchangeVC::btnCalcNumberAction(QObject* sender)
{
    appendKeypadDigit(sender);
}

void CurrencyExchangeVC::btnCalcMenuAction(QObject* sender)
{
    handleMenuKey(sender);
}

void CurrencyExchangeVC::appendKeypadDigit(QObject* sender)
{
    playLightImpact();
    // Which key it is, by comparing the sender with the entry key outlets in order.
    m_model.appendKeypadDigit(KeypadKeys::keyText(m_ui->keypad->keyFor(sender)));
    showTexts();
}

void CurrencyExchangeVC::handleMenuKey(QObject* sender)
{
    playLightImpact();
    // Which key it is, by comparing the sender with the key outlets in order.
    const std::optional<KeypadKey> pressed = m_ui->keypad->keyFor(sender);
    const ConverterKeys::MenuKey key =
        ConverterKeys::menuKeyForOutlet(pressed ? KeypadKeys::outletName(*pressed) : std::string_view());
    // Backspace needs the field's caret, so it goes straight to deleteBackward rather than through
    // the model's handleMenuKey, and it returns no Effects.
    if (key == ConverterKeys::MenuKey::backspace) {
        // No keyboard comes up: the field's input view is empty.
        txtBaseCurrency->setFocus();
        const QString text = txtBaseCurrency->text();
        // The field's cursor position counts UTF-16 units, but the model wants a byte offset. For
        // example, with a U+202F group separator in "1 234" and the caret at 2, left(2) takes "1"
        // plus the separator, which is 1 + 3 = 4 bytes.
        const std::size_t caret =
            static_cast<std::size_t>(text.left(txtBaseCurrency->cursorPosition()).toUtf8().size());
        m_model.deleteBackward(caret);
        showTexts();
        return;
    }
    // The texts are written before any effect runs, which keeps the review request after the texts
    // are shown.
    const CurrencyExchangeModel::Effects effects = m_model.handleMenuKey(key);
    showTexts();
    if (effects.refreshRates)
        refreshRates();
    if (effects.showSettings)
        ScreenOperations::showSettings(*this);
    if (effects.requestReview)
        platform::Services::current().reviewPrompt().requestReview();
}

void CurrencyExchangeVC::convertCurrency()
{
    m_model.convertCurrency();
    showTexts();
}

// ---- choosing and swapping ------------------------------------------------------

void CurrencyExchangeVC::btnBackAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void CurrencyExchangeVC::btnTapActionBaseCurrency(QObject* /*sender*/)
{
    openBaseCurrencyList();
}

void CurrencyExchangeVC::btnTapActionResultCurrency(QObject* /*sender*/)
{
    openResultCurrencyList();
}

void CurrencyExchangeVC::btnSwitchCurrencies(QObject* /*sender*/)
{
    switchCurrencies();
}

void CurrencyExchangeVC::openBaseCurrencyList()
{
    // Hands over the member to call with the picker's choice. presentCurrencyList stores it in the
    // picker's callback.
    presentCurrencyList(&CurrencyExchangeVC::applyBaseCurrency);
}

void CurrencyExchangeVC::openResultCurrencyList()
{
    presentCurrencyList(&CurrencyExchangeVC::applyResultCurrency);
}

void CurrencyExchangeVC::presentCurrencyList(Apply apply)
{
    // A missing storyboard or a controller that is not a navigation controller quietly presents
    // nothing.
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return;
    auto* nav = qobject_cast<platform::NavigationController*>(
        board->instantiateViewControllerWithIdentifier(QStringLiteral("rootNavCurrency")));
    if (!nav)
        return;
    nav->setModalPresentationStyle(platform::ViewController::PresentationStyle::PageSheet);
    // If the top controller is not a CurrencyListVC, the sheet is still presented, but no choice
    // reaches this screen.
    if (auto* list = qobject_cast<CurrencyListVC*>(nav->topViewController())) {
        QPointer<CurrencyExchangeVC> self = this;
        // The picker may call back after this screen has gone. The QPointer check drops the choice
        // in that case.
        list->selectedCounrtyCallback = [self, apply](const std::optional<CurrencyEntry>& entry) {
            if (self)
                (self.data()->*apply)(entry);
        };
    }
    nav->setSheetDetents({platform::ViewController::SheetDetent::Medium, platform::ViewController::SheetDetent::Large});
    presentViewController(nav, true);
}

void CurrencyExchangeVC::applyBaseCurrency(const std::optional<CurrencyEntry>& entry)
{
    applyCurrency(entry, Side::base);
}

void CurrencyExchangeVC::applyResultCurrency(const std::optional<CurrencyEntry>& entry)
{
    applyCurrency(entry, Side::result);
}

void CurrencyExchangeVC::applyCurrency(const std::optional<CurrencyEntry>& entry, Side side)
{
    // The model refuses a missing entry, so *entry below is dereferenced only when an entry is
    // present.
    if (!m_model.applyCurrency(entry, side))
        return;
    showTexts();
    QPointer<CurrencyExchangeVC> self = this;
    // The entry is copied into the task, because the referenced optional need not outlive this
    // call. The symbol and the conversion come on a later main-queue turn, after the label and
    // flag are already shown.
    platform::Services::current().mainQueue().async([self, chosen = *entry, side] {
        if (self)
            self->showCurrencySymbol(chosen, side);
    });
}

void CurrencyExchangeVC::showCurrencySymbol(const CurrencyEntry& entry, Side side)
{
    m_model.showCurrencySymbol(entry, side);
    showTexts();
}

void CurrencyExchangeVC::switchCurrencies()
{
    // The labels and flags swap at once. The symbols and the conversion follow on the queued
    // updateCurrencySymbols.
    m_model.switchCurrencies();
    showTexts();
    QPointer<CurrencyExchangeVC> self = this;
    platform::Services::current().mainQueue().async([self] {
        if (self)
            self->updateCurrencySymbols();
    });
}

void CurrencyExchangeVC::updateCurrencySymbols()
{
    m_model.updateCurrencySymbols();
    showTexts();
}

bool CurrencyExchangeVC::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on either pill is handled. It is consumed so the pill does
    // nothing else with it, and every other event goes to the base class filter.
    if ((watched == viewBase || watched == viewResult) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == viewBase)
            btnTapActionBaseCurrency(viewBase);
        else
            btnTapActionResultCurrency(viewResult);
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}
