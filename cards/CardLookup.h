#pragma once

#include "app/BinNumber.h"
#include "cards/LookupScreen.h"
#include "cards/LookupStore.h"
#include "platform/core/HttpClient.h"
#include "platform/core/HttpOutcome.h"
#include "platform/core/HttpRequest.h"
#include "platform/core/MainQueue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The card lookup of the main card screen: from the search key on the BIN tab
// to a stored lookup on the result screen, a service error on the message
// line, or an "Error" alert. The screen's binding calls lookupBin; everything
// after it runs from the HTTP client's outcome and the main queue. Every
// outcome hides the progress overlay.
class CardLookup {
public:
    static constexpr std::size_t minimumDigits = 6;
    static constexpr std::string_view minimumMessage = "Please enter first 6 to 8 digits of your credit card";
    static constexpr std::string_view overlayLabel = "Loading...";
    static constexpr std::string_view supportText =
        "There is some error. Please try later.\nIf the problem persists, do drop us an email.";
    static constexpr std::string_view updateText =
        "There is some error. Please try later.\nIf the problem persists, look for an update in App Store and drop us "
        "an email with your details.";
    static constexpr std::string_view alertTitle = "Error";
    static constexpr std::string_view alertAction = "Okay";
    // Printed for every reply that decoded.
    static constexpr std::string_view replyLine = "_____________________________";
    static constexpr std::string_view lookupPath = "/bin-lookup";

    // Where the lookup goes: the service's address and the account id there.
    struct Service {
        std::string host;
        std::string userId;
        // The lookup host and account id of the application's configuration.
        static Service fromConfiguration();
    };

    using SuccessCallback = std::function<void(BinNumber reply)>;
    using FailureCallback = std::function<void(std::string message)>;

    // The client, the queue and whatever the store provider reaches must
    // outlive every lookup in flight (they are the application's services).
    CardLookup(platform::HttpClient& client, platform::MainQueue& queue, LookupStore store, Service service);

    // The field's text with every space (U+0020) removed; nothing else is touched.
    static std::string binText(std::string_view fieldText);
    // The GET of the lookup: "bin-number", "user-id" and "api-key" in the
    // query, "api-key" again as a header; the key is masked in diagnostics.
    static platform::HttpRequest lookupRequest(const Service& service, std::string_view binText,
                                               const std::string& flurryKey);

    // Fewer than six characters: the minimum message in red, nothing sent.
    // Otherwise the overlay "Loading..." and the request; returns at once.
    // The request holds the screen weakly: when the outcome comes after the
    // screen has gone, nothing is stored and nothing is shown.
    void lookupBin(const std::shared_ptr<LookupScreen>& screen, const std::string& flurryKey) const;

    // A decoded reply goes to `success`. Any failure is printed, then
    // `failure` gets the update text for HTTP 403 and the support text for
    // everything else (400, other statuses, no reply, a time-out, a body that
    // does not decode).
    static void routeLookupResponse(const platform::HttpOutcome<BinNumber>& response, const SuccessCallback& success,
                                    const FailureCallback& failure);

    // Prints the reply line, then queues: for a success, hiding the overlay and
    // then finishLookup; for a service error ("api-error" of 1 or more),
    // showLookupServiceError.
    void handleLookupReply(BinNumber reply, const std::weak_ptr<LookupScreen>& screen) const;
    // Hides the overlay and shows in red the support text for code 2, else
    // the reply's "api-error-msg", or the support text when it has none.
    void showLookupServiceError(const std::weak_ptr<LookupScreen>& screen, std::int64_t apiError,
                                const BinNumber& reply) const;
    // Stores the reply, reads it back by its card number and, when exactly one
    // record comes back, opens the result screen on it. No screen: nothing.
    void finishLookup(const std::shared_ptr<LookupScreen>& screen, const BinNumber& reply) const;
    // Shows the "Error" alert with `message`; the overlay goes on the next turn
    // of the main queue.
    void showErrorAlert(const std::string& message, const std::shared_ptr<LookupScreen>& screen) const;

private:
    platform::HttpClient* m_client;
    platform::MainQueue* m_queue;
    LookupStore m_store;
    Service m_service;
};
