#pragma once

#include "converters/LatestCurrency.h"
#include "converters/RatesCache.h"
#include "converters/RatesRequest.h"

#include "platform/core/Clock.h"
#include "platform/core/HttpOutcome.h"
#include "platform/core/UserDefaults.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The rules of the exchange rates: when the converter fetches, what a reply
// means, and what is kept of it. The converter screen carries the decisions
// out (overlay, request, conversion); nothing here waits or touches a widget.
class RatesService {
public:
    using Rates = std::map<std::string, double>;

    // The stored rates are trusted for this long when the converter opens...
    static constexpr double staleAfterHours = 24.0;
    // ...and the refresh key fetches only once they are this old.
    static constexpr double refreshAfterHours = 2.0;
    // How long the refresh key's overlay stays when no request is sent.
    static constexpr std::chrono::milliseconds overlayOnlyDuration{2000};

    static constexpr std::string_view progressLabel = "Updating Latest Prices...";
    static constexpr std::string_view errorAlertTitle = "Error";
    static constexpr std::string_view errorAlertAction = "Okay";
    // HTTP 400, and every failure that has no text of its own.
    static constexpr std::string_view generalErrorMessage =
        "There is some error. Please try later.\nIf the problem persists, do drop us an email.";
    // HTTP 403.
    static constexpr std::string_view forbiddenErrorMessage =
        "There is some error. Please try later.\nIf the problem persists, look for an update in App Store and drop "
        "us an email with your details.";
    static constexpr std::string_view withinRefreshWindowLine =
        "less then 2 hours difference so no need to fetch latest rates";
    static constexpr std::string_view pastRefreshWindowLine = "greater/equal to 2 hours difference";

    // What the converter does once its view has loaded.
    struct LoadPlan {
        // When present: take these as the current rates and convert at once.
        std::optional<Rates> cachedRates;
        // Then, when true: fetch (overlay with `progressLabel`, then the request).
        bool fetch = false;
    };

    // What the refresh key does.
    enum class RefreshAction {
        // Overlay with `progressLabel`, then the request.
        fetch,
        // Overlay with `progressLabel`, hidden `overlayOnlyDuration` later; no request.
        showOverlayBriefly,
    };

    // The HTTP client's outcome for the rates request.
    struct Response {
        // The HTTP status, when a response arrived.
        std::optional<int> statusCode;
        // The body as received.
        std::string body;
        // Why no response arrived (no connection, time-out, ...).
        std::string error;

        // What the HTTP client delivered, as these rules read it: a body with
        // its status, a status that was refused, or why nothing usable came.
        static Response from(platform::HttpOutcome<std::string> outcome);
    };

    // What a response comes to: the reply, or the message of the "Error" alert.
    struct Outcome {
        std::optional<LatestCurrency> reply;
        std::string failureMessage;
        bool succeeded() const { return reply.has_value(); }
    };

    // `ratesHost` and `ratesKey` come from the configuration.
    RatesService(platform::UserDefaults& defaults, const platform::Clock& clock, std::string ratesHost,
                 std::string ratesKey);

    RatesCache& cache() { return m_cache; }
    const RatesCache& cache() const { return m_cache; }

    // (now - lastRatesDate) in hours; negative when the clock is before it.
    double ageInHours() const;

    // The request to send; nothing when the configuration cannot form one,
    // which the screen treats as a failed request (`generalErrorMessage`).
    std::optional<RatesRequest> latestRatesRequest() const;

    LoadPlan loadCachedRates() const;
    // Writes the console line of the decision.
    RefreshAction refreshRates() const;

    // Accepts statuses 200 to 299 with a body that decodes; anything else is
    // a failure written to the console (never with the rates key). HTTP 403
    // gives `forbiddenErrorMessage`; HTTP 400 and every other failure give
    // `generalErrorMessage`, so the overlay always goes and the user is told.
    Outcome handleRatesResponse(const Response& response) const;
    // The same, handed to the screen's callbacks.
    void handleRatesResponse(const Response& response, const std::function<void(const LatestCurrency&)>& onSuccess,
                             const std::function<void(const std::string&)>& onFailure) const;

    // Keeps a successful reply: writes it to the console, caches it, then
    // stores now as "lastDate". Returns its rates for the converter.
    Rates ratesReceived(const LatestCurrency& reply);

private:
    std::string redacted(std::string text) const;

    RatesCache m_cache;
    const platform::Clock& m_clock;
    std::string m_ratesHost;
    std::string m_ratesKey;
};
