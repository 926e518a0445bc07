#pragma once

#include "platform/core/HttpError.h"
#include "platform/core/HttpOutcome.h"
#include "platform/core/HttpRequest.h"
#include "platform/core/HttpResponse.h"
#include "platform/core/MainQueue.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// The application's HTTP client: a GET of a service address with form-encoded
// parameters and headers; a status outside 200-299 is a failure; the body goes
// to a decoder of the caller's; the outcome is delivered as its own task on the
// main queue, never during the call. What this class decides (which addresses
// may be called, the encoding, the limits, the failures and their texts) needs
// no toolkit; a subclass only moves the bytes.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};
    static constexpr std::size_t maximumBodySize = 1024 * 1024;
    static constexpr int maximumNesting = 32;

    explicit HttpClient(MainQueue& queue) : m_queue(queue) {}
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // How long a request may take from sending to its last byte before it
    // fails as timed out.
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // `decode` takes the body and answers a result with ok(), value() and
    // error() (a text), such as DecodeResult. `completion` runs on the main queue.
    template <typename Decoder>
    void
    get(const HttpRequest& request, Decoder decode,
        std::function<void(HttpOutcome<typename std::remove_cvref_t<
                               decltype(std::declval<std::invoke_result_t<Decoder&, std::string_view>>().value())>>)>
            completion);

    // "a=1&b=x%20y": names in map order, everything but the unreserved
    // characters A-Z a-z 0-9 - . _ ~ percent-encoded.
    static std::string formEncode(const std::map<std::string, std::string>& parameters);
    static std::string percentEncode(std::string_view text);
    // How deeply the arrays and objects of a JSON text nest, counting no
    // further than `limit` + 1.
    static int nestingDepth(std::string_view json, int limit);

protected:
    // What a subclass is asked to fetch. `url` is a checked service address
    // with its query, already encoded.
    struct Transfer {
        std::string url;
        std::string scheme;
        std::string host;
        std::optional<std::uint16_t> port;
        std::map<std::string, std::string> headers;
        std::chrono::milliseconds timeout;
        std::size_t maximumBodySize;
    };
    // What a subclass hands back, on the main thread: the head of the reply
    // when one came, the body, and the failure that ended the transfer if any.
    struct TransferResult {
        std::optional<HttpResponse> response;
        std::string body;
        std::optional<HttpError> failure;
    };
    using TransferDone = std::function<void(TransferResult)>;

    // Starts the transfer and calls `done` exactly once, later, on the main
    // thread, unless the client is destroyed first. Redirects are followed only
    // to addresses that ServiceUrl allows; certificates are verified.
    virtual void startTransfer(Transfer transfer, TransferDone done) = 0;
    // For a client whose transfers another client moves (one that is loaded
    // only when the first request goes out).
    static void startTransferWith(HttpClient& mover, Transfer transfer, TransferDone done)
    {
        mover.startTransfer(std::move(transfer), std::move(done));
    }

private:
    // The body of a successful reply, or the failure, with every secret masked.
    struct Checked {
        std::optional<HttpResponse> response;
        std::string body;
        std::optional<HttpError> failure;
        std::vector<std::string> secrets;
    };
    void send(const HttpRequest& request, std::function<void(Checked)> done);
    static std::vector<std::string> secretsOf(const HttpRequest& request);
    static std::string masked(std::string text, const std::vector<std::string>& secrets);

    MainQueue& m_queue;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};

template <typename Decoder>
void HttpClient::get(
    const HttpRequest& request, Decoder decode,
    std::function<void(HttpOutcome<typename std::remove_cvref_t<
                           decltype(std::declval<std::invoke_result_t<Decoder&, std::string_view>>().value())>>)>
        completion)
{
    using Value =
        std::remove_cvref_t<decltype(std::declval<std::invoke_result_t<Decoder&, std::string_view>>().value())>;
    MainQueue* queue = &m_queue;
    send(request, [queue, decode = std::move(decode), completion = std::move(completion)](Checked checked) mutable {
        auto outcome = [&]() -> HttpOutcome<Value> {
            if (checked.failure)
                return HttpOutcome<Value>::failure(std::move(*checked.failure), std::move(checked.response));
            try {
                auto decoded = decode(std::string_view(checked.body));
                if (decoded.ok())
                    return HttpOutcome<Value>::success(std::move(decoded).value(), std::move(checked.response));
                return HttpOutcome<Value>::failure(
                    HttpError(HttpError::Kind::decodingFailed,
                              masked("The response could not be decoded: " + decoded.error(), checked.secrets)),
                    std::move(checked.response));
            } catch (const std::exception& exception) {
                return HttpOutcome<Value>::failure(
                    HttpError(
                        HttpError::Kind::decodingFailed,
                        masked(std::string("The response could not be decoded: ") + exception.what(), checked.secrets)),
                    std::move(checked.response));
            }
        }();
        queue->async([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            completion(std::move(outcome));
        });
    });
}

} // namespace platform
