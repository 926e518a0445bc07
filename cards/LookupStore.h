#pragma once

#include "app/BinNumber.h"
#include "app/RezOdevi.h"
#include "platform/core/store/AttributeValue.h"
#include "platform/core/store/ManagedObjectContext.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Stores a successful lookup as a new RezOdevi and reads lookups back by their
// card number, on the main-thread context of the object store.
class LookupStore {
public:
    // The context to work on, or nullptr when there is none (then nothing is
    // stored, nothing is found and nothing is printed).
    using ContextProvider = std::function<platform::ManagedObjectContext*()>;
    using Attributes = std::vector<std::pair<std::string_view, platform::AttributeValue>>;

    explicit LookupStore(ContextProvider context) : m_context(std::move(context)) {}
    // The store of the shared application's delegate, when that is an AppDelegate.
    static LookupStore ofAppDelegate();

    // The twenty attributes a reply gives a new record, in the order they are
    // set. A reply without "valid" gives `valid` false. An "api-error" outside
    // the 16-bit attribute is held at its nearest bound, so that a negative
    // code stays negative.
    static Attributes attributesOf(const BinNumber& reply);

    // Inserts one record and saves. A failed save is printed ("Could not save. "
    // with the error and its details) and the record stays pending in the context.
    void saveRezOdevi(const BinNumber& reply) const;
    // At most one record whose card number is exactly `cardNumber`, unsaved
    // ones included. A failed fetch prints "Failed" and finds nothing.
    std::vector<std::shared_ptr<RezOdevi>> fetchRezOdevi(const std::string& cardNumber) const;

private:
    ContextProvider m_context;
};
