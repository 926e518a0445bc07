/*
 * Tests for DeferredHttpClient, which loads a network module from a path on the first request.
 * With the module given by the TARVOLEN_HTTP_MODULE macro, two requests both reach the local
 * server. With a path that does not exist, each request fails with noResponse and a description
 * that mentions the network component, and nothing reaches the server. A client destroyed before
 * its event loop runs delivers no outcome.
 */
#include "platform/qt/DeferredHttpClient.h"
#include "platform/qt/QtMainQueue.h"
#include "tests/support/HttpFetch.h"
#include "tests/support/LocalHttpServer.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::HttpError;
using platform::HttpOutcome;

// The application's client: the module with the client over Qt Network is
// loaded when the first request goes out; without it, requests fail and the
// application goes on.
class DeferredHttpClientTest : public ::testing::Test {
protected:
    // Sends a GET and runs the event loop until the outcome arrives.
    HttpOutcome<std::string> fetch(platform::HttpClient& client, const std::string& path)
    {
        return testsupport::fetchAndWait(client, platform::HttpRequest{server.url() + path, {}, {}, {}});
    }

    testsupport::LocalHttpServer server;
    platform::QtMainQueue queue;
};

TEST_F(DeferredHttpClientTest, LoadsTheModuleOnTheFirstRequestAndKeepsUsingIt)
{
    server.serve("/rates", 200, R"({"EUR":1})");
    // The module path comes from the TARVOLEN_HTTP_MODULE macro; the second loop pass checks that
    // the loaded module keeps serving.
    platform::DeferredHttpClient client(queue, QStringLiteral(TARVOLEN_HTTP_MODULE));
    for (int i = 0; i < 2; ++i) {
        const auto outcome = fetch(client, "/rates");
        ASSERT_TRUE(outcome.ok()) << outcome.error().description();
        EXPECT_EQ(outcome.value(), R"({"EUR":1})");
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(DeferredHttpClientTest, AMissingModuleFailsEachRequestWithNoResponse)
{
    server.serve("/rates", 200, "{}");
    platform::DeferredHttpClient client(queue, QStringLiteral("/nonexistent/libtarvolen_http.so"));
    for (int i = 0; i < 2; ++i) {
        const auto outcome = fetch(client, "/rates");
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().kind(), HttpError::Kind::noResponse);
        EXPECT_NE(outcome.error().description().find("network component"), std::string::npos);
    }
    // A failed load sends nothing at all.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DeferredHttpClientTest, AClientThatGoesAwayDeliversNothingMore)
{
    auto client = std::make_unique<platform::DeferredHttpClient>(queue, QStringLiteral("/nonexistent/module.so"));
    bool delivered = false;
    client->get(
        platform::HttpRequest{server.url() + "/rates", {}, {}, {}},
        [](std::string_view body) { return testsupport::TextReply::success(std::string(body)); },
        [&](HttpOutcome<std::string>) { delivered = true; });
    // Destroyed before the event loop has run once, with the failure still pending.
    client.reset();
    QEventLoop loop;
    // A zero-time timer quits the loop after one pass, by which point anything already queued
    // would have run.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(delivered);
}

} // namespace
