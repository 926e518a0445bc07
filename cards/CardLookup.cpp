/*
 * Carries a BIN lookup from the screen's request through the HTTP client to the main queue, ending
 * in a stored and shown record, a service-error message or an alert. The lookup object holds its
 * client and queue by pointer and its store and service by value, and each callback that calls
 * back into it captures a copy, so none relies on the original object. Screens travel as weak
 * pointers until the moment they are used.
 */
#include "cards/CardLookup.h"

#include "cards/CardEntryRules.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/GraphemeClusters.h"
#include "platform/core/ServiceUrl.h"

#include <utility>

CardLookup::Service CardLookup::Service::fromConfiguration()
{
    const auto& configuration = platform::Configuration::shared();
    return Service{configuration.lookupHost(), configuration.lookupUserId()};
}

CardLookup::CardLookup(platform::HttpClient& client, platform::MainQueue& queue, LookupStore store, Service service)
    : m_client(&client), m_queue(&queue), m_store(std::move(store)), m_service(std::move(service))
{
}

std::string CardLookup::binText(std::string_view fieldText)
{
    return CardEntryRules::removeSpaces(fieldText);
}

platform::HttpRequest CardLookup::lookupRequest(const Service& service, std::string_view binText,
                                                const std::string& flurryKey)
{
    platform::HttpRequest request;
    // A host that is no service address stays as it is; the client refuses it.
    const auto host = platform::ServiceUrl::parse(service.host);
    request.url = host ? host->appendingPath(lookupPath).toString() : service.host + std::string(lookupPath);
    request.parameters = {{"bin-number", std::string(binText)}, {"user-id", service.userId}, {"api-key", flurryKey}};
    // The header takes the same key as the query parameter.
    request.headers = {{"api-key", request.parameters.at("api-key")}};
    request.maskedNames = {"api-key"};
    return request;
}

void CardLookup::lookupBin(const std::shared_ptr<LookupScreen>& screen, const std::string& flurryKey) const
{
    if (!screen)
        return;
    const std::string bin = binText(screen->binFieldText());
    // Counted in characters after removing spaces: "123 45" becomes "12345", five characters, and
    // gets the minimum message.
    if (GraphemeClusters::count(bin) < minimumDigits) {
        screen->showMessage(std::string(minimumMessage), true);
        return;
    }
    screen->showProgress(std::string(overlayLabel));
    // The request holds the screen weakly on both paths: a closed screen is
    // neither kept nor touched. The failure path takes it strongly for the
    // alert when the outcome arrives.
    const std::weak_ptr<LookupScreen> weakScreen = screen;
    // A copy rather than this, so the outcome handler does not rely on the caller's object.
    const CardLookup lookup = *this;
    m_client->get(
        lookupRequest(m_service, bin, flurryKey), [](std::string_view body) { return BinNumber::decode(body); },
        [lookup, weakScreen](platform::HttpOutcome<BinNumber> response) {
            routeLookupResponse(
                response, [&](BinNumber reply) { lookup.handleLookupReply(std::move(reply), weakScreen); },
                [&](std::string message) {
                    if (auto shown = weakScreen.lock())
                        lookup.showErrorAlert(message, shown);
                });
        });
}

void CardLookup::routeLookupResponse(const platform::HttpOutcome<BinNumber>& response, const SuccessCallback& success,
                                     const FailureCallback& failure)
{
    if (response.ok()) {
        success(response.value());
        return;
    }
    platform::Console::log("failure(" + response.error().description() + ")");
    // Only 403 asks for an update; every other failure, 400 included, gets the
    // support text, so that the overlay never stays and the user is always told.
    if (response.statusCode() == 403)
        failure(std::string(updateText));
    else
        failure(std::string(supportText));
}

void CardLookup::handleLookupReply(BinNumber reply, const std::weak_ptr<LookupScreen>& screen) const
{
    platform::Console::log(replyLine);
    // No "api-error", or one below 1 such as 0, is a success; 1 or more is a service error.
    if (!reply.apiError || *reply.apiError < 1) {
        m_queue->async([screen] {
            if (auto shown = screen.lock())
                shown->hideProgress();
        });
        // Locked now, so the finishing task keeps the screen alive until it runs; a screen already
        // gone leaves no card number and finishLookup does nothing.
        std::shared_ptr<LookupScreen> strong = screen.lock();
        BinNumber entered = std::move(reply);
        // The stored card number is the field text as shown, spaces included, not the stripped BIN
        // that was sent.
        entered.cardnumber = strong ? std::optional<std::string>(strong->binFieldText()) : std::nullopt;
        const CardLookup lookup = *this;
        m_queue->async([lookup, strong, entered = std::move(entered)] { lookup.finishLookup(strong, entered); });
        return;
    }
    const CardLookup lookup = *this;
    // Read out before reply is moved into the task.
    const std::int64_t apiError = *reply.apiError;
    m_queue->async([lookup, screen, apiError, reply = std::move(reply)] {
        lookup.showLookupServiceError(screen, apiError, reply);
    });
}

void CardLookup::showLookupServiceError(const std::weak_ptr<LookupScreen>& screen, std::int64_t apiError,
                                        const BinNumber& reply) const
{
    auto shown = screen.lock();
    if (!shown)
        return;
    shown->hideProgress();
    // Code 2 always shows the support text, even when the reply carries a message.
    const std::string text =
        apiError == 2 ? std::string(supportText) : reply.apierrormsg.value_or(std::string(supportText));
    shown->showMessage(text, true);
}

void CardLookup::finishLookup(const std::shared_ptr<LookupScreen>& screen, const BinNumber& reply) const
{
    if (!screen)
        return;
    m_store.saveRezOdevi(reply);
    // A reply without a card number is fetched under the empty string.
    const auto records = m_store.fetchRezOdevi(reply.cardnumber.value_or(std::string()));
    // No record or several: nothing opens, though the overlay was already hidden.
    if (records.size() == 1)
        screen->showCardDetails(records.front());
}

void CardLookup::showErrorAlert(const std::string& message, const std::shared_ptr<LookupScreen>& screen) const
{
    if (!screen)
        return;
    // The alert is shown at once; the overlay goes only when the queue runs this task.
    m_queue->async([screen] { screen->hideProgress(); });
    screen->showAlert(std::string(alertTitle), message, std::string(alertAction));
}
