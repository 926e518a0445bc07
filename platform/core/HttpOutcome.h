#pragma once

#include "platform/core/HttpError.h"
#include "platform/core/HttpResponse.h"

#include <optional>
#include <utility>
#include <variant>

namespace platform {

// What a request ended with: the decoded value or the failure, and the head of
// the reply whenever one came (a failed status, an undecodable body).
template <typename T> class HttpOutcome {
public:
    static HttpOutcome success(T value, std::optional<HttpResponse> response)
    {
        return HttpOutcome(std::variant<T, HttpError>(std::in_place_index<0>, std::move(value)), std::move(response));
    }
    static HttpOutcome failure(HttpError error, std::optional<HttpResponse> response)
    {
        return HttpOutcome(std::variant<T, HttpError>(std::in_place_index<1>, std::move(error)), std::move(response));
    }

    bool ok() const { return m_result.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(m_result); }
    T&& value() && { return std::get<0>(std::move(m_result)); }
    // Only when !ok().
    const HttpError& error() const { return std::get<1>(m_result); }

    const std::optional<HttpResponse>& response() const { return m_response; }
    std::optional<int> statusCode() const
    {
        return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
    }

private:
    HttpOutcome(std::variant<T, HttpError> result, std::optional<HttpResponse> response)
        : m_result(std::move(result)), m_response(std::move(response))
    {
    }

    std::variant<T, HttpError> m_result;
    std::optional<HttpResponse> m_response;
};

} // namespace platform
