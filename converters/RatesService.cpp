/*
 * Turns the cache's stored moment and the clock into fetch decisions, reads an HTTP outcome as a
 * reply or an alert message, and keeps successful replies. The screen calls loadCachedRates when
 * its view loads and refreshRates on the refresh key, then sends latestRatesRequest. What arrives
 * goes through Response::from and handleRatesResponse, and on success ratesReceived updates the
 * cache and its date together.
 */
#include "converters/RatesService.h"

#include "platform/core/Console.h"

#include <utility>

RatesService::RatesService(platform::UserDefaults& defaults, const platform::Clock& clock, std::string ratesHost,
                           std::string ratesKey)
    : m_cache(defaults), m_clock(clock), m_ratesHost(std::move(ratesHost)), m_ratesKey(std::move(ratesKey))
{
}

double RatesService::ageInHours() const
{
    // Example: a last date of 1000 and a clock of 8200 give 7200 s, divided twice by 60, which is
    // 2.0 hours; an absent date of 0 gives the whole time since 1970 in hours.
    return (m_clock.now() - m_cache.lastRatesDate()) / 60.0 / 60.0;
}

std::optional<RatesRequest> RatesService::latestRatesRequest() const
{
    return RatesRequest::latest(m_ratesHost, m_ratesKey);
}

RatesService::LoadPlan RatesService::loadCachedRates() const
{
    LoadPlan plan;
    auto cached = m_cache.loadRatesCache();
    if (!cached) {
        // With no cached reply, cachedRates stays empty, so the screen has nothing to convert
        // until the fetch returns.
        plan.fetch = true;
        return plan;
    }
    plan.cachedRates = std::move(cached->conversionRates);
    // Not `!(age < 24)`: a clock set back before the last fetch gives a
    // negative age, and the stored rates are then kept.
    plan.fetch = !(ageInHours() < staleAfterHours);
    return plan;
}

RatesService::RefreshAction RatesService::refreshRates() const
{
    // An age of exactly 2.0 fails this test and fetches, which matches the "greater/equal" console
    // line; a negative age stays inside the window.
    if (ageInHours() < refreshAfterHours) {
        platform::Console::log(withinRefreshWindowLine);
        return RefreshAction::showOverlayBriefly;
    }
    platform::Console::log(pastRefreshWindowLine);
    return RefreshAction::fetch;
}

RatesService::Outcome RatesService::handleRatesResponse(const Response& response) const
{
    Outcome outcome;
    if (!response.statusCode) {
        const std::string why = response.error.empty() ? "no response" : response.error;
        platform::Console::log(redacted("Rates request failed: " + why));
        outcome.failureMessage = generalErrorMessage;
        return outcome;
    }
    const int status = *response.statusCode;
    if (status < 200 || status > 299) {
        platform::Console::log("Rates request failed: HTTP status " + std::to_string(status));
        // Only 403 has its own message, and the line logs the status alone, without the body.
        outcome.failureMessage = status == 403 ? forbiddenErrorMessage : generalErrorMessage;
        return outcome;
    }
    auto decoded = LatestCurrency::decode(response.body);
    if (!decoded) {
        platform::Console::log(redacted("Rates reply could not be decoded: " + decoded.error()));
        outcome.failureMessage = generalErrorMessage;
        return outcome;
    }
    outcome.reply = std::move(decoded).value();
    return outcome;
}

void RatesService::handleRatesResponse(const Response& response,
                                       const std::function<void(const LatestCurrency&)>& onSuccess,
                                       const std::function<void(const std::string&)>& onFailure) const
{
    const Outcome outcome = handleRatesResponse(response);
    if (outcome.succeeded()) {
        if (onSuccess)
            onSuccess(*outcome.reply);
    } else if (onFailure) {
        onFailure(outcome.failureMessage);
    }
}

RatesService::Rates RatesService::ratesReceived(const LatestCurrency& reply)
{
    platform::Console::log(reply.description());
    // The reply is cached before the date is stored, so an encoding failure still stamps the date
    // while the cache is cleared; the next load then finds no cache and fetches.
    m_cache.saveRatesCache(reply);
    m_cache.setLastRatesDate(m_clock.now());
    return reply.conversionRates;
}

std::string RatesService::redacted(std::string text) const
{
    // Transport errors may quote the URL, and the URL carries the key.
    if (m_ratesKey.empty())
        return text;
    // Each search resumes past the inserted placeholder, so key text inside the placeholder is not
    // matched again and the loop ends.
    for (auto at = text.find(m_ratesKey); at != std::string::npos;
         at = text.find(m_ratesKey, at + RatesRequest::redactedKey.size()))
        text.replace(at, m_ratesKey.size(), RatesRequest::redactedKey);
    return text;
}

RatesService::Response RatesService::Response::from(platform::HttpOutcome<std::string> outcome)
{
    Response response;
    if (outcome.ok()) {
        response.statusCode = outcome.statusCode();
        response.body = std::move(outcome).value();
    } else if (outcome.statusCode() && !outcome.response()->isSuccessful()) {
        response.statusCode = outcome.statusCode();
    } else {
        // No reply, or one the client refused (too large, too deep).
        response.error = outcome.error().description();
    }
    return response;
}
