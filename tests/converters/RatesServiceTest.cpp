/*
 * Tests RatesService, which decides when to fetch exchange rates, caches received replies in
 * UserDefaults and routes HTTP responses, together with RatesRequest, which builds the fetch URL.
 * Each fixture test gets its own temporary folder holding a defaults file, a ManualClock set to
 * kLastDate and a service built over both. fillCache() stores a reply as received at kLastDate,
 * and restart() rebuilds defaults and service from the file as a new launch would. Ages are tested
 * at load, where fetching starts at 24 hours, and on refresh, where it starts at 2 hours. Routing
 * tests require exactly one callback, no key in the console and an untouched cache file.
 */
#include "converters/RatesService.h"

#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Action = RatesService::RefreshAction;

constexpr const char* kHost = "https://v6.exchangerate-api.com";
// Console lines are searched for this exact string to show the key is never written out.
constexpr const char* kKey = "0123456789abcdef01234567";
// 2023-11-15 00:00:00 UTC
constexpr double kLastDate = 1700006400.0;
// Seconds in one hour; ages are set as kLastDate plus a number of hours times this.
constexpr double kHour = 3600.0;

// EUR 0.5 and JPY 150.25 are exact in binary floating point, so the equality checks on decoded and
// cached rates compare exact values.
const char* const kReplyBody = R"({
    "result": "success",
    "documentation": "https://www.exchangerate-api.com/docs",
    "terms_of_use": "https://www.exchangerate-api.com/terms",
    "time_last_update_unix": 1700006401,
    "time_last_update_utc": "Wed, 15 Nov 2023 00:00:01 +0000",
    "time_next_update_unix": 1700092801,
    "time_next_update_utc": "Thu, 16 Nov 2023 00:00:01 +0000",
    "base_code": "USD",
    "conversion_rates": {"USD": 1, "EUR": 0.5, "JPY": 150.25}
})";

// value() requires this body to decode; the routing tests feed the same body to
// handleRatesResponse.
LatestCurrency sampleReply()
{
    return LatestCurrency::decode(kReplyBody).value();
}

// Reads the whole file as raw bytes, used to compare the defaults file before and after a response
// is handled.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RatesServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer;
        // on success it then holds the new folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvolen-rates-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Defaults and service are optionals so they can be built once the folder exists and
        // rebuilt by restart().
        m_defaults.emplace(file());
        m_service.emplace(*m_defaults, m_clock, kHost, kKey);
    }
    void TearDown() override
    {
        // The service is destroyed before the defaults it was built with, and both before the
        // folder is removed; the error_code overload keeps a failed removal from throwing.
        m_service.reset();
        m_defaults.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    std::filesystem::path file() const { return m_folder / "UserDefaults.plist"; }
    platform::UserDefaults& defaults() { return *m_defaults; }
    RatesService& service() { return *m_service; }

    // A cached reply received at kLastDate, as a previous run left it.
    void fillCache()
    {
        // The clock is set first because ratesReceived stores the current clock value as the last
        // rates date.
        m_clock.set(kLastDate);
        service().ratesReceived(sampleReply());
    }
    // Reads the file again, as the next start of the application does.
    void restart()
    {
        // The old service goes first, then emplace destroys the old defaults and reads the file
        // again, so the new pair sees only what was written to disk.
        m_service.reset();
        m_defaults.emplace(file());
        m_service.emplace(*m_defaults, m_clock, kHost, kKey);
    }

    // Protected so tests can move the clock and read the captured console lines directly.
    testsupport::ManualClock m_clock{kLastDate};
    platform::ConsoleCapture m_console;

private:
    std::filesystem::path m_folder;
    std::optional<platform::UserDefaults> m_defaults;
    std::optional<RatesService> m_service;
};

// ---- the rule at load ----

TEST_F(RatesServiceTest, LoadWithoutCacheFetchesAndConvertsNothing)
{
    // With nothing stored, the plan has no rates to show and asks for a fetch.
    const auto plan = service().loadCachedRates();
    EXPECT_TRUE(plan.fetch);
    EXPECT_FALSE(plan.cachedRates);
}

// One age case: the test name, the clock's offset from kLastDate in hours (negative puts the clock
// behind the stored date), and whether a fetch is expected.
struct AgeCase {
    const char* name;
    double hours;
    bool fetches;
};

class RatesLoadRule : public RatesServiceTest, public testing::WithParamInterface<AgeCase> {};

TEST_P(RatesLoadRule, AppliesTheCacheAndFetchesFrom24Hours)
{
    fillCache();
    // Restarting makes the load read the cache back from the file rather than from the service
    // that wrote it.
    restart();
    m_clock.set(kLastDate + GetParam().hours * kHour);
    const auto plan = service().loadCachedRates();
    ASSERT_TRUE(plan.cachedRates);
    EXPECT_EQ(*plan.cachedRates, sampleReply().conversionRates);
    // Cached rates are applied at every age and only the fetch depends on it: 23.99 hours gives no
    // fetch, exactly 24.0 hours does, and a clock behind the stored date never fetches.
    EXPECT_EQ(plan.fetch, GetParam().fetches);
}

INSTANTIATE_TEST_SUITE_P(Ages, RatesLoadRule,
                         testing::Values(AgeCase{"JustFetched", 0.0, false}, AgeCase{"At23_99Hours", 23.99, false},
                                         AgeCase{"At24Hours", 24.0, true}, AgeCase{"AWeekOld", 168.0, true},
                                         AgeCase{"ClockBeforeLastDate", -5.0, false},
                                         AgeCase{"ClockFarBeforeLastDate", -1000.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatesServiceTest, LoadWithCacheButNoLastDateAppliesAndFetches)
{
    fillCache();
    // Without a stored date the cached rates are still returned, but a fetch is planned.
    defaults().removeObject(RatesCache::lastDateKey);
    const auto plan = service().loadCachedRates();
    EXPECT_TRUE(plan.cachedRates);
    EXPECT_TRUE(plan.fetch);
}

TEST_F(RatesServiceTest, LastDateThatIsNotAFiniteNumberCountsAsZero)
{
    fillCache();
    // A string under the date key reads as 0.0, while an integer is converted, 1700000000 to
    // 1700000000.0.
    defaults().setString(RatesCache::lastDateKey, "yesterday");
    EXPECT_EQ(service().cache().lastRatesDate(), 0.0);
    defaults().setInteger(RatesCache::lastDateKey, 1700000000);
    EXPECT_EQ(service().cache().lastRatesDate(), 1700000000.0);
    // A moment that never comes would stop every fetch for good.
    defaults().setDouble(RatesCache::lastDateKey, std::numeric_limits<double>::infinity());
    EXPECT_EQ(service().cache().lastRatesDate(), 0.0);
    // With the date read as 0.0 the age is very large, so the load plans a fetch.
    EXPECT_TRUE(service().loadCachedRates().fetch);
}

// One corruption: the test name and a function that stores a wrong value under the cache key.
struct BadBlob {
    const char* name;
    void (*store)(platform::UserDefaults& defaults);
};

class RatesBadCache : public RatesServiceTest, public testing::WithParamInterface<BadBlob> {};

TEST_P(RatesBadCache, CountsAsNoCache)
{
    fillCache();
    GetParam().store(defaults());
    m_console.clear();
    // Any unusable value under currencyExchange counts as no cache: no rates, and a fetch.
    const auto plan = service().loadCachedRates();
    EXPECT_FALSE(plan.cachedRates);
    EXPECT_TRUE(plan.fetch);
}

// Covers wrong value types, bytes that start with the binary magic but stop short, an empty blob,
// and the reply's JSON text stored as bytes instead of a property list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatesBadCache,
    testing::Values(BadBlob{"Text", [](platform::UserDefaults& d) { d.setString("currencyExchange", "{}"); }},
                    BadBlob{"Number", [](platform::UserDefaults& d) { d.setDouble("currencyExchange", 1.0); }},
                    BadBlob{"Garbage",
                            [](platform::UserDefaults& d) {
                                d.setData("currencyExchange", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2});
                            }},
                    BadBlob{"EmptyBlob", [](platform::UserDefaults& d) { d.setData("currencyExchange", {}); }},
                    BadBlob{"JsonBytes",
                            [](platform::UserDefaults& d) {
                                const std::string body = kReplyBody;
                                d.setData("currencyExchange", {body.begin(), body.end()});
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the rule for the refresh key ----

class RatesRefreshRule : public RatesServiceTest, public testing::WithParamInterface<AgeCase> {};

TEST_P(RatesRefreshRule, FetchesFromTwoHoursOtherwiseOnlyShowsTheOverlay)
{
    fillCache();
    // Unlike the load tests there is no restart, so the refresh reads the state left by the
    // running service.
    m_clock.set(kLastDate + GetParam().hours * kHour);
    m_console.clear();
    const Action action = service().refreshRates();
    // Ages of 2 hours or more fetch; 1.99 hours only shows the overlay, 2.0 fetches, and a clock
    // behind the stored date also only shows the overlay.
    EXPECT_EQ(action, GetParam().fetches ? Action::fetch : Action::showOverlayBriefly);
    // Each refresh writes exactly one console line, matched here character for character.
    ASSERT_EQ(m_console.lines().size(), 1u);
    EXPECT_EQ(m_console.lines()[0], GetParam().fetches
                                        ? "greater/equal to 2 hours difference"
                                        : "less then 2 hours difference so no need to fetch latest rates");
}

INSTANTIATE_TEST_SUITE_P(Ages, RatesRefreshRule,
                         testing::Values(AgeCase{"JustFetched", 0.0, false}, AgeCase{"At1_99Hours", 1.99, false},
                                         AgeCase{"At2Hours", 2.0, true}, AgeCase{"At23Hours", 23.0, true},
                                         AgeCase{"ClockBeforeLastDate", -3.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatesServiceTest, RefreshWithoutAnyFetchYetFetches)
{
    // No reply has been received, so even with the clock at kLastDate the refresh fetches.
    m_clock.set(kLastDate);
    EXPECT_EQ(service().refreshRates(), Action::fetch);
}

TEST_F(RatesServiceTest, OverlayOnlyRefreshLastsTwoSeconds)
{
    // The overlay-only refresh must last exactly two seconds and show this label.
    EXPECT_EQ(RatesService::overlayOnlyDuration, std::chrono::seconds(2));
    EXPECT_EQ(RatesService::progressLabel, "Updating Latest Prices...");
}

// ---- a successful reply ----

TEST_F(RatesServiceTest, ReceivedReplyIsCachedWithTheMomentItArrived)
{
    // A fractional offset checks that the stored date keeps sub-second precision: 1700006400 +
    // 42.25 must read back as 1700006442.25.
    m_clock.set(kLastDate + 42.25);
    const auto rates = service().ratesReceived(sampleReply());
    EXPECT_EQ(rates, sampleReply().conversionRates);
    ASSERT_FALSE(m_console.lines().empty());
    // The reply's description must be the first console line written.
    EXPECT_EQ(m_console.lines().front(), sampleReply().description());

    restart();
    // After a restart the date is read straight from the defaults under lastDate, and the cached
    // reply must equal the one received.
    EXPECT_EQ(defaults().realForKey("lastDate"), kLastDate + 42.25);
    EXPECT_EQ(service().cache().loadRatesCache(), sampleReply());
}

TEST_F(RatesServiceTest, NewReplyReplacesTheWholeCache)
{
    fillCache();
    LatestCurrency newer = sampleReply();
    // The newer reply has no JPY rate, so loading it back unchanged shows the old cache was
    // replaced, not merged.
    newer.conversionRates = {{"USD", 1.0}, {"EUR", 0.75}};
    m_clock.set(kLastDate + 30 * kHour);
    service().ratesReceived(newer);
    restart();
    EXPECT_EQ(service().cache().loadRatesCache(), newer);
    EXPECT_EQ(service().cache().lastRatesDate(), kLastDate + 30 * kHour);
}

TEST_F(RatesServiceTest, ReplyThatCannotBeCachedClearsTheCacheButKeepsTheDate)
{
    fillCache();
    LatestCurrency unencodable = sampleReply();
    // An embedded NUL makes the reply impossible to encode as a property list.
    unencodable.documentation = std::string("a\0b", 3);
    m_clock.set(kLastDate + kHour);
    service().ratesReceived(unencodable);
    restart();
    // The old cache is removed rather than kept, while the date still moves to the receipt time
    // one hour after kLastDate; the next load then fetches because no rates are cached.
    EXPECT_FALSE(defaults().contains("currencyExchange"));
    EXPECT_EQ(service().cache().lastRatesDate(), kLastDate + kHour);
    EXPECT_TRUE(service().loadCachedRates().fetch);
}

// ---- routing a response ----

struct ResponseCase {
    // Fields: the test name, the HTTP status or nullopt when no response came, the body, the
    // transport error text, the expected success, and the expected failure message.
    const char* name;
    std::optional<int> status;
    std::string body;
    std::string error;
    bool succeeds;
    std::string_view message;
};

class RatesResponseRouting : public RatesServiceTest, public testing::WithParamInterface<ResponseCase> {};

TEST_P(RatesResponseRouting, EndsInOneCallbackAndNeverTouchesTheCache)
{
    fillCache();
    // The defaults file's bytes are captured so that routing can be shown to write nothing.
    const std::string before = readFile(file());
    const ResponseCase& c = GetParam();
    int successes = 0;
    std::vector<std::string> failures;
    m_console.clear();
    // Both callbacks are counted, and success and failure together must come to exactly one call.
    service().handleRatesResponse(
        RatesService::Response{c.status, c.body, c.error}, [&](const LatestCurrency&) { ++successes; },
        [&](const std::string& message) { failures.push_back(message); });

    if (c.succeeds) {
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(failures.empty());
    } else {
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], c.message);
        EXPECT_EQ(m_console.lines().size(), 1u) << "a failure is written to the console";
    }
    // No line may contain the key, including the transport error that embeds the full URL.
    for (const auto& line : m_console.lines())
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(readFile(file()), before);
}

const std::string kMissingRates = [] {
    std::string body = kReplyBody;
    // Renames the 18-character "conversion_rates" member, quotes included, to "rates", so a
    // required key is missing.
    body.replace(body.find("\"conversion_rates\""), 18, "\"rates\"");
    return body;
}();
const std::string kWrongType = [] {
    std::string body = kReplyBody;
    // The first "1700006401," is the time_last_update_unix value; replacing its 11 characters
    // quotes the number, giving a string where an integer is required.
    body.replace(body.find("1700006401,"), 11, "\"1700006401\",");
    return body;
}();
// kReplyBody + 1 skips the opening brace, so two extra members come before the reply's own and the
// object stays valid.
const std::string kExtraKeys = std::string(R"({"provider": "x", "rates": [1],)") + (kReplyBody + 1);
// The transport error repeats the full request URL with the key in it.
const std::string kTransportError =
    std::string("Error transferring ") + kHost + "/v6/" + kKey + "/latest/USD - server replied: Connection refused";

// Any 2xx status with a valid body succeeds, as 200 and 299 show; 403 gets the forbidden message;
// other statuses, bodies that fail to decode and missing responses get the general message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatesResponseRouting,
    testing::Values(
        ResponseCase{"Ok", 200, kReplyBody, "", true, ""},
        ResponseCase{"OkWithExtraKeys", 200, kExtraKeys, "", true, ""},
        ResponseCase{"Status299", 299, kReplyBody, "", true, ""},
        ResponseCase{"BadRequest", 400, R"({"result":"error"})", "", false, RatesService::generalErrorMessage},
        ResponseCase{"Forbidden", 403, "", "", false, RatesService::forbiddenErrorMessage},
        ResponseCase{"ServerError", 500, kReplyBody, "", false, RatesService::generalErrorMessage},
        ResponseCase{"Redirect", 300, kReplyBody, "", false, RatesService::generalErrorMessage},
        ResponseCase{"NotFound", 404, "", "", false, RatesService::generalErrorMessage},
        ResponseCase{"MissingKey", 200, kMissingRates, "", false, RatesService::generalErrorMessage},
        ResponseCase{"WrongType", 200, kWrongType, "", false, RatesService::generalErrorMessage},
        ResponseCase{"EmptyBody", 200, "", "", false, RatesService::generalErrorMessage},
        ResponseCase{"HtmlBody", 200, "<html>gateway</html>", "", false, RatesService::generalErrorMessage},
        ResponseCase{"NoConnection", std::nullopt, "", kTransportError, false, RatesService::generalErrorMessage},
        ResponseCase{"TimedOut", std::nullopt, "", "Operation timed out", false, RatesService::generalErrorMessage},
        ResponseCase{"NoResponseNoReason", std::nullopt, "", "", false, RatesService::generalErrorMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatesServiceTest, SuccessHandsOverTheDecodedReply)
{
    // The overload without callbacks returns an outcome carrying the decoded reply.
    const auto outcome = service().handleRatesResponse({200, kReplyBody, ""});
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(*outcome.reply, sampleReply());
}

TEST_F(RatesServiceTest, MessagesAreTheServiceTexts)
{
    EXPECT_EQ(RatesService::generalErrorMessage,
              "There is some error. Please try later.\nIf the problem persists, do drop us an email.");
    EXPECT_EQ(RatesService::forbiddenErrorMessage,
              "There is some error. Please try later.\nIf the problem persists, look for an update in App Store and "
              "drop us an email with your details.");
    EXPECT_EQ(RatesService::errorAlertTitle, "Error");
    EXPECT_EQ(RatesService::errorAlertAction, "Okay");
}

// ---- the request ----

TEST(RatesRequestTest, IsAGetOfTheLatestUsdRatesWithTheKeyInThePath)
{
    // The key is a path segment, there are no query items or headers, and redactedUrl puts a
    // marker in the key's place for logging.
    const auto request = RatesRequest::latest(kHost, kKey);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->url, std::string(kHost) + "/v6/" + kKey + "/latest/USD");
    EXPECT_TRUE(request->queryItems.empty());
    EXPECT_TRUE(request->headers.empty());
    EXPECT_EQ(request->redactedUrl, std::string(kHost) + "/v6/<rates key>/latest/USD");
}

// One endpoint case: the name, host, key, and the expected URL or nullopt when no request may be
// formed.
struct EndpointCase {
    const char* name;
    const char* host;
    const char* key;
    std::optional<std::string> url;
};

class RatesRequestEndpoint : public testing::TestWithParam<EndpointCase> {};

TEST_P(RatesRequestEndpoint, IsFormedOnlyFromAUsableHostAndKey)
{
    platform::ConsoleCapture console;
    const auto request = RatesRequest::latest(GetParam().host, GetParam().key);
    ASSERT_EQ(request.has_value(), GetParam().url.has_value());
    if (request) {
        EXPECT_EQ(request->url, *GetParam().url);
    } else {
        // A refusal writes exactly one console line.
        ASSERT_EQ(console.lines().size(), 1u);
        // Skipped for an empty key, because finding an empty string always succeeds at position 0.
        if (*GetParam().key) {
            EXPECT_EQ(console.lines()[0].find(GetParam().key), std::string::npos) << console.lines()[0];
        }
    }
}

// A trailing slash on the host is not doubled, plain http is accepted only for the loopback
// address, and an empty host or one with a query is refused; the key is percent-encoded into one
// segment, '/' to %2F, '?' to %3F and '#' to %23, while a key of ".." or an empty key is refused.
INSTANTIATE_TEST_SUITE_P(Cases, RatesRequestEndpoint,
                         testing::Values(EndpointCase{"TrailingSlash", "https://rates.example/", kKey,
                                                      "https://rates.example/v6/0123456789abcdef01234567/latest/USD"},
                                         EndpointCase{"LoopbackPlainHttp", "http://127.0.0.1:8123", kKey,
                                                      "http://127.0.0.1:8123/v6/0123456789abcdef01234567/latest/USD"},
                                         EndpointCase{"RemotePlainHttp", "http://rates.example", kKey, std::nullopt},
                                         EndpointCase{"NoHost", "", kKey, std::nullopt},
                                         EndpointCase{"HostWithQuery", "https://rates.example?x=1", kKey, std::nullopt},
                                         EndpointCase{"KeyOfAnotherForm", kHost, "Key-Of_another.form~1",
                                                      std::string(kHost) + "/v6/Key-Of_another.form~1/latest/USD"},
                                         EndpointCase{"KeyWithPathIsOneSegment", kHost, "../../latest/EUR?x#y",
                                                      std::string(kHost) +
                                                          "/v6/..%2F..%2Flatest%2FEUR%3Fx%23y/latest/USD"},
                                         EndpointCase{"DotDotKey", kHost, "..", std::nullopt},
                                         EndpointCase{"EmptyKey", kHost, "", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RatesRequestTest, ShippedConfigurationFormsARequest)
{
    // The resource folder comes from TARVOLEN_RESOURCE_DIR, and the test fails if it is not set.
    const char* resources = std::getenv("TARVOLEN_RESOURCE_DIR");
    ASSERT_NE(resources, nullptr);
    const auto config = platform::Configuration::fromFile(std::string(resources) + "/Configuration.json");
    // The shipped host and key must pass the same checks as the endpoint cases above.
    EXPECT_TRUE(RatesRequest::latest(config.ratesHost(), config.ratesKey()));
}

} // namespace

namespace {

using Outcome = platform::HttpOutcome<std::string>;
using Kind = platform::HttpError::Kind;

// What the client delivers, read the way the rates rules need it.
TEST(RatesResponseFromOutcome, KeepsTheBodyARefusedStatusOrWhyNothingCame)
{
    // A success keeps status 200 and the body, with no error text.
    const auto ok = RatesService::Response::from(Outcome::success("{}", platform::HttpResponse{200, {}}));
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.body, "{}");
    EXPECT_TRUE(ok.error.empty());

    // A refused status keeps only its code, with empty body and error, so routing decides by the
    // code; 403 then gets the forbidden message.
    const auto refused = RatesService::Response::from(
        Outcome::failure(platform::HttpError(Kind::unacceptableStatus, "status 403"), platform::HttpResponse{403, {}}));
    EXPECT_EQ(refused.statusCode, 403);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_TRUE(refused.error.empty()) << "a refused status is routed by its code";

    // With no response the status is absent and the client's error text is kept.
    const auto silent =
        RatesService::Response::from(Outcome::failure(platform::HttpError(Kind::timedOut, "timed out"), std::nullopt));
    EXPECT_FALSE(silent.statusCode);
    EXPECT_EQ(silent.error, "timed out");

    // A body-too-large failure drops the 200 status so it cannot be routed as a success, and keeps
    // its error text.
    const auto tooLarge = RatesService::Response::from(
        Outcome::failure(platform::HttpError(Kind::bodyTooLarge, "too large"), platform::HttpResponse{200, {}}));
    EXPECT_FALSE(tooLarge.statusCode) << "a 2xx reply the client refused is no reply to decode";
    EXPECT_EQ(tooLarge.error, "too large");
}

} // namespace
