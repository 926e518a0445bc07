/*
 * Tests CurrencyExchangeVC through its real Qt widgets inside a navigation stack, with a local
 * HTTP server answering the rates path. SetUp points the app at that server with environment
 * variables, installs a QtHttpClient in the services and shows a phone window rooted in a
 * navigation controller. open() then pushes the screen from the Main storyboard; loading it reads
 * the rates cache and may start a fetch. Tests seed that cache through RatesCache with an age
 * measured on the services clock, tap widgets, and inspect labels, the progress overlay, alerts
 * and the server's recorded requests. Refresh timing uses a manual main queue, and TearDown fails
 * if the rates key ever reached the console.
 */
#include "converters/CurrencyExchangeVC.h"
#include "converters/CurrencyCell.h"
#include "converters/CurrencyListVC.h"
#include "converters/CurrencyTable.h"
#include "converters/LatestCurrency.h"
#include "converters/RatesCache.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Console.h"
#include "platform/core/Services.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/network/QtHttpClient.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/overlays/ProgressHUD.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/UiTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The currency converter in its navigation stack, against a real HTTP server
// on 127.0.0.1 standing in for the rates service, with the test's clock and a
// user defaults file in the test's own data folder.
namespace {

using namespace std::chrono_literals;
using Rates = std::map<std::string, double>;

// The rates key placed in the environment; it travels in the request path, and TearDown rejects
// any console line containing it.
constexpr const char* kKey = "0123456789abcdef01234567";
// The only path the server serves; the request must match it exactly, with the key as a path
// segment and USD as the base.
const std::string kPath = std::string("/v6/") + kKey + "/latest/USD";
const QString kProgress = QStringLiteral("Updating Latest Prices...");
const QString kGeneral =
    QStringLiteral("There is some error. Please try later.\nIf the problem persists, do drop us an email.");
// Shown only for a 403 reply; every other failure in these tests shows kGeneral.
const QString kForbidden =
    QStringLiteral("There is some error. Please try later.\nIf the problem persists, look for an update in App "
                   "Store and drop us an email with your details.");

std::string replyBody(double eur, const std::string& extra = {})
{
    return R"({"result":"success","documentation":"https://www.exchangerate-api.com/docs",)"
           R"("terms_of_use":"https://www.exchangerate-api.com/terms","time_last_update_unix":1700006401,)"
           R"("time_last_update_utc":"Wed, 15 Nov 2023 00:00:01 +0000","time_next_update_unix":1700092801,)"
           R"("time_next_update_utc":"Thu, 16 Nov 2023 00:00:01 +0000","base_code":"USD",)" +
           extra + R"("conversion_rates":{"USD":1,"EUR":)" + std::to_string(eur) +
           R"(,"GBP":0.8,"JPY":150.5,"INR":83.25}})";
}

// Sets environment variables for as long as it lives.
class ScopedEnvironment {
public:
    // emplace never overwrites, so only the first set of a name records its old value; setting a
    // name twice still restores what it held before the test.
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    // Each recorded name is put back to its old value, or removed if it had none.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

class CurrencyExchangeVCTest : public testsupport::UiTest {
protected:
    static void SetUpTestSuite() { registerApplicationClasses(); }

    // The environment is set before any screen exists, so the screen finds the server's URL, the
    // key and the locale when it loads. The plain root controller sits under the converter, which
    // is why the settings test counts three controllers and Back leaves one.
    void SetUp() override
    {
        UiTest::SetUp();
        // server is a member constructed before SetUp runs, so its URL is already known here.
        environment.set("TARVOLEN_RATESHOST", server.url());
        environment.set("TARVOLEN_RATESKEY", kKey);
        // Fixes the locale so expected texts use "," grouping and "." for the point.
        environment.set("LC_ALL", "en_US.UTF-8");
        client = std::make_unique<platform::QtHttpClient>(services().services().mainQueue());
        services().services().setHttpClient(*client);
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        nav->setNavigationBarHidden(true);
        nav->setRootViewController(new platform::ViewController);
        window->setRootViewController(nav);
        window->show();
        processEvents();
    }

    void TearDown() override
    {
        // Runs before the base TearDown, while the captured lines are still available.
        for (const std::string& line : console.lines())
            EXPECT_EQ(line.find(kKey), std::string::npos) << "the rates key reached the console: " << line;
        UiTest::TearDown();
    }

    // RatesCache keeps both the reply and its date in these user defaults.
    static platform::UserDefaults& defaults() { return platform::Services::current().userDefaults(); }

    // A cached reply with these rates, fetched `ageHours` ago.
    void cacheRates(const Rates& rates, double ageHours)
    {
        // Only result, base code and rates are filled in, which is enough for the screen to
        // convert from the cache.
        LatestCurrency reply;
        reply.result = "success";
        reply.baseCode = "USD";
        reply.conversionRates = rates;
        RatesCache cache(defaults());
        cache.saveRatesCache(reply);
        // The date is now minus ageHours × 3600 seconds: 23.99 hours is 86,364 seconds back, and a
        // negative age dates the cache after the clock's now.
        cache.setLastRatesDate(services().clock().now() - ageHours * 3600);
    }

    // Empty when nothing is cached; otherwise only the rates map of the stored reply.
    static std::optional<Rates> cachedRates()
    {
        const auto reply = RatesCache(defaults()).loadRatesCache();
        return reply ? std::optional<Rates>(reply->conversionRates) : std::nullopt;
    }

    // Pushes the converter as the start menu does; its view loads on the way.
    void open()
    {
        auto board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        screen =
            qobject_cast<CurrencyExchangeVC*>(board->instantiateViewControllerWithIdentifier("currencyExchangeVC"));
        // qobject_cast gives null if the identifier makes some other class, which this assert
        // catches.
        ASSERT_NE(screen, nullptr);
        // Pushing without animation loads the view at once, so the cache has been read, and any
        // fetch started, when open() returns.
        nav->pushViewController(screen, false);
    }

    // Null while no overlay is attached to the screen.
    platform::ProgressHUD* progress() const { return platform::ProgressHUD::HUDForView(screen); }
    bool progressGone() const
    {
        // False if waitFor gives up before the overlay is removed.
        return waitFor([&] { return !progress(); });
    }
    platform::AlertController* alert() const { return platform::AlertController::current(window.get()); }

    // A real mouse click, so the button's whole signal path runs, haptics included.
    void tap(QWidget* control) const { QTest::mouseClick(control, Qt::LeftButton); }
    QString result() const { return screen->txtExchangeCurrency->text(); }
    QString banner() const { return screen->lblBannerExchange->text(); }

    // Members are destroyed in reverse order: window, client, console capture, server, then the
    // environment, whose restore comes last.
    ScopedEnvironment environment;
    testsupport::LocalHttpServer server;
    platform::ConsoleCapture console;
    std::unique_ptr<platform::QtHttpClient> client;
    std::unique_ptr<platform::PhoneWindow> window;
    // Raw pointers the fixture never deletes; the window and stack hold them.
    platform::NavigationController* nav = nullptr;
    CurrencyExchangeVC* screen = nullptr;
};

// ---- the screen ----------------------------------------------------------------

TEST_F(CurrencyExchangeVCTest, EveryOutletCarriesItsNameAndEveryControlALabel)
{
    // A one-hour-old cache, so opening starts no fetch.
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    open();
    for (
        const char* outlet :
        {"viewBase",          "lblBaseCurrency", "imgBaseCouIcon",        "viewResult",           "lblResultCurrency",
         "imgResultCouIcon",  "txtBaseCurrency", "txtSymbolBaseCurrency", "txtSymbolExcCurrency", "txtExchangeCurrency",
         "lblBannerExchange", "btnDotCalc",      "btnZeroCalc",           "btnExtraZeroCalc",     "btnOneCalc",
         "btnTwoCalc",        "btnThreeCalc",    "btnFourCalc",           "btnFiveCalc",          "btnSixCalc",
         "btnSevenCalc",      "btnEightCalc",    "btnNineCalc",           "btnBackspace",         "btnPlusMinus",
         "btnSwap",           "btnClear"}) {
        auto* widget = screen->findChild<QWidget*>(outlet);
        ASSERT_NE(widget, nullptr) << outlet;
        // Every listed outlet is found by its object name and carries that same name as its
        // accessible description.
        EXPECT_EQ(widget->accessibleDescription(), outlet);
    }
    const std::map<QString, QString> names{{"btnBack", "Back"},
                                           {"btnSwitchCurrencies", "Swap currencies"},
                                           {"btnBaseCurrency", "Choose the currency to convert from"},
                                           {"btnResultCurrency", "Choose the currency to convert to"},
                                           {"btnBackspace", "Delete"},
                                           {"btnPlusMinus", "Refresh rates"},
                                           {"btnSwap", "Settings"},
                                           {"btnClear", "Clear"}};
    for (const auto& [outlet, name] : names) {
        auto* button = screen->findChild<QAbstractButton*>(outlet);
        ASSERT_NE(button, nullptr) << outlet.toStdString();
        EXPECT_EQ(button->accessibleName(), name);
        EXPECT_FALSE(button->icon().isNull()) << outlet.toStdString();
    }
    // The amount field opens no system keyboard; the on-screen keypad is its only input.
    EXPECT_TRUE(screen->txtBaseCurrency->hasEmptyInputView());
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(CurrencyExchangeVCTest, OpensOnDollarsToEurosWithTheirFlagsNamesAndSymbols)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    open();
    EXPECT_EQ(screen->lblBaseCurrency->text(), "USD - United States Dollar");
    EXPECT_EQ(screen->lblResultCurrency->text(), "EUR - Euro");
    EXPECT_EQ(screen->txtSymbolBaseCurrency->text(), "$");
    EXPECT_EQ(screen->txtSymbolExcCurrency->text(), QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_FALSE(screen->imgBaseCouIcon->image().isNull());
    EXPECT_FALSE(screen->imgResultCouIcon->image().isNull());
    // Cached rates and an empty amount: the zero result and the rate at once.
    EXPECT_EQ(screen->txtBaseCurrency->text(), "");
    // A one-hour-old cache converts at once, so the 0.0000 result and the banner show without a
    // fetch.
    EXPECT_EQ(result(), "0.0000");
    EXPECT_EQ(banner(), "1 USD = 0.5000 EUR");
    screenshot(window.get(), "opened_from_cache");
}

TEST_F(CurrencyExchangeVCTest, TypingConvertsAndEachKeyTapsLightly)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    open();
    for (auto* key : {screen->btnOneCalc.data(), screen->btnTwoCalc.data(), screen->btnThreeCalc.data()})
        tap(key);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "123");
    tap(screen->btnFourCalc);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "1,234");
    EXPECT_EQ(result(), "617");
    tap(screen->btnFiveCalc);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "12,345");
    EXPECT_EQ(result(), "6,172.5");
    screenshot(window.get(), "typed");

    tap(screen->btnBackspace);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "1,234");
    tap(screen->btnDotCalc);
    tap(screen->btnFiveCalc);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "1,234.5");
    EXPECT_EQ(result(), "617.25");
    // One impact per key tapped so far: 1, 2, 3, 4, 5, backspace, point and 5 make eight.
    EXPECT_EQ(services().haptics().impacts().size(), 8u);

    tap(screen->btnClear);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "");
    EXPECT_EQ(result(), "0.0000");
    EXPECT_EQ(banner(), "1 USD = 0.5000 EUR");
    tap(screen->btnClear);
    // Two clear taps, two review requests.
    EXPECT_EQ(services().reviewPrompt().requests(), 2) << "a review is asked for on every press";

    // "00" on an empty amount becomes "0", and "0" on "0" is ignored.
    tap(screen->btnExtraZeroCalc);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "0");
    tap(screen->btnZeroCalc);
    EXPECT_EQ(screen->txtBaseCurrency->text(), "0");
}

TEST_F(CurrencyExchangeVCTest, TheSettingsKeyPushesTheSettingsAndBackLeaves)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    open();
    tap(screen->btnSwap);
    ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
    // Root, converter and settings.
    ASSERT_EQ(nav->viewControllers().size(), 3);
    EXPECT_EQ(nav->topViewController()->sceneIdentifier(), "settingsVC");
    nav->popViewControllerAnimated(false);
    processEvents();
    ASSERT_EQ(nav->topViewController(), screen);

    QPointer<CurrencyExchangeVC> watched = screen;
    tap(screen->findChild<QPushButton*>("btnBack"));
    // The QPointer turning null shows the converter was destroyed, not just hidden, once Back
    // popped it.
    ASSERT_TRUE(waitFor([&] { return nav->viewControllers().size() == 1 && !watched; }));
}

// ---- picking and swapping ---------------------------------------------------------

TEST_F(CurrencyExchangeVCTest, PickingShowsTheLabelAtOnceAndTheSymbolAndResultOnTheNextTurn)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}, {"GBP", 0.8}, {"JPY", 150}}, 1);
    open();
    tap(screen->btnOneCalc);
    tap(screen->btnZeroCalc);
    // 10 typed, so the result is 5 EUR before any pick.
    tap(screen->findChild<QPushButton*>("btnResultCurrency"));

    auto* sheet = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr) << "the scene rootNavCurrency is presented";
    EXPECT_EQ(sheet->sceneIdentifier(), "rootNavCurrency");
    EXPECT_EQ(sheet->modalPresentationStyle(), platform::ViewController::PresentationStyle::PageSheet);
    // The picker sheet offers medium and large heights.
    EXPECT_EQ(sheet->sheetDetents(),
              (QList<platform::ViewController::SheetDetent>{platform::ViewController::SheetDetent::Medium,
                                                            platform::ViewController::SheetDetent::Large}));
    auto* picker = qobject_cast<CurrencyListVC*>(sheet->topViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->selectedCounrtyCallback);
    // The search field takes focus after presentation; waiting for it ensures the typed "gbp"
    // lands there.
    ASSERT_TRUE(waitFor([&] { return picker->searchBar->textField()->hasFocus(); }));
    QTest::keyClicks(picker->searchBar->textField(), "gbp");
    processEvents();
    screenshot(window.get(), "picker");

    platform::TableView& table = *picker->tblView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    table.layoutIfNeeded();
    // After the search one row is left; clicking its centre picks GBP the way a user would.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.rectForRowAtIndexPath({0, 0}).center());
    // Label and flag first; the symbol, the result and the banner on a later turn.
    EXPECT_EQ(screen->lblResultCurrency->text(), "GBP - British Pound Sterling");
    EXPECT_EQ(screen->exchangeCurrency().at("id"), "23");
    EXPECT_EQ(screen->txtSymbolExcCurrency->text(), QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(result(), "5");
    // The queued step runs here: 10 × 0.8 gives 8, with the GBP symbol and banner.
    processEvents();
    EXPECT_EQ(screen->txtSymbolExcCurrency->text(), QString::fromUtf8("\xC2\xA3"));
    EXPECT_EQ(result(), "8");
    EXPECT_EQ(banner(), "1 USD = 0.8000 GBP");
    ASSERT_TRUE(waitFor([&] { return !screen->presentedViewController(); }));

    // A tap on the source side's pill opens the picker for that side.
    QTest::mouseClick(screen->viewBase, Qt::LeftButton);
    sheet = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    picker = qobject_cast<CurrencyListVC*>(sheet->topViewController());
    ASSERT_NE(picker, nullptr);
    picker->selectedCounrtyCallback(CurrencyTable::entries()[34]); // JPY
    processEvents();
    EXPECT_EQ(screen->lblBaseCurrency->text(), "JPY - Japanese Yen");
    // 0.8 / 150 = 0.005333, shown with four decimals.
    EXPECT_EQ(banner(), "1 JPY = 0.0053 GBP");
    // Closes the sheet the way its cancel button would; the next line waits for it to go.
    picker->btnCancelAction(nullptr);
    ASSERT_TRUE(waitFor([&] { return !screen->presentedViewController(); }));
    screenshot(window.get(), "picked");

    // A long name wraps inside its pill; no entry changes nothing.
    screen->applyResultCurrency(CurrencyTable::entries()[16]);
    // Right after CZK, an empty entry is applied, and the label still shows CZK.
    screen->applyResultCurrency(std::nullopt);
    processEvents();
    EXPECT_EQ(screen->lblResultCurrency->text(), "CZK - Czech Republic Koruna");
    screenshot(window.get(), "long_name");
}

// 100 USD shows as 50 EUR. After the swap the labels change at once, and the queued step turns 100
// EUR into 100 × (1 / 0.5) = 200 USD.
TEST_F(CurrencyExchangeVCTest, SwapKeepsTheAmountAndConvertsTheOtherWay)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    open();
    for (auto* key : {screen->btnOneCalc.data(), screen->btnZeroCalc.data(), screen->btnZeroCalc.data()})
        tap(key);
    ASSERT_EQ(result(), "50");
    tap(screen->findChild<QPushButton*>("btnSwitchCurrencies"));
    EXPECT_EQ(screen->lblBaseCurrency->text(), "EUR - Euro");
    EXPECT_EQ(screen->lblResultCurrency->text(), "USD - United States Dollar");
    EXPECT_EQ(result(), "50") << "the result follows with the queued step";
    processEvents();
    EXPECT_EQ(screen->txtSymbolBaseCurrency->text(), QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(screen->txtSymbolExcCurrency->text(), "$");
    EXPECT_EQ(screen->txtBaseCurrency->text(), "100");
    EXPECT_EQ(result(), "200");
    EXPECT_EQ(banner(), "1 EUR = 2.0000 USD");
    screenshot(window.get(), "swapped");
}

// ---- the rates: first start and the cache rules ------------------------------------

TEST_F(CurrencyExchangeVCTest, FirstStartFetchesBehindTheOverlayAndConvertsOnlyOnTheReply)
{
    // No cache exists, so opening must fetch, and nothing converts until the reply arrives.
    server.serve(kPath, 200, replyBody(0.9201));
    open();
    ASSERT_NE(progress(), nullptr);
    EXPECT_EQ(progress()->labelText(), kProgress);
    EXPECT_EQ(result(), "") << "nothing is converted before the reply";
    EXPECT_EQ(banner(), "");
    screenshot(window.get(), "fetching");

    ASSERT_TRUE(progressGone());
    EXPECT_EQ(result(), "0.0000");
    EXPECT_EQ(banner(), "1 USD = 0.9201 EUR");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, kPath) << "no query of ours";
    // The reply is cached and dated with the device clock.
    EXPECT_EQ(cachedRates()->at("EUR"), 0.9201);
    // The test clock does not move on its own, so the stored date equals now exactly.
    EXPECT_EQ(RatesCache(defaults()).lastRatesDate(), services().clock().now());
    EXPECT_EQ(alert(), nullptr);
    screenshot(window.get(), "fetched");
}

struct LoadRuleCase {
    const char* name;
    // Age of the seeded cache; negative dates it after the clock's now.
    double ageHours;
    // Whether opening should start a request.
    bool fetches;
};

class CurrencyLoadRule : public CurrencyExchangeVCTest, public testing::WithParamInterface<LoadRuleCase> {};

// Stored rates always convert at open. A fetch starts only when the cache is at least 24 hours
// old, so exactly 24 hours fetches and 23.99 does not. A cache dated 5 hours ahead of the clock
// does not fetch either.
TEST_P(CurrencyLoadRule, ConvertsFromTheCacheAtOnceAndFetchesOnlyWhenOld)
{
    server.serve(kPath, 200, replyBody(0.75));
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, GetParam().ageHours);
    open();
    EXPECT_EQ(banner(), "1 USD = 0.5000 EUR") << "the stored rates serve at once";
    EXPECT_EQ(result(), "0.0000");
    EXPECT_EQ(progress() != nullptr, GetParam().fetches);
    if (GetParam().fetches) {
        ASSERT_TRUE(progressGone());
        EXPECT_EQ(banner(), "1 USD = 0.7500 EUR");
        EXPECT_EQ(server.requests().size(), 1u);
    } else {
        // Gives a stray fetch the chance to start before checking that the server saw none.
        processEvents();
        EXPECT_TRUE(server.requests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, CurrencyLoadRule,
                         testing::Values(LoadRuleCase{"justUnder24Hours", 23.99, false},
                                         LoadRuleCase{"exactly24Hours", 24.0, true},
                                         LoadRuleCase{"clockBeforeLastDate", -5.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefreshRuleCase {
    const char* name;
    // Cache age at the refresh tap; the threshold here is two hours.
    double ageHours;
    bool fetches;
};

class CurrencyRefreshRule : public CurrencyExchangeVCTest, public testing::WithParamInterface<RefreshRuleCase> {};

// Refresh always shows the overlay. A cache at least two hours old is fetched; otherwise a
// two-second task on the main queue removes the overlay. With the manual queue, 1999 ms leaves the
// overlay up and the next 1 ms takes it down.
TEST_P(CurrencyRefreshRule, FetchesAfterTwoHoursElseShowsTheOverlayForTwoSeconds)
{
    server.serve(kPath, 200, replyBody(0.75));
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, GetParam().ageHours);
    // The two-second task runs when the test moves the queue's clock.
    platform::ManualMainQueue& queue = services().manualQueue();
    // Set before open, so the screen's timed tasks land on the queue the test controls.
    services().services().setMainQueue(queue);
    open();
    ASSERT_EQ(progress(), nullptr);
    // Clears open()'s output so the refresh's lines start at index 0.
    console.clear();
    tap(screen->btnPlusMinus);
    ASSERT_NE(progress(), nullptr);
    EXPECT_EQ(progress()->labelText(), kProgress);
    ASSERT_GE(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[0], "Refresh call");
    if (GetParam().fetches) {
        EXPECT_EQ(console.lines()[1], "greater/equal to 2 hours difference");
        ASSERT_TRUE(waitFor([&] {
            // The manual queue only moves when the test drains or advances it, so each poll drains
            // it.
            queue.drain();
            return !progress();
        }));
        EXPECT_EQ(banner(), "1 USD = 0.7500 EUR");
        EXPECT_EQ(server.requests().size(), 1u);
    } else {
        EXPECT_EQ(console.lines()[1], "less then 2 hours difference so no need to fetch latest rates");
        screenshot(window.get(), "refresh_overlay");
        queue.advance(1999ms);
        processEvents();
        EXPECT_NE(progress(), nullptr);
        queue.advance(1ms);
        EXPECT_TRUE(progressGone());
        EXPECT_TRUE(server.requests().empty());
        EXPECT_EQ(banner(), "1 USD = 0.5000 EUR");
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, CurrencyRefreshRule,
                         testing::Values(RefreshRuleCase{"justUnder2Hours", 1.99, false},
                                         RefreshRuleCase{"exactly2Hours", 2.0, true},
                                         RefreshRuleCase{"clockBeforeLastDate", -3.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses come at t = 0 and t = 1 s. The first press's task at t = 2 s leaves the overlay up
// because the second press is still inside its window, and the overlay goes at t = 3 s. The cache
// is one hour old, so nothing is fetched.
TEST_F(CurrencyExchangeVCTest, TwoRefreshPressesInsideTheWindowKeepTheOverlayTwoSecondsAfterTheLast)
{
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 1);
    platform::ManualMainQueue& queue = services().manualQueue();
    services().services().setMainQueue(queue);
    open();
    tap(screen->btnPlusMinus);
    queue.advance(1000ms);
    tap(screen->btnPlusMinus);
    queue.advance(1000ms); // the first press's task
    processEvents();
    EXPECT_NE(progress(), nullptr);
    queue.advance(1000ms); // the second's
    EXPECT_TRUE(progressGone());
    EXPECT_TRUE(server.requests().empty());
}

// ---- the rates: what goes wrong ---------------------------------------------------

struct FailureCase {
    const char* name;
    // Either a status and body, or silent to send nothing back.
    testsupport::LocalHttpServer::Reply reply;
    QString message;
};

testsupport::LocalHttpServer::Reply replyOf(int status, std::string body)
{
    testsupport::LocalHttpServer::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// A reply that never answers, so the request ends only by the client's timeout.
testsupport::LocalHttpServer::Reply silence()
{
    testsupport::LocalHttpServer::Reply reply;
    reply.silent = true;
    return reply;
}

class CurrencyRatesFailure : public CurrencyExchangeVCTest, public testing::WithParamInterface<FailureCase> {};

// A 30-hour-old cache makes opening fetch. Each bad reply ends in a single Error alert with one
// Okay action and no overlay, and the earlier cache, its date and the banner all survive.
TEST_P(CurrencyRatesFailure, HidesTheOverlayTellsTheUserAndKeepsTheCache)
{
    server.serve(kPath, GetParam().reply);
    cacheRates({{"USD", 1}, {"EUR", 0.5}}, 30);
    // Read before open so it can be compared after the failure.
    const double lastDate = RatesCache(defaults()).lastRatesDate();
    // A short timeout lets the silent case fail within the test's wait.
    client->setTimeout(300ms);
    open();
    ASSERT_NE(progress(), nullptr);

    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->title(), "Error");
    EXPECT_EQ(alert()->message(), GetParam().message);
    ASSERT_EQ(alert()->actions().size(), 1u);
    EXPECT_EQ(alert()->actions()[0].title, "Okay");
    EXPECT_TRUE(progressGone()) << "the overlay never stays";
    screenshot(window.get(), "alert");
    EXPECT_TRUE(alert()->tapAction("Okay"));
    processEvents();

    EXPECT_EQ(cachedRates(), (Rates{{"USD", 1}, {"EUR", 0.5}}));
    EXPECT_EQ(RatesCache(defaults()).lastRatesDate(), lastDate);
    EXPECT_EQ(banner(), "1 USD = 0.5000 EUR");
}

// Only the 403 reply gets kForbidden. Other HTTP errors, a success reply missing members, a member
// of the wrong type, non-JSON text and a timeout all get kGeneral.
INSTANTIATE_TEST_SUITE_P(
    Replies, CurrencyRatesFailure,
    testing::Values(FailureCase{"http400", replyOf(400, R"({"result":"error"})"), kGeneral},
                    FailureCase{"http403", replyOf(403, R"({"result":"error","error-type":"invalid-key"})"),
                                kForbidden},
                    FailureCase{"http500", replyOf(500, "oops"), kGeneral},
                    FailureCase{"missingKey", replyOf(200, R"({"result":"success","base_code":"USD"})"), kGeneral},
                    FailureCase{"keyOfTheWrongType",
                                replyOf(200,
                                        [] {
                                            std::string body = replyBody(0.75);
                                            const std::string stamp = "1700006401";
                                            // find returns the first match, time_last_update_unix,
                                            // which is rewritten as a quoted string so its type no
                                            // longer fits.
                                            body.replace(body.find(stamp), stamp.size(), "\"1700006401\"");
                                            return body;
                                        }()),
                                kGeneral},
                    FailureCase{"notJson", replyOf(200, "<html>rates</html>"), kGeneral},
                    FailureCase{"silence", silence(), kGeneral}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing listening the connection fails. No cache existed, so after Okay there are still no
// rates and the date is 0.
TEST_F(CurrencyExchangeVCTest, NoServerListeningIsAFailureToo)
{
    server.close();
    open();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), kGeneral);
    EXPECT_TRUE(progressGone());
    alert()->tapAction("Okay");
    EXPECT_EQ(cachedRates(), std::nullopt);
    EXPECT_EQ(RatesCache(defaults()).lastRatesDate(), 0);
}

// Unknown members are ignored, and the cache equals the decoded plain reply, so only the nine
// known members are stored.
TEST_F(CurrencyExchangeVCTest, AReplyWithExtraMembersConvertsAndCachesTheNineKeysOnly)
{
    server.serve(kPath, 200, replyBody(0.75, R"("provider":"elsewhere","extra":{"a":[1,2]},)"));
    open();
    ASSERT_TRUE(progressGone());
    EXPECT_EQ(banner(), "1 USD = 0.7500 EUR");
    const auto cached = RatesCache(defaults()).loadRatesCache();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached, LatestCurrency::decode(replyBody(0.75)).value());
}

// Popping before the reply destroys the screen, yet the reply still fills the cache and raises no
// alert.
TEST_F(CurrencyExchangeVCTest, AReplyAfterTheUserHasLeftStillFillsTheCache)
{
    server.serve(kPath, 200, replyBody(0.75));
    open();
    QPointer<CurrencyExchangeVC> watched = screen;
    nav->popViewControllerAnimated(false);
    processEvents();
    ASSERT_TRUE(watched.isNull()) << "the screen has gone before the reply";
    // A fresh defaults file holds date 0, so any later date shows the reply was stored.
    ASSERT_TRUE(waitFor([&] { return RatesCache(defaults()).lastRatesDate() > 0; }));
    EXPECT_EQ(cachedRates()->at("EUR"), 0.75);
    processEvents();
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(CurrencyExchangeVCTest, NoRatesKeyConfiguredTellsTheUserWithoutARequest)
{
    // A second set of the same name; the fixture's environment still restores the value from
    // before the test.
    environment.set("TARVOLEN_RATESKEY", "");
    open();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), kGeneral);
    EXPECT_TRUE(progressGone());
    alert()->tapAction("Okay");
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
