#pragma once

#include "platform/core/HttpClient.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// The smallest decoder result: the body as text, or a failure that quotes it.
class TextReply {
public:
    static TextReply success(std::string text) { return TextReply(std::move(text), {}); }
    static TextReply failure(std::string error) { return TextReply({}, std::move(error)); }

    bool ok() const { return m_error.empty(); }
    std::string value() && { return std::move(m_text); }
    const std::string& error() const { return m_error; }

private:
    TextReply(std::string text, std::string error) : m_text(std::move(text)), m_error(std::move(error)) {}

    std::string m_text;
    std::string m_error;
};

// Sends the request and runs the event loop until its outcome arrives, ten
// seconds at the most. The outcome must come as a task of the main queue,
// never during the call. `decodes` false makes every body fail to decode.
inline platform::HttpOutcome<std::string> fetchAndWait(platform::HttpClient& client,
                                                       const platform::HttpRequest& request, bool decodes = true,
                                                       int* decoded = nullptr)
{
    using namespace std::chrono_literals;
    std::optional<platform::HttpOutcome<std::string>> outcome;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10s);
    client.get(
        request,
        [decodes, decoded](std::string_view body) {
            if (decoded)
                ++*decoded;
            return decodes ? TextReply::success(std::string(body))
                           : TextReply::failure("cannot read " + std::string(body));
        },
        [&](platform::HttpOutcome<std::string> result) {
            outcome.emplace(std::move(result));
            loop.quit();
        });
    EXPECT_FALSE(outcome) << "the outcome comes as a task of the main queue, never during the call";
    if (!outcome)
        loop.exec();
    if (!outcome) {
        ADD_FAILURE() << "no outcome within ten seconds";
        return platform::HttpOutcome<std::string>::failure(
            platform::HttpError(platform::HttpError::Kind::noResponse, "test gave up"), std::nullopt);
    }
    return std::move(*outcome);
}

} // namespace testsupport
