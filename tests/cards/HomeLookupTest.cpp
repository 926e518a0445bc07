/*
 * Drives the card screen's lookup from keypad to outcome, one case per kind of server reply. SetUp
 * must run in a fixed order: it builds a resource folder that holds the test's key file, points
 * the main bundle at it, runs the base fixture so the card screen reads that key, and then
 * installs the Qt HTTP client. Each test types digits, presses the key that starts the search, and
 * waits for one of three outcomes: a result screen, the red message line, or an error alert. It
 * then checks the stored records and the request the server saw. TearDown fails the test if any
 * console line contains the key.
 */
#include "app/ServiceKeyFile.h"
#include "app/SharedColors.h"
#include "cards/CardDetailCell.h"
#include "cards/CardDetailValidCell.h"
#include "cards/CardHeaderCell.h"
#include "cards/CardLookup.h"
#include "cards/DetailViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/core/Services.h"
#include "platform/qt/network/QtHttpClient.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/overlays/ProgressHUD.h"
#include "platform/qt/views/Layer.h"
#include "tests/cards/CardScreensFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "ui/Keypad.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The lookup from the card screen's search key, against a real HTTP server on
// 127.0.0.1: the application's Qt client on the event loop, the key read from
// a key file of the test's own, the store of the application's delegate.
namespace {

using namespace std::chrono_literals;

// Written into the key file. It must arrive in every request and never reach the console.
const std::string kKey = "Lookup-K3y-0f-This-Test";
const std::string kUserId = "account-7";
// Built from the lookup's own texts, so the expectations follow them.
const QString kSupport = QString::fromUtf8(CardLookup::supportText.data(), CardLookup::supportText.size());
const QString kUpdate = QString::fromUtf8(CardLookup::updateText.data(), CardLookup::updateText.size());

// A full reply with "valid" true. Its fields fill the result screen's twelve rows, with the brand
// in row 2 and the website in row 11.
const std::string kValidReply = R"({"valid":true,"card-brand":"VISA","card-category":"CLASSIC","card-type":"DEBIT",
    "country":"UNITED STATES","country-code":"US","country-code3":"USA","currency-code":"USD",
    "issuer":"JPMORGAN CHASE BANK N.A.","issuer-phone":"+1 800 935 9935","issuer-website":"https://www.chase.com",
    "ip-blocklisted":false,"ip-blocklists":[],"ip-matches-bin":false})";

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedEnvironment {
public:
    // Remembers whether the variable was set at all, because qgetenv returns an empty value both
    // for an unset variable and for one set to empty.
    ScopedEnvironment(const char* name, const std::string& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ScopedEnvironment()
    {
        // Restores the earlier value, or removes the variable if it had not been set.
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // Not copyable, so the restore in the destructor runs only once.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. Both fixture members pass
    // string literals.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

class HomeLookupTest : public cardstest::CardScreensFixture {
protected:
    // The main bundle is the application's resources with a key file of the
    // test's own, in place before the card screen loads and reads it.
    void SetUp() override
    {
        ASSERT_TRUE(bundle.isValid());
        const std::filesystem::path real = platform::Bundle::main().resourcePath();
        const std::filesystem::path root = bundle.path().toStdString();
        // Links every real resource except the key file into the temporary folder, so the test's
        // key file takes that file's place.
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "RedevirUrez_iOS.dat")
                std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
        std::string error;
        const auto keyFile = ServiceKeyFile::make(kKey, error);
        ASSERT_TRUE(keyFile.has_value()) << error;
        std::ofstream(root / "RedevirUrez_iOS.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(keyFile->data()), static_cast<std::streamsize>(keyFile->size()));
        // The previous path is kept so that TearDown can restore it.
        previousBundle = platform::Bundle::setMainResourcePath(root);

        // Runs only after the bundle points at the temporary folder, so the card screen reads the
        // test's key.
        CardScreensFixture::SetUp();
        ASSERT_EQ(home->flurryKey, kKey);
        // Requests now go over real sockets through a Qt client that delivers results on the main
        // queue.
        client = std::make_unique<platform::QtHttpClient>(services().services().mainQueue());
        services().services().setHttpClient(*client);
    }

    void TearDown() override
    {
        // The base fixture is torn down first, while the test's bundle is still in place.
        CardScreensFixture::TearDown();
        platform::Bundle::setMainResourcePath(previousBundle);
        for (const auto& line : console.lines())
            EXPECT_EQ(line.find(kKey), std::string::npos) << "the key reached the console: " << line;
    }

    // Types the digits on the keypad and presses the search key.
    void search(const std::string& digits)
    {
        // Clears the field, so each search starts from nothing typed.
        home->txtFieldLeft->setText(QString());
        for (char c : digits)
            QTest::mouseClick(c == '0' ? home->btnZeroCalc.data()
                                       : home->keypad()->keys().at(static_cast<std::size_t>(c - '1') + 3),
                              Qt::LeftButton);
        // btnClear is the key that starts the search.
        QTest::mouseClick(home->btnClear, Qt::LeftButton);
    }

    platform::ProgressHUD* overlay() const { return platform::ProgressHUD::HUDForView(home->view()); }
    // No overlay over the card screen, not even one on its way out.
    bool overlayGone() const { return home->view()->findChildren<platform::ProgressHUD*>().isEmpty(); }

    DetailViewController* waitForResultScreen()
    {
        DetailViewController* details = nullptr;
        // Waits until the detail screen is on top and the push has finished moving.
        const bool pushed = waitFor([&] {
            details = qobject_cast<DetailViewController*>(nav->topViewController());
            return details && !nav->isTransitioning();
        });
        EXPECT_TRUE(pushed) << "no result screen";
        if (details)
            details->tblView->layoutIfNeeded();
        return details;
    }

    platform::AlertController* waitForAlert()
    {
        platform::AlertController* alert = nullptr;
        // The lambda assigns the alert it finds, so the caller receives it when the wait succeeds.
        EXPECT_TRUE(waitFor([&] { return (alert = platform::AlertController::current(window.get())); })) << "no alert";
        return alert;
    }

    // Scrolls first so the cell exists. The cast yields null if the row holds a different cell
    // type.
    template <typename Cell> static Cell* cellAt(DetailViewController* details, int row)
    {
        details->tblView->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top);
        details->tblView->layoutIfNeeded();
        return qobject_cast<Cell*>(details->tblView->cellForRowAtIndexPath({0, row}));
    }

    static std::vector<std::shared_ptr<RezOdevi>> stored()
    {
        auto records = context().fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(records.ok());
        // Returns an empty list after a failed fetch, which the expectation above has already
        // recorded.
        return records ? records.value() : std::vector<std::shared_ptr<RezOdevi>>{};
    }

    void expectLookupRequest(const testsupport::LocalHttpServer::Request& request, const std::string& digits)
    {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/bin-lookup");
        // The query must hold exactly these three parameters. The key is also sent as a header.
        EXPECT_EQ(request.parameters, (std::map<std::string, std::string>{
                                          {"bin-number", digits}, {"user-id", kUserId}, {"api-key", kKey}}));
        ASSERT_EQ(request.headers.count("api-key"), 1u);
        EXPECT_EQ(request.headers.at("api-key"), kKey);
    }

    QString messageColor() const { return platform::Layer::foregroundColor(home->lblMessage).name(); }

    // Members are built in declaration order, so the server exists and has its URL before the
    // environment variables below point the application at it.
    QTemporaryDir bundle;
    std::filesystem::path previousBundle;
    platform::ConsoleCapture console;
    testsupport::LocalHttpServer server;
    ScopedEnvironment host{"TARVOLEN_LOOKUPHOST", server.url()};
    ScopedEnvironment userId{"TARVOLEN_LOOKUPUSERID", kUserId};
    std::unique_ptr<platform::QtHttpClient> client;
};

// The three ways a lookup can end on screen.
enum class Outcome { result, message, alert };

struct ReplyCase {
    const char* name;
    int status;
    std::string body;
    Outcome outcome;
    // The message line's or the alert's text; for a result, whether the card is valid ("valid" or "invalid").
    QString text;
};

// Makes gtest print the case's name instead of its bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class HomeLookupReplyTest : public HomeLookupTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(HomeLookupReplyTest, TheSearchKeyLooksUpAndShowsTheOutcome)
{
    const ReplyCase& c = GetParam();
    server.serve("/bin-lookup", c.status, c.body);
    search("123456");
    // Six digits are shown grouped as "1234 56".
    ASSERT_EQ(home->txtFieldLeft->text(), "1234 56");
    // Checked right after the click, before the event loop can deliver the reply.
    ASSERT_NE(overlay(), nullptr) << "the overlay is up while the lookup runs";
    EXPECT_EQ(overlay()->labelText(), "Loading...");
    // Only the valid-result case takes the loading and result screenshots.
    if (c.outcome == Outcome::result && c.text == "valid") {
        settleForScreenshot();
        screenshot(window.get(), "loading");
    }

    switch (c.outcome) {
    case Outcome::result: {
        DetailViewController* details = waitForResultScreen();
        ASSERT_NE(details, nullptr);
        const bool valid = c.text == "valid";
        if (valid) {
            settleForScreenshot();
            screenshot(window.get(), "result");
        }
        const auto records = stored();
        ASSERT_EQ(records.size(), 1u);
        // The screen must hold the very record object that was read back.
        EXPECT_EQ(details->cardDetails, records[0]) << "the screen shows the record read back from the store";
        EXPECT_EQ(records[0]->cardnumber(), "1234 56") << "stored as typed, with its space";
        EXPECT_EQ(records[0]->valid(), valid);
        // A valid card shows twelve rows. An invalid one shows only the header and the validity
        // row.
        ASSERT_EQ(details->tblView->numberOfRowsInSection(0), valid ? 12 : 2);
        auto* header = cellAt<CardHeaderCell>(details, 0);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->lblCardNumber->text(), "1234 56");
        EXPECT_EQ(header->lblCardPlaceholder->text(), "XX XXXX XXXX");
        auto* validity = cellAt<CardDetailValidCell>(details, 1);
        ASSERT_NE(validity, nullptr);
        EXPECT_EQ(validity->lblDetail->text(), valid ? "Valid Card" : "Invalid Card");
        if (valid) {
            auto* brand = cellAt<CardDetailCell>(details, 2);
            ASSERT_NE(brand, nullptr);
            EXPECT_EQ(brand->lblTitle->text(), "Card Brand");
            EXPECT_EQ(brand->lblDetail->text(), "VISA");
            auto* website = cellAt<CardDetailCell>(details, 11);
            ASSERT_NE(website, nullptr);
            EXPECT_EQ(website->lblDetail->text(), "https://www.chase.com");
        }
        break;
    }
    case Outcome::message:
        ASSERT_TRUE(waitFor([&] { return !home->lblMessage->isHidden(); })) << "no message";
        EXPECT_EQ(home->lblMessage->text(), c.text);
        // The message line is drawn in the named red colour.
        EXPECT_EQ(messageColor(), namedColor("redColor")->name());
        EXPECT_EQ(nav->topViewController(), home);
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(waitFor([&] { return overlayGone(); }));
        settleForScreenshot();
        screenshot(window.get(), "message");
        break;
    case Outcome::alert: {
        platform::AlertController* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Error");
        EXPECT_EQ(alert->message(), c.text);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions().front().title, "Okay");
        EXPECT_TRUE(home->lblMessage->isHidden());
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(waitFor([&] { return overlayGone(); }));
        settleForScreenshot();
        screenshot(window.get(), "alert");
        QPointer<platform::AlertController> watched = alert;
        // Pressing "Okay" must close the alert.
        ASSERT_TRUE(alert->tapAction("Okay"));
        ASSERT_TRUE(waitFor([&] { return !watched; }));
        break;
    }
    }

    // Whatever the outcome, the overlay must leave.
    EXPECT_TRUE(waitFor([&] { return overlayGone(); })) << "the overlay stayed";
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    expectLookupRequest(received[0], "123456");
    if (c.outcome == Outcome::alert) {
        bool logged = false;
        for (const auto& line : console.lines())
            logged = logged || line.rfind("failure(", 0) == 0;
        EXPECT_TRUE(logged) << "the failed result is written to the console";
    }
}

// Status 200 with api-error 0 or -1, or with no api-error, gives a result. api-error 1 shows its
// message, or the support text if there is none. api-error 2 shows the support text even when it
// carries a message. A 403 shows the update text. Other error statuses, a body that is not JSON,
// or a field of the wrong type give the support alert.
INSTANTIATE_TEST_SUITE_P(
    Replies, HomeLookupReplyTest,
    ::testing::Values(ReplyCase{"success_without_api_error", 200, kValidReply, Outcome::result, "valid"},
                      ReplyCase{"success_with_api_error_0", 200, R"({"api-error":0,"valid":true,"card-brand":"VISA",
            "issuer-website":"https://www.chase.com"})",
                                Outcome::result, "valid"},
                      ReplyCase{"success_with_api_error_minus_1", 200, R"({"api-error":-1,"valid":false})",
                                Outcome::result, "invalid"},
                      ReplyCase{"api_error_1_with_message", 200, R"({"api-error":1,"api-error-msg":"BIN not found"})",
                                Outcome::message, "BIN not found"},
                      ReplyCase{"api_error_1_without_message", 200, R"({"api-error":1})", Outcome::message, kSupport},
                      ReplyCase{"api_error_2", 200, R"({"api-error":2,"api-error-msg":"quota exceeded"})",
                                Outcome::message, kSupport},
                      ReplyCase{"http_400", 400, R"({"api-error":3})", Outcome::alert, kSupport},
                      ReplyCase{"http_403", 403, "", Outcome::alert, kUpdate},
                      ReplyCase{"http_500", 500, "Internal Server Error", Outcome::alert, kSupport},
                      ReplyCase{"body_not_json", 200, "<html>maintenance</html>", Outcome::alert, kSupport},
                      ReplyCase{"field_of_the_wrong_type", 200, R"({"valid":"yes"})", Outcome::alert, kSupport}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeLookupTest, AClosedPortEndsInTheAlert)
{
    // With the port closed the connection fails, which ends in the support alert.
    server.close();
    search("123456");
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), kSupport);
    EXPECT_TRUE(waitFor([&] { return overlayGone(); }));
    EXPECT_TRUE(stored().empty());
    QPointer<platform::AlertController> watched = alert;
    ASSERT_TRUE(alert->tapAction("Okay"));
    ASSERT_TRUE(waitFor([&] { return !watched; }));
}

TEST_F(HomeLookupTest, AServerThatNeverAnswersEndsInTheAlertAfterTheTimeOut)
{
    // The server accepts the request but never answers, so the 300 ms client timeout ends the
    // wait.
    client->setTimeout(300ms);
    server.serveSilently("/bin-lookup");
    search("123456");
    ASSERT_TRUE(server.waitForRequests(1));
    // The request has arrived, and the overlay must still be up while no answer comes.
    processEvents();
    ASSERT_NE(overlay(), nullptr) << "the overlay waits for the answer";
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), kSupport);
    EXPECT_TRUE(waitFor([&] { return overlayGone(); }));
    // The timeout is logged as a failure line with the error's text.
    EXPECT_NE(std::find(console.lines().begin(), console.lines().end(), "failure(The request timed out.)"),
              console.lines().end());
    QPointer<platform::AlertController> watched = alert;
    ASSERT_TRUE(alert->tapAction("Okay"));
    ASSERT_TRUE(waitFor([&] { return !watched; }));
}

TEST_F(HomeLookupTest, AReplyAfterTheScreenHasGoneStoresAndShowsNothing)
{
    server.serve("/bin-lookup", 200, kValidReply);
    search("123456");
    ASSERT_NE(overlay(), nullptr);
    QPointer<HomeViewController> watched = home;
    // The card screen goes before the event loop has run: the reply cannot have come yet.
    window.reset();
    home = nullptr;
    nav = nullptr;
    ASSERT_TRUE(watched.isNull());
    ASSERT_TRUE(server.waitForRequests(1));
    // This console line shows that the reply reached the lookup after the screen had gone.
    const std::string replyLine(CardLookup::replyLine);
    ASSERT_TRUE(waitFor([&] {
        return std::find(console.lines().begin(), console.lines().end(), replyLine) != console.lines().end();
    })) << "the reply came";
    // Lets any work the reply queued run before the store and the overlays are checked.
    processEvents();
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(overlaysLeftUp().isEmpty()) << overlaysLeftUp().join("; ").toStdString();
}

TEST_F(HomeLookupTest, TwoLookupsOfOneBinGiveTwoRecords)
{
    server.serve("/bin-lookup", 200, kValidReply);
    search("123456");
    DetailViewController* first = waitForResultScreen();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first->findChild<QPushButton*>("btnBack"), Qt::LeftButton);
    settle(nav);
    ASSERT_EQ(nav->topViewController(), home);
    // Returning from the result screen keeps the typed number, so the search key can be pressed
    // again without typing.
    EXPECT_EQ(home->txtFieldLeft->text(), "1234 56") << "the field is as it was";

    QTest::mouseClick(home->btnClear, Qt::LeftButton);
    DetailViewController* second = waitForResultScreen();
    ASSERT_NE(second, nullptr);
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    // Two separate records are kept for the same number; nothing is merged.
    EXPECT_NE(records[0], records[1]);
    for (const auto& record : records)
        EXPECT_EQ(record->cardnumber(), "1234 56");
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& request : received)
        expectLookupRequest(request, "123456");
    EXPECT_TRUE(overlayGone());
}

// digits are sent to the server unformatted. typed is how they appear on screen and in the store.
// mask is the placeholder shown after them.
struct MaskCase {
    const char* name;
    const char* digits;
    const char* typed;
    QString mask;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

class HomeLookupMaskTest : public HomeLookupTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(HomeLookupMaskTest, TheResultShowsTheNumberAsTypedWithItsMask)
{
    const MaskCase& c = GetParam();
    server.serve("/bin-lookup", 200, kValidReply);
    search(c.digits);
    DetailViewController* details = waitForResultScreen();
    ASSERT_NE(details, nullptr);
    auto* header = cellAt<CardHeaderCell>(details, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->lblCardNumber->text(), c.typed);
    EXPECT_EQ(header->lblCardPlaceholder->text(), c.mask);
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    expectLookupRequest(received[0], c.digits);
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->cardnumber(), c.typed);
}

// Digits are grouped in fours as typed. Only six to eight digits get a mask, and nine or more get
// none.
INSTANTIATE_TEST_SUITE_P(Digits, HomeLookupMaskTest,
                         ::testing::Values(MaskCase{"six", "123456", "1234 56", "XX XXXX XXXX"},
                                           MaskCase{"seven", "1234567", "1234 567", "X XXXX XXXX"},
                                           MaskCase{"eight", "12345678", "1234 5678", "XXXX XXXX"},
                                           MaskCase{"nine", "123456789", "1234 5678 9", ""},
                                           MaskCase{"twelve", "123456789012", "1234 5678 9012", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
