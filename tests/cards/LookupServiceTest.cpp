/*
 * Drives a whole BIN lookup and then checks four things: the screen journal, the server's request
 * log, the store and the captured console. Each test builds a CardLookup from the fixture's
 * client, queue and temporary store, then calls lookupBin with a RecordingScreen. Replies arrive
 * as queued events, so results only appear while waitUntilShown pumps the Qt event loop. The
 * parameterised rows map a status and body to the journal lines after the progress line and to
 * whether one record is saved. The single tests cover a closed port, a silent server, a refused
 * host, a screen released mid-request and a repeated lookup.
 */
#include "cards/CardLookup.h"
#include "platform/core/Console.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/network/QtHttpClient.h"
#include "tests/cards/LookupTestSupport.h"
#include "tests/support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The whole lookup against a real HTTP server on 127.0.0.1: the Qt client, the
// application's main queue on the event loop and a real store.
namespace {

using namespace std::chrono_literals;
using lookuptest::RecordingScreen;

const std::string kSupport(CardLookup::supportText);
// Matches the line RecordingScreen writes for showAlert, with title, message and action joined by
// " | ". Here the message is the support text, which is what most failures are expected to show.
const std::string kAlertSupport = "alert: Error | " + kSupport + " | Okay";
// A distinctive key lets the console check search every captured line for it; any match means the
// key reached the log.
const std::string kKey = "Key-0f-the-Service";

class LookupServiceTest : public ::testing::Test {
protected:
    // The short timeout lets the silent-server test reach its alert well inside waitUntilShown's
    // five-second limit.
    LookupServiceTest() { client.setTimeout(300ms); }

    CardLookup lookupAt(const std::string& host)
    {
        // Every call builds a fresh CardLookup for host with user id "account-1". The request is
        // expected to carry that id as user-id.
        return CardLookup(client, queue, store.lookupStore(), {host, "account-1"});
    }

    // Runs the event loop until the screen has shown `count` things and the
    // queue has settled; false after five seconds.
    bool waitUntilShown(std::size_t count)
    {
        const QDeadlineTimer deadline(5s);
        // Each pass blocks for at most 50 ms waiting for events, so the deadline is rechecked
        // often.
        while (screen->shown.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // A final non-blocking pass drains events already posted. Without it, a line shown beyond
        // the expected count would be missed instead of failing the comparison.
        QCoreApplication::processEvents();
        return screen->shown.size() >= count;
    }

    testsupport::LocalHttpServer server;
    platform::QtMainQueue queue;
    // Members are built in declaration order, and the client takes the queue, so the client must
    // be declared after the queue.
    platform::QtHttpClient client{queue};
    lookuptest::TemporaryStore store;
    platform::ConsoleCapture console;
    // The field text "1234 56" has a space. The request must send bin-number 123456, while the
    // stored record and the details line keep the text as typed.
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>("1234 56");
};

// One server reply and what it should lead to. stored means exactly one record is expected;
// otherwise none is.
struct ServiceCase {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> shown; // after "progress: Loading..."
    bool stored;
};

class LookupServiceCaseTest : public LookupServiceTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(LookupServiceCaseTest, SendsTheLookupAndShowsWhatTheServiceAnswered)
{
    const auto& row = GetParam();
    server.serve("/bin-lookup", row.status, row.body);
    lookupAt(server.url()).lookupBin(screen, kKey);

    // The expected count includes the leading progress line. If the wait fails, the journal is
    // printed to show how far the lookup got.
    ASSERT_TRUE(waitUntilShown(1 + row.shown.size())) << ::testing::PrintToString(screen->shown);
    std::vector<std::string> expected{"progress: Loading..."};
    expected.insert(expected.end(), row.shown.begin(), row.shown.end());
    EXPECT_EQ(screen->shown, expected);

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/bin-lookup");
    // The key travels both as the api-key query parameter and as the api-key header checked next.
    EXPECT_EQ(received[0].parameters, (std::map<std::string, std::string>{
                                          {"bin-number", "123456"}, {"user-id", "account-1"}, {"api-key", kKey}}));
    EXPECT_EQ(received[0].headers.at("api-key"), kKey);

    const auto records = store.all();
    // Only the rows with status 200 and api-error absent, 0 or -1 expect a saved record.
    ASSERT_EQ(records.size(), row.stored ? 1u : 0u);
    if (row.stored) {
        EXPECT_EQ(records[0]->cardnumber(), "1234 56");
    }
    // Every console line, including any parser error quoting the body, must be free of the key.
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

// HTTP 200 with api-error absent, 0 or -1 saves a record and shows details, even when valid is
// false. api-error 1 shows its own message in red, or the support text if there is none. api-error
// 2 shows the support text even when a message is sent. Any other status, a body that is not JSON
// or a field of the wrong type raises the alert, and 403 alerts with the update text. Note the
// order: these failures show the alert before hiding progress, whereas api errors hide progress
// first.
INSTANTIATE_TEST_SUITE_P(
    Replies, LookupServiceCaseTest,
    ::testing::Values(
        ServiceCase{"SuccessWithoutApiError",
                    200,
                    R"({"valid":true,"issuer":"Bank"})",
                    {"hide progress", "details: 1234 56"},
                    true},
        ServiceCase{"SuccessWithApiErrorZero",
                    200,
                    R"({"api-error":0,"valid":false})",
                    {"hide progress", "details: 1234 56"},
                    true},
        ServiceCase{
            "SuccessWithApiErrorMinusOne", 200, R"({"api-error":-1})", {"hide progress", "details: 1234 56"}, true},
        ServiceCase{"ApiErrorOneWithMessage",
                    200,
                    R"({"api-error":1,"api-error-msg":"BIN not found"})",
                    {"hide progress", "red message: BIN not found"},
                    false},
        ServiceCase{"ApiErrorOneWithoutMessage",
                    200,
                    R"({"api-error":1})",
                    {"hide progress", "red message: " + kSupport},
                    false},
        ServiceCase{"ApiErrorTwo",
                    200,
                    R"({"api-error":2,"api-error-msg":"quota"})",
                    {"hide progress", "red message: " + kSupport},
                    false},
        ServiceCase{"Http400", 400, R"({"api-error":1})", {kAlertSupport, "hide progress"}, false},
        ServiceCase{"Http403",
                    403,
                    "",
                    {"alert: Error | " + std::string(CardLookup::updateText) + " | Okay", "hide progress"},
                    false},
        ServiceCase{"Http500", 500, "oops", {kAlertSupport, "hide progress"}, false},
        ServiceCase{"NotJson", 200, "<html>busy</html>", {kAlertSupport, "hide progress"}, false},
        ServiceCase{"FieldOfTheWrongType", 200, R"({"valid":"true"})", {kAlertSupport, "hide progress"}, false},
        // The parser quotes the string it stopped in: the key must not reach the console.
        ServiceCase{"EchoesTheKey", 200, "{\"" + kKey + "\x01\"}", {kAlertSupport, "hide progress"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The URL is taken before closing, so it names a port nothing listens on and the connection is
// refused outright.
TEST_F(LookupServiceTest, AClosedPortEndsInTheAlert)
{
    const std::string url = server.url();
    server.close();
    lookupAt(url).lookupBin(screen, kKey);
    // Three lines are expected: the progress line, the alert and the hide.
    ASSERT_TRUE(waitUntilShown(3));
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"progress: Loading...", kAlertSupport, "hide progress"}));
}

TEST_F(LookupServiceTest, AServerThatNeverAnswersEndsInTheAlertAfterTheTimeOut)
{
    // The server takes the request but never replies. Only the client's 300 ms timeout ends the
    // lookup, and that failure is the one console line.
    server.serveSilently("/bin-lookup");
    lookupAt(server.url()).lookupBin(screen, kKey);
    ASSERT_TRUE(waitUntilShown(3));
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"progress: Loading...", kAlertSupport, "hide progress"}));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0], "failure(The request timed out.)");
}

TEST_F(LookupServiceTest, AHostThatIsNoServiceAddressEndsInTheAlertWithoutSending)
{
    // Same port, but named localhost instead of the server's own URL. The lookup must refuse this
    // host before sending, so the server logs no request.
    lookupAt("http://localhost:" + std::to_string(server.port())).lookupBin(screen, kKey);
    ASSERT_TRUE(waitUntilShown(3));
    // Only the last line is pinned here; the message shown before hide progress is left open.
    EXPECT_EQ(screen->shown.back(), "hide progress");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LookupServiceTest, AReplyAfterTheScreenHasGoneStoresNothing)
{
    server.serve("/bin-lookup", 200, R"({"valid":true})");
    lookupAt(server.url()).lookupBin(screen, kKey);
    // The weak pointer shows whether the fixture's reference was the last one. The lookup must not
    // keep the screen alive through the request.
    const std::weak_ptr<RecordingScreen> watched = screen;
    screen.reset();
    ASSERT_TRUE(server.waitForRequests(1));
    const QDeadlineTimer deadline(5s);
    // With no screen there is no journal to wait on, so the loop waits for the console's first
    // line instead.
    while (!console.lines().size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    // The reply line proves the answer arrived and was handled. The empty store below therefore
    // means the reply was dropped for the missing screen, not that it never came.
    EXPECT_EQ(console.lines(), std::vector<std::string>{std::string(CardLookup::replyLine)}) << "the reply came";
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(store.all().empty());
}

TEST_F(LookupServiceTest, TwoLookupsOfOneBinGiveTwoRecords)
{
    server.serve("/bin-lookup", 200, R"({"valid":true})");
    // One CardLookup serves both calls. The second wait asks for six lines, three per lookup.
    const auto lookup = lookupAt(server.url());
    lookup.lookupBin(screen, kKey);
    ASSERT_TRUE(waitUntilShown(3));
    lookup.lookupBin(screen, kKey);
    ASSERT_TRUE(waitUntilShown(6));
    // A repeated BIN adds a second record instead of replacing the first.
    EXPECT_EQ(store.all().size(), 2u);
}

} // namespace
