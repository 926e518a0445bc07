/*
 * Checks CardLookup from the request it builds to what the screen shows and what the store keeps.
 * A scripted HTTP client records each transfer and completes it only when the test answers, oldest
 * first. A manual main queue holds the tasks a reply schedules until drain() runs them, so tests
 * can look at the state between steps. A RecordingScreen logs each visible change as text in
 * order. Most tests follow the same order: lookupBin, then answer, then drain.
 */
#include "cards/CardLookup.h"
#include "platform/core/Console.h"
#include "platform/core/MainQueue.h"
#include "platform/core/ManualMainQueue.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "tests/cards/LookupTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using lookuptest::RecordingScreen;
using platform::HttpError;
using platform::HttpOutcome;
using platform::HttpResponse;

const std::string kSupport(CardLookup::supportText);
const std::string kUpdate(CardLookup::updateText);
// A key that is easy to find, so the outcome test can check that no console line ever contains it.
const std::string kKey = "s3cr3t-Key";

// An HTTP client whose transfers the test answers by hand.
class ScriptedHttpClient final : public platform::HttpClient {
public:
    using Transfer = HttpClient::Transfer;
    using TransferResult = HttpClient::TransferResult;

    explicit ScriptedHttpClient(platform::MainQueue& queue) : HttpClient(queue) {}

    // Completes the oldest unanswered transfer; with none pending, the assertion fails and returns
    // from this helper only, not from the calling test.
    void answer(TransferResult result)
    {
        ASSERT_FALSE(m_pending.empty()) << "no request to answer";
        // The callback is taken out and erased before it runs, so a callback that starts another
        // transfer appends to the list safely and cannot be answered twice.
        auto done = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        done(std::move(result));
    }

    // Every transfer started, in order and never cleared, so tests can read its url and headers.
    std::vector<Transfer> sent;

private:
    // Only records the transfer; nothing completes until answer() is called.
    void startTransfer(Transfer transfer, TransferDone done) override
    {
        sent.push_back(std::move(transfer));
        m_pending.push_back(std::move(done));
    }
    std::vector<TransferDone> m_pending;
};

// A reply that arrived, with the given status, empty headers and no transport error; a 400 is also
// built this way, and the client under test decides that it fails.
ScriptedHttpClient::TransferResult reply(int status, std::string body)
{
    return {HttpResponse{status, {}}, std::move(body), std::nullopt};
}

// A transfer with no response and an empty body, failing with the given kind.
ScriptedHttpClient::TransferResult noReply(HttpError::Kind kind)
{
    return {std::nullopt, {}, HttpError(kind, "nothing came back")};
}

class CardLookupTest : public ::testing::Test {
protected:
    // Sends a lookup of the screen's field and answers it.
    void lookUp(ScriptedHttpClient::TransferResult answer)
    {
        lookup.lookupBin(screen, kKey);
        client.answer(std::move(answer));
        // Runs what the reply queued, such as hiding the overlay and finishing the lookup.
        queue.drain();
    }

    // Matches a substring of any captured line, because the tests only know a fixed part of the
    // line.
    bool consoleShows(const std::string& text) const
    {
        for (const auto& line : console.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Members are built in declaration order, so the capture starts first, the queue exists before
    // the client that takes it, and the store exists before the lookup that uses it.
    platform::ConsoleCapture console;
    platform::ManualMainQueue queue;
    ScriptedHttpClient client{queue};
    lookuptest::TemporaryStore store;
    // The base URL ends in a slash, yet the expected URL has a single slash before bin-lookup,
    // just as the base without one gives.
    CardLookup lookup{client, queue, store.lookupStore(), {"https://lookup.example/", "account-1"}};
    // Six digits with a space, the shortest field that is sent.
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>("1234 56");
};

// --- The request ---------------------------------------------------------

struct FieldCase {
    const char* name;
    const char* field;
    // No value means the field is refused before any request.
    std::optional<std::string> sent;
};

class LookupBinTest : public CardLookupTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(LookupBinTest, SendsTheFieldWithoutSpacesFromSixCharactersOn)
{
    screen->field = GetParam().field;
    lookup.lookupBin(screen, kKey);
    // Below six characters the screen shows only the minimum message in red, and no transfer is
    // started.
    if (!GetParam().sent) {
        EXPECT_EQ(screen->shown, std::vector<std::string>{"red message: " + std::string(CardLookup::minimumMessage)});
        EXPECT_TRUE(client.sent.empty());
        return;
    }
    EXPECT_EQ(screen->shown, std::vector<std::string>{"progress: Loading..."});
    ASSERT_EQ(client.sent.size(), 1u);
    // The query lists api-key, bin-number, then user-id, the sorted order of the parameter map.
    EXPECT_EQ(client.sent[0].url, "https://lookup.example/bin-lookup?api-key=" + kKey +
                                      "&bin-number=" + *GetParam().sent + "&user-id=account-1");
    // The key also goes in a header, so it travels twice.
    EXPECT_EQ(client.sent[0].headers, (std::map<std::string, std::string>{{"api-key", kKey}}));
}

// FiveDigitsManySpaces shows that spaces are dropped before counting, so " 1 2 3 4 5 " is five and
// is refused; twelve digits shows there is no upper limit.
INSTANTIATE_TEST_SUITE_P(Fields, LookupBinTest,
                         ::testing::Values(FieldCase{"Empty", "", std::nullopt},
                                           FieldCase{"FiveDigits", "1234 5", std::nullopt},
                                           FieldCase{"FiveDigitsManySpaces", " 1 2 3 4 5 ", std::nullopt},
                                           FieldCase{"SixDigits", "1234 56", "123456"},
                                           FieldCase{"EightDigits", "1234 5678", "12345678"},
                                           FieldCase{"TwelveDigitsNoUpperBound", "1234 5678 9012", "123456789012"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardLookupRequestTest, CarriesTheKeyInQueryAndHeaderMaskedAndAnEmptyKeyAllTheSame)
{
    // An empty key still produces a query entry and a header, and api-key is the only masked name.
    const auto request = CardLookup::lookupRequest({"https://lookup.example", "account-1"}, "123456", "");
    EXPECT_EQ(request.url, "https://lookup.example/bin-lookup");
    EXPECT_EQ(request.parameters, (std::map<std::string, std::string>{
                                      {"bin-number", "123456"}, {"user-id", "account-1"}, {"api-key", ""}}));
    EXPECT_EQ(request.headers, (std::map<std::string, std::string>{{"api-key", ""}}));
    EXPECT_EQ(request.maskedNames, (std::set<std::string>{"api-key"}));
    EXPECT_EQ(CardLookup::binText("1234 5678 90"), "1234567890");
    EXPECT_EQ(CardLookup::binText("12\t34"), "12\t34") << "only spaces are dropped";
}

// --- Routing the client's outcome ----------------------------------------

struct RouteCase {
    const char* name;
    std::optional<int> status;
    HttpError::Kind kind;
    // For example, the Decoded row expects the success callback, so its error kind is never used.
    std::optional<std::string> failureText; // nothing: the success callback
};

class RouteLookupResponseTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteLookupResponseTest, EveryFailureIsPrintedAndGetsATextForTheAlert)
{
    const auto& row = GetParam();
    // With no status, the failure carries no response at all.
    const auto response =
        row.failureText ? HttpOutcome<BinNumber>::failure(HttpError(row.kind, "what went wrong"),
                                                          row.status ? std::optional<HttpResponse>({*row.status, {}})
                                                                     : std::nullopt)
                        : HttpOutcome<BinNumber>::success(BinNumber{}, HttpResponse{200, {}});
    platform::ConsoleCapture console;
    std::vector<std::string> calls;
    CardLookup::routeLookupResponse(
        response, [&](BinNumber) { calls.push_back("success"); },
        [&](std::string message) { calls.push_back("failure: " + message); });

    if (!row.failureText) {
        EXPECT_EQ(calls, std::vector<std::string>{"success"});
        EXPECT_TRUE(console.lines().empty());
        return;
    }
    EXPECT_EQ(calls, std::vector<std::string>{"failure: " + *row.failureText});
    // Each failure prints exactly one line in the form failure(message); success prints nothing.
    EXPECT_EQ(console.lines(), std::vector<std::string>{"failure(what went wrong)"});
}

// Only 403 maps to the update text; every other failure, whether status, decoding, missing
// response, timeout or oversized body, maps to the support text.
INSTANTIATE_TEST_SUITE_P(Outcomes, RouteLookupResponseTest,
                         ::testing::Values(RouteCase{"Decoded", 200, HttpError::Kind::noResponse, std::nullopt},
                                           RouteCase{"Http400", 400, HttpError::Kind::unacceptableStatus, kSupport},
                                           RouteCase{"Http403", 403, HttpError::Kind::unacceptableStatus, kUpdate},
                                           RouteCase{"Http500", 500, HttpError::Kind::unacceptableStatus, kSupport},
                                           RouteCase{"Http404", 404, HttpError::Kind::unacceptableStatus, kSupport},
                                           RouteCase{"UndecodableBody", 200, HttpError::Kind::decodingFailed, kSupport},
                                           RouteCase{"NoResponse", std::nullopt, HttpError::Kind::noResponse, kSupport},
                                           RouteCase{"TimedOut", std::nullopt, HttpError::Kind::timedOut, kSupport},
                                           RouteCase{"BodyTooLarge", 200, HttpError::Kind::bodyTooLarge, kSupport}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- What the user sees, in order ------------------------------------------

struct ReplyCase {
    const char* name;
    ScriptedHttpClient::TransferResult answer;
    std::vector<std::string> shown; // after "progress: Loading..."
    // Whether exactly one record ends up in the store.
    bool stored;
};

class LookupOutcomeTest : public CardLookupTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LookupOutcomeTest, EveryOutcomeHidesTheOverlayAndTellsTheUser)
{
    lookUp(GetParam().answer);

    std::vector<std::string> expected{"progress: Loading..."};
    expected.insert(expected.end(), GetParam().shown.begin(), GetParam().shown.end());
    EXPECT_EQ(screen->shown, expected);
    // Nothing may be left on the queue once the outcome has been handled.
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(store.all().size(), GetParam().stored ? 1u : 0u);
    // Masking holds for every outcome: no printed line shows the key.
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

const std::string kAlertSupport = "alert: Error | " + kSupport + " | Okay";

// An api-error that is absent, 0 or -1 counts as success and stores. Code 1 shows the service
// message, or the support text when there is none. Code 2 shows the support text even with a
// message. A code too big for 32 bits shows its message. Service errors hide progress before the
// red message, while transport and decoding failures, including a field of the wrong type, show
// the alert first.
INSTANTIATE_TEST_SUITE_P(
    Replies, LookupOutcomeTest,
    ::testing::Values(
        ReplyCase{
            "SuccessWithoutApiError", reply(200, R"({"valid":true})"), {"hide progress", "details: 1234 56"}, true},
        ReplyCase{
            "SuccessWithApiErrorZero", reply(200, R"({"api-error":0})"), {"hide progress", "details: 1234 56"}, true},
        ReplyCase{"SuccessWithApiErrorMinusOne",
                  reply(200, R"({"api-error":-1})"),
                  {"hide progress", "details: 1234 56"},
                  true},
        ReplyCase{"ServiceErrorWithMessage",
                  reply(200, R"({"api-error":1,"api-error-msg":"Invalid BIN"})"),
                  {"hide progress", "red message: Invalid BIN"},
                  false},
        ReplyCase{"ServiceErrorWithoutMessage",
                  reply(200, R"({"api-error":1})"),
                  {"hide progress", "red message: " + kSupport},
                  false},
        ReplyCase{"ServiceErrorTwo",
                  reply(200, R"({"api-error":2,"api-error-msg":"Rate limit"})"),
                  {"hide progress", "red message: " + kSupport},
                  false},
        ReplyCase{"ServiceErrorHugeCode",
                  reply(200, R"({"api-error":9000000000,"api-error-msg":"Odd"})"),
                  {"hide progress", "red message: Odd"},
                  false},
        ReplyCase{"Http400", reply(400, "{}"), {kAlertSupport, "hide progress"}, false},
        ReplyCase{"Http403", reply(403, "{}"), {"alert: Error | " + kUpdate + " | Okay", "hide progress"}, false},
        ReplyCase{"Http500", reply(500, "{}"), {kAlertSupport, "hide progress"}, false},
        ReplyCase{"NotJson", reply(200, "<html>"), {kAlertSupport, "hide progress"}, false},
        ReplyCase{"FieldOfTheWrongType", reply(200, R"({"valid":"true"})"), {kAlertSupport, "hide progress"}, false},
        ReplyCase{"NoResponse", noReply(HttpError::Kind::noResponse), {kAlertSupport, "hide progress"}, false},
        ReplyCase{"TimedOut", noReply(HttpError::Kind::timedOut), {kAlertSupport, "hide progress"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The card number in the reply is ignored; the record keeps the field as typed, space included.
TEST_F(CardLookupTest, ASuccessStoresTheNumberAsTypedAndOpensTheRecordReadBack)
{
    lookUp(reply(200, R"({"card-number":"ignored","issuer":"Bank","valid":true})"));
    ASSERT_EQ(screen->records.size(), 1u);
    const auto stored = store.all();
    ASSERT_EQ(stored.size(), 1u);
    // This compares pointers, so the screen must get the very object fetched back from the store.
    EXPECT_EQ(stored[0], screen->records[0]) << "the result screen gets the record read back, not the reply";
    EXPECT_EQ(stored[0]->cardnumber(), "1234 56");
    EXPECT_EQ(stored[0]->issuer(), "Bank");
    EXPECT_TRUE(consoleShows(std::string(CardLookup::replyLine)));
}

// handleLookupReply prints the reply line at once but only queues its work, so nothing is shown or
// stored until the queue drains.
TEST_F(CardLookupTest, TheOverlayIsHiddenBeforeTheLookupIsStored)
{
    BinNumber answer;
    answer.valid = true;
    lookup.handleLookupReply(answer, screen);
    EXPECT_EQ(console.lines(), std::vector<std::string>{std::string(CardLookup::replyLine)});
    EXPECT_EQ(queue.pending(), 2u) << "two tasks: hide, then finish";
    EXPECT_TRUE(screen->shown.empty()) << "nothing happens before the queue runs";
    EXPECT_TRUE(store.all().empty());
    queue.drain();
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"hide progress", "details: 1234 56"}));
}

// The alert appears at once, and hiding the overlay waits for the next drain.
TEST_F(CardLookupTest, TheAlertComesFirstAndTheOverlayGoesOnTheNextTurn)
{
    lookup.showErrorAlert("message", screen);
    EXPECT_EQ(screen->shown, std::vector<std::string>{"alert: Error | message | Okay"});
    queue.drain();
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"alert: Error | message | Okay", "hide progress"}));
}

// Records are not deduplicated by number; each success adds one, whether valid is true or false.
TEST_F(CardLookupTest, TwoLookupsOfOneBinGiveTwoRecords)
{
    lookUp(reply(200, R"({"valid":true})"));
    lookUp(reply(200, R"({"valid":false})"));
    EXPECT_EQ(store.all().size(), 2u);
    EXPECT_EQ(screen->records.size(), 2u);
}

class ScreenGoneTest : public CardLookupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenGoneTest, AnOutcomeAfterTheScreenHasGoneStoresNothingAndTouchesNothing)
{
    lookup.lookupBin(screen, kKey);
    // The lookup must hold the screen weakly, or the pointer would not expire here.
    const std::weak_ptr<RecordingScreen> watched = screen;
    screen.reset();
    EXPECT_TRUE(watched.expired()) << "the request does not keep the screen";
    const std::string body = GetParam();
    // The parameter "400" selects an HTTP 400 reply; any other parameter is a 200 body.
    client.answer(body == "400" ? reply(400, "{}") : reply(200, body));
    queue.drain();
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(queue.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ScreenGoneTest,
                         ::testing::Values(R"({"valid":true})", R"({"api-error":1,"api-error-msg":"x"})", "400"));

// An exclusive transaction on a second connection locks the file, so the lookup's save fails.
TEST_F(CardLookupTest, AFailedSaveIsPrintedAndTheUnsavedRecordIsStillShown)
{
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(store.path().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    lookUp(reply(200, R"({"valid":true})"));

    // The lock is released only after the lookup has finished, so it is held for the whole save.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // One line for the reply and one for the save error; the details screen still opens.
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[1].rfind("Could not save. Error Domain=", 0), 0u) << console.lines()[1];
    EXPECT_EQ(screen->shown.back(), "details: 1234 56");
    EXPECT_TRUE(store.context().hasChanges()) << "the record waits for the next save";
}

// A context with a model but no persistent store fails both the save and the fetch back, so three
// lines are printed and the screen gets only progress and its hiding.
TEST_F(CardLookupTest, AFailedFetchIsPrintedAndNothingIsShown)
{
    platform::ManagedObjectContext storeless(store.container->managedObjectModel());
    CardLookup withoutStore{client, queue, LookupStore([&] { return &storeless; }), {"https://lookup.example", "id"}};
    withoutStore.lookupBin(screen, kKey);
    client.answer(reply(200, R"({"valid":true})"));
    queue.drain();
    ASSERT_EQ(console.lines().size(), 3u);
    EXPECT_EQ(console.lines()[1].rfind("Could not save. ", 0), 0u);
    EXPECT_EQ(console.lines()[2], "Failed");
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"progress: Loading...", "hide progress"}));
}

// This fixture installs no application delegate, so the store gives no context: only the reply
// line is printed and the overlay is hidden.
TEST_F(CardLookupTest, WithoutTheApplicationsDelegateNothingIsStoredOrPrinted)
{
    CardLookup withoutDelegate{client, queue, LookupStore::ofAppDelegate(), {"https://lookup.example", "id"}};
    withoutDelegate.lookupBin(screen, kKey);
    client.answer(reply(200, R"({"valid":true})"));
    queue.drain();
    EXPECT_EQ(console.lines(), std::vector<std::string>{std::string(CardLookup::replyLine)});
    EXPECT_EQ(screen->shown, (std::vector<std::string>{"progress: Loading...", "hide progress"}));
}

} // namespace
