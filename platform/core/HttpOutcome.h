#pragma once

#include "platform/core/HttpError.h"
#include "platform/core/HttpResponse.h"

#include <optional>
#include <utility>

namespace platform {

// What a request ended with: the decoded value or the failure, and the head of
// the reply whenever one came (a failed status, an undecodable body).
template <typename T> class HttpOutcome {
public:
    static HttpOutcome success(T value, std::optional<HttpResponse> response)
    {
        HttpOutcome outcome(std::move(response));
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static HttpOutcome failure(HttpError error, std::optional<HttpResponse> response)
    {
        HttpOutcome outcome(std::move(response));
        outcome.m_error.emplace(std::move(error));
        return outcome;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    // Only when !ok().
    const HttpError& error() const { return *m_error; }

    const std::optional<HttpResponse>& response() const { return m_response; }
    std::optional<int> statusCode() const
    {
        return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
    }

private:
    explicit HttpOutcome(std::optional<HttpResponse> response) : m_response(std::move(response)) {}

    // Exactly one of the two holds a value.
    std::optional<T> m_value;
    std::optional<HttpError> m_error;
    std::optional<HttpResponse> m_response;
};

} // namespace platform
