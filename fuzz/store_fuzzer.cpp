// The object store opening a file of any bytes, then working on it. Input: one
// byte n, n operation bytes, then the store file itself (empty: no file, so the
// store is created). Each operation byte is a kind (high three bits) and an
// argument (low five bits).
#include "app/CardValidate.h"
#include "app/RezOdevi.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/store/PersistentContainer.h"
#include "platform/core/store/Predicate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::ManagedObject;
using platform::ManagedObjectContext;

enum Operation : std::uint8_t {
    fetchAll = 0,
    fetchMatching = 1,
    insert = 2,
    remove = 3,
    save = 4,
    fetchLimited = 5,
    validations = 6,
    update = 7,
};

std::shared_ptr<const platform::ManagedObjectModel> model()
{
    static const auto loaded = [] {
        RezOdevi::registerClass();
        CardValidate::registerClass();
        auto result = platform::ManagedObjectModel::loadFromFile(TARVOLEN_MODEL_FILE);
        if (!result)
            std::abort();
        return result.value();
    }();
    return loaded;
}

// Reads every value the way the screens do, so that whatever a fetch handed
// out is touched.
void touch(const RezOdevi& record)
{
    (void)record.apiError();
    (void)record.cardnumber();
    (void)record.issuer();
    (void)record.ipblocklists();
    (void)record.valid();
    for (const auto& attribute : record.entity().attributes())
        (void)record.valueForKey(attribute.name());
}

// Fetched records are kept for later operations, or, with an odd argument,
// let go at once, as a screen does that only reads them.
void keep(std::vector<std::shared_ptr<RezOdevi>>& held, std::vector<std::shared_ptr<RezOdevi>> fetched, int argument)
{
    for (auto& record : fetched) {
        touch(*record);
        if ((argument & 1) == 0)
            held.push_back(std::move(record));
    }
}

void run(ManagedObjectContext& context, std::uint8_t operation, std::vector<std::shared_ptr<RezOdevi>>& held)
{
    const int argument = operation & 0x1f;
    switch (operation >> 5) {
    case fetchAll:
        if (auto fetched = context.fetch<RezOdevi>(RezOdevi::fetchRequest()))
            keep(held, std::move(fetched.value()), argument);
        break;
    case fetchMatching: {
        auto request = RezOdevi::fetchRequest();
        request.setPredicate(platform::Predicate::equal("cardnumber", "4" + std::to_string(argument)));
        if (auto fetched = context.fetch<RezOdevi>(request))
            keep(held, std::move(fetched.value()), argument);
        break;
    }
    case insert:
        if (auto record = context.insertNewObject<RezOdevi>()) {
            record.value()->setCardnumber("4" + std::to_string(argument));
            record.value()->setIssuer(std::string(static_cast<std::size_t>(argument) * 7, 'i'));
            record.value()->setApiError(static_cast<std::int16_t>(argument - 16));
            record.value()->setValid((argument & 1) != 0);
            held.push_back(std::move(record.value()));
        }
        break;
    case remove:
        if (!held.empty())
            context.deleteObject(held[static_cast<std::size_t>(argument) % held.size()]);
        break;
    case save:
        (void)context.save();
        break;
    case fetchLimited: {
        auto request = RezOdevi::fetchRequest();
        request.setFetchLimit(static_cast<std::size_t>(argument));
        if (auto fetched = context.fetch<RezOdevi>(request))
            keep(held, std::move(fetched.value()), argument);
        break;
    }
    case validations:
        if (auto fetched = context.fetch<CardValidate>(CardValidate::fetchRequest())) {
            for (const auto& record : fetched.value()) {
                (void)record->cardnumber();
                (void)record->cardtype();
                if (argument & 1)
                    context.deleteObject(record);
            }
        }
        if (auto record = context.insertNewObject<CardValidate>())
            record.value()->setCardnumber(argument);
        break;
    case update:
        if (!held.empty())
            held[static_cast<std::size_t>(argument) % held.size()]->setCardtype("t" + std::to_string(argument));
        break;
    }
}

void removeStoreFiles(const std::filesystem::path& store)
{
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(store.string() + suffix, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t operationCount = std::min<std::size_t>(data[0], size - 1);
    const std::uint8_t* operations = data + 1;
    const std::uint8_t* file = operations + operationCount;
    const std::size_t fileSize = size - 1 - operationCount;

    static const auto store = FuzzSupport::scratchFolder() / "Tarvolen.sqlite";
    removeStoreFiles(store);
    if (fileSize > 0)
        FuzzSupport::writeFile(store, file, fileSize);

    std::vector<std::shared_ptr<RezOdevi>> held;
    {
        platform::PersistentContainer container("Tarvolen", model());
        container.setPersistentStoreDescription(platform::PersistentStoreDescription(store));
        container.loadPersistentStores({});
        if (container.isLoaded()) {
            for (std::size_t i = 0; i < operationCount; ++i)
                run(container.viewContext(), operations[i], held);
        }
    }
    // Records may outlive their context; reading them must stay safe.
    for (const auto& record : held)
        touch(*record);
    held.clear();

    // What the last run left behind opens again, or is refused, never worse.
    platform::PersistentContainer again("Tarvolen", model());
    again.setPersistentStoreDescription(platform::PersistentStoreDescription(store));
    again.loadPersistentStores({});
    if (again.isLoaded()) {
        if (auto fetched = again.viewContext().fetch<RezOdevi>(RezOdevi::fetchRequest()))
            for (const auto& record : fetched.value())
                touch(*record);
    }
    return 0;
}
