/*
 * Tests for QtHttpClient against a local HTTP server, each running the event loop until the
 * outcome arrives. Requests send form-encoded parameters and headers; a 2xx response has its body
 * passed to a decoder, and any other status, a body over maximumBodySize or nested deeper than
 * maximumNesting, a closed port, a timeout, a refused address or an injected header fails with its
 * own error kind. The decoded counter shows whether the decoder was reached. Masked names keep
 * their values out of error descriptions but not out of the request. The last test checks
 * nestingDepth and formEncode directly.
 */
#include "platform/core/HttpClient.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/network/QtHttpClient.h"
#include "tests/support/HttpFetch.h"
#include "tests/support/LocalHttpServer.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::HttpError;
using platform::HttpOutcome;
using platform::HttpRequest;
using Kind = HttpError::Kind;
using Reply = testsupport::LocalHttpServer::Reply;

class HttpClientTest : public ::testing::Test {
protected:
    // Requests always go to the local server's base URL, with no parameters, headers or masked
    // names.
    HttpRequest request(const std::string& path) const { return HttpRequest{server.url() + path, {}, {}, {}}; }

    // Sends the request and runs the event loop until the outcome arrives.
    HttpOutcome<std::string> fetch(const HttpRequest& request, bool decodes = true)
    {
        // With decodes false the decoder fails; decoded counts every call that reaches the
        // decoder, so it stays unchanged when a request fails first.
        return testsupport::fetchAndWait(client, request, decodes, &decoded);
    }

    testsupport::LocalHttpServer server;
    platform::QtMainQueue queue;
    platform::QtHttpClient client{queue};
    int decoded = 0;
};

TEST_F(HttpClientTest, SendsTheParametersFormEncodedAndTheHeadersAndHandsTheBodyToTheDecoder)
{
    server.serve("/bin-lookup", 200, R"({"valid":true})");
    auto get = request("/bin-lookup");
    // The expected query has parameters sorted by name, the space as %20, and each of + / & = and
    // every non-ASCII byte percent-encoded; the server decodes them back to the raw value.
    get.parameters = {{"bin-number", "123456"}, {"user-id", "user 1"}, {"api-key", "k+y/&=\xC3\xA9"}};
    get.headers = {{"api-key", "k+y/&=\xC3\xA9"}};

    const auto outcome = fetch(get);

    ASSERT_TRUE(outcome.ok()) << outcome.error().description();
    EXPECT_EQ(outcome.value(), R"({"valid":true})");
    EXPECT_EQ(outcome.statusCode(), 200);
    // The response header name is looked up lower-cased.
    EXPECT_EQ(outcome.response()->headers.at("content-type"), "application/json");
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/bin-lookup");
    EXPECT_EQ(received[0].query, "api-key=k%2By%2F%26%3D%C3%A9&bin-number=123456&user-id=user%201");
    EXPECT_EQ(received[0].parameters.at("api-key"), "k+y/&=\xC3\xA9");
    EXPECT_EQ(received[0].headers.at("api-key"), "k+y/&=\xC3\xA9");
}

TEST_F(HttpClientTest, AnyStatusFrom200To299Succeeds)
{
    for (int status : {200, 201, 204, 299}) {
        // 204 is served with an empty body; the outcome still succeeds.
        server.serve("/ok", status, status == 204 ? "" : "body");
        const auto outcome = fetch(request("/ok"));
        ASSERT_TRUE(outcome.ok()) << status << ": " << outcome.error().description();
        EXPECT_EQ(outcome.statusCode(), status);
    }
}

class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<int> {};

TEST_P(HttpStatusTest, AStatusOutside200To299FailsWithTheResponseAndIsNeverDecoded)
{
    server.serve("/status", GetParam(), R"({"api-error":1})");
    const auto outcome = fetch(request("/status"));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::unacceptableStatus);
    EXPECT_EQ(outcome.statusCode(), GetParam());
    EXPECT_EQ(outcome.error().description(),
              "Response status code was unacceptable: " + std::to_string(GetParam()) + ".");
    EXPECT_EQ(decoded, 0);
}

// 199 and 300 are the nearest failing statuses on either side of the 200 to 299 range.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest, ::testing::Values(199, 300, 400, 403, 404, 500, 503));

TEST_F(HttpClientTest, ABodyThatDoesNotDecodeFailsWithTheResponse)
{
    server.serve("/bad", 200, "not json");
    const auto outcome = fetch(request("/bad"), false);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::decodingFailed);
    EXPECT_EQ(outcome.statusCode(), 200);
    // The description ends with the decoder's own message about the body.
    EXPECT_EQ(outcome.error().description(), "The response could not be decoded: cannot read not json");
}

TEST_F(HttpClientTest, ABodyOverOneMebibyteFailsWithoutReachingTheDecoder)
{
    // A body of exactly maximumBodySize bytes passes and one byte more fails, so the limit is
    // inclusive.
    server.serve("/limit", 200, std::string(platform::HttpClient::maximumBodySize, ' '));
    EXPECT_TRUE(fetch(request("/limit")).ok()) << "exactly the limit is accepted";

    server.serve("/large", 200, std::string(platform::HttpClient::maximumBodySize + 1, ' '));
    decoded = 0;
    const auto outcome = fetch(request("/large"));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::bodyTooLarge);
    EXPECT_EQ(outcome.statusCode(), 200);
    EXPECT_EQ(decoded, 0);
}

TEST_F(HttpClientTest, ABodyNestedDeeperThanTheBoundFailsWithoutReachingTheDecoder)
{
    // nested(2) gives two [ then the string "]]" then two ], depth 2; the brackets inside the
    // quotes add nothing.
    const auto nested = [](int depth) { return std::string(depth, '[') + R"("]]")" + std::string(depth, ']'); };
    server.serve("/deep", 200, nested(platform::HttpClient::maximumNesting));
    EXPECT_TRUE(fetch(request("/deep")).ok()) << "brackets inside a string do not count";
    // Exactly maximumNesting is accepted and reaches the decoder once.
    EXPECT_EQ(decoded, 1);

    server.serve("/deeper", 200, nested(100'000));
    const auto outcome = fetch(request("/deeper"));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::nestedTooDeep);
    // The 100000-deep body never reaches the decoder.
    EXPECT_EQ(decoded, 1);
}

TEST_F(HttpClientTest, AClosedPortFailsWithoutAResponse)
{
    // The URL is built while the server is open, so it names a port that is then closed.
    const auto get = request("/closed");
    server.close();
    const auto outcome = fetch(get);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::noResponse);
    EXPECT_EQ(outcome.statusCode(), std::nullopt);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersFailsAfterTheTimeOut)
{
    // 60 seconds by default; 200 ms keeps the test short.
    EXPECT_EQ(client.timeout(), 60s) << "the default";
    client.setTimeout(200ms);
    server.serveSilently("/silent");
    const auto outcome = fetch(request("/silent"));
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::timedOut);
    EXPECT_EQ(outcome.statusCode(), std::nullopt);
    // The silent server did receive the request; the client gave up waiting for an answer.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, RefusesAddressesThatAreNotServiceAddressesWithoutSendingAnything)
{
    const std::string port = std::to_string(server.port());
    // A host name, a loopback name, an unusual numeric spelling and a bracketed address followed
    // by extra text are all refused before any connection.
    for (const std::string& url : {"http://localhost:" + port + "/x", "http://127.0.081.0:" + port + "/x",
                                   "http://[::1]evil.com:" + port + "/x", std::string("http://lookup.example/x")}) {
        const auto outcome = fetch(HttpRequest{url, {}, {}, {}});
        ASSERT_FALSE(outcome.ok()) << url;
        EXPECT_EQ(outcome.error().kind(), Kind::invalidRequest) << url;
        EXPECT_EQ(outcome.response(), std::nullopt);
    }
    auto injected = request("/x");
    // A CR LF inside a header value is refused too, rather than sent as an extra header.
    injected.headers = {{"api-key", "k\r\nX-Other: y"}};
    EXPECT_EQ(fetch(injected).error().kind(), Kind::invalidRequest);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyToServiceAddresses)
{
    server.serve("/final", 200, "arrived");
    server.serve("/to-loopback", Reply{302, "", {{"Location", server.url() + "/final"}}, false});
    server.serve("/to-plain-http", Reply{302, "", {{"Location", "http://lookup.example/final"}}, false});

    const auto followed = fetch(request("/to-loopback"));
    ASSERT_TRUE(followed.ok()) << followed.error().description();
    EXPECT_EQ(followed.value(), "arrived");

    const auto refused = fetch(request("/to-plain-http"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.statusCode(), 302);
    // The three requests are /to-loopback, /final and /to-plain-http; the refused redirect target
    // was never contacted, and its 302 is kept in the outcome.
    EXPECT_EQ(server.requests().size(), 3u) << "nothing was sent to the refused address's path here";
}

TEST_F(HttpClientTest, HttpsNeedsATlsServer)
{
    server.serve("/x", 200, "plain");
    // An https URL to the plain HTTP server fails as noResponse.
    const auto outcome = fetch(HttpRequest{"https://127.0.0.1:" + std::to_string(server.port()) + "/x", {}, {}, {}});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind(), Kind::noResponse);
}

TEST_F(HttpClientTest, NoDescriptionShowsAMaskedValueInAnySpelling)
{
    const std::string key = "SECRET key/1";
    // The body repeats the key raw, percent-encoded and form-encoded with a plus sign; the decoder
    // is made to fail so that the description is produced, and no spelling of the key may show in
    // it.
    server.serve("/echo", 200, key + " " + platform::HttpClient::percentEncode(key) + " SECRET+key%2F1");
    auto get = request("/echo");
    get.parameters = {{"api-key", key}, {"bin-number", "123456"}};
    get.headers = {{"api-key", key}};
    get.maskedNames = {"api-key"};

    const auto outcome = fetch(get, false);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().description().find("SECRET"), std::string::npos) << outcome.error().description();
    EXPECT_NE(outcome.error().description().find("*****"), std::string::npos);
    // The server still receives the real value.
    EXPECT_EQ(server.requests().at(0).parameters.at("api-key"), key) << "masking is for diagnostics only";
}

TEST(HttpClientEncodingTest, NestingDepthIgnoresBracketsInStringsAndStopsPastTheLimit)
{
    using platform::HttpClient;
    // The deepest point is 3, for the brace, the bracket and the inner brace; the brackets and
    // brace inside the string are skipped, even after its escaped quote.
    EXPECT_EQ(HttpClient::nestingDepth(R"({"a":[1,{"b":"[[[\"{"}]})", 10), 3);
    EXPECT_EQ(HttpClient::nestingDepth("", 10), 0);
    // With a limit of 32, a million [ returns 33: counting stops one past the limit rather than
    // scanning the whole body.
    EXPECT_EQ(HttpClient::nestingDepth(std::string(1'000'000, '['), 32), 33);
    // Pairs come out sorted by name, ~ - . _ are left as they are, and a space becomes %20.
    EXPECT_EQ(HttpClient::formEncode({{"b", "x y"}, {"a", "~-._"}}), "a=~-._&b=x%20y");
}

} // namespace
