/*
 * Turns a lookup reply into twenty attribute values, writes them onto a newly inserted RezOdevi
 * and saves it. It also reads lookups back by an exact card-number match with a fetch limit of
 * one. Both operations ask the context provider anew on each call, so a context that appears or
 * disappears between calls is honoured, and both return early when there is none.
 */
#include "cards/LookupStore.h"

#include "app/AppDelegate.h"
#include "platform/core/Console.h"
#include "platform/core/store/FetchRequest.h"
#include "platform/core/store/Predicate.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

platform::AttributeValue truthValue(const std::optional<bool>& value)
{
    // An absent flag is passed on as an empty AttributeValue rather than as false; compare `valid`
    // below, which defaults to false.
    return value ? platform::AttributeValue(*value) : platform::AttributeValue();
}

platform::AttributeValue errorCode(const std::optional<std::int64_t>& value)
{
    if (!value)
        return {};
    // Clamping rather than casting: 70000 becomes 32767 and -70000 becomes -32768, where a
    // narrowing cast would wrap to an unrelated value.
    constexpr std::int64_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int16_t>::max();
    return platform::AttributeValue(std::clamp(*value, low, high));
}

} // namespace

LookupStore LookupStore::ofAppDelegate()
{
    // The delegate is looked up on every call, not captured, so a store made before the delegate
    // exists still finds its context later.
    return LookupStore([]() -> platform::ManagedObjectContext* {
        AppDelegate* delegate = AppDelegate::shared();
        return delegate ? &delegate->persistentContainer().viewContext() : nullptr;
    });
}

LookupStore::Attributes LookupStore::attributesOf(const BinNumber& reply)
{
    return {
        {"apiError", errorCode(reply.apiError)},
        {"apierrormsg", reply.apierrormsg},
        {"cardbrand", reply.cardbrand},
        {"cardcategory", reply.cardcategory},
        {"cardnumber", reply.cardnumber},
        {"cardtype", reply.cardtype},
        {"country", reply.country},
        {"countrycode", reply.countrycode},
        {"countrycode3", reply.countrycode3},
        {"currencycode", reply.currencycode},
        {"ipblocklisted", truthValue(reply.ipblocklisted)},
        {"ipcity", reply.ipcity},
        {"ipcountry", reply.ipcountry},
        {"ipcountrycode", reply.ipcountrycode},
        {"ipcountrycode3", reply.ipcountrycode3},
        {"ipregion", reply.ipregion},
        {"issuer", reply.issuer},
        {"issuerphone", reply.issuerphone},
        {"issuerwebsite", reply.issuerwebsite},
        {"valid", platform::AttributeValue(reply.valid.value_or(false))},
    };
}

void LookupStore::saveRezOdevi(const BinNumber& reply) const
{
    // An empty provider is treated the same as one that returns nullptr.
    platform::ManagedObjectContext* context = m_context ? m_context() : nullptr;
    if (!context)
        return;
    auto record = context->insertNewObject<RezOdevi>();
    // A failed insert is logged in the same form as a failed save, and nothing is written or
    // saved.
    if (!record) {
        platform::Console::log("Could not save. " + record.error().description() + ", " +
                               record.error().userInfoDescription());
        return;
    }
    // The result of each set is ignored, so one rejected attribute stops neither the others nor
    // the save.
    for (auto& [key, value] : attributesOf(reply))
        (void)record.value()->setValueForKeyPath(std::move(value), key);
    if (auto saved = context->save(); !saved)
        platform::Console::log("Could not save. " + saved.error().description() + ", " +
                               saved.error().userInfoDescription());
}

std::vector<std::shared_ptr<RezOdevi>> LookupStore::fetchRezOdevi(const std::string& cardNumber) const
{
    platform::ManagedObjectContext* context = m_context ? m_context() : nullptr;
    if (!context)
        return {};
    platform::FetchRequest request(RezOdevi::entityName);
    // With the limit, the result holds zero or one record even when the same card was looked up
    // and saved several times.
    request.setFetchLimit(1);
    request.setPredicate(platform::Predicate::equal("cardnumber", cardNumber));
    auto records = context->fetch<RezOdevi>(request);
    if (!records) {
        // Only "Failed" is printed; the error's description and details are dropped.
        platform::Console::log("Failed");
        return {};
    }
    return std::move(records.value());
}
