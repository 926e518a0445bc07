#include "platform/core/store/PersistentContainer.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/core/DataFolder.h"
#include "platform/core/store/SetAsideNote.h"
#include "platform/core/store/SqliteStore.h"

#include <unistd.h>

#include <array>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

PersistentContainer::PersistentContainer(std::string name) : PersistentContainer(name, nullptr)
{
    auto path = Bundle::main().pathForResource(m_name, modelResourceType);
    if (!path) {
        m_modelError = StoreError(StoreError::Code::ModelInvalid, "The data model was not found among the resources.",
                                  {{"name", m_name}, {"resources", Bundle::main().resourcePath().string()}});
        return;
    }
    auto model = ManagedObjectModel::loadFromFile(*path);
    if (!model) {
        m_modelError = model.error();
        return;
    }
    m_model = std::move(model.value());
    m_viewContext = std::make_unique<ManagedObjectContext>(m_model);
}

PersistentContainer::PersistentContainer(std::string name, std::shared_ptr<const ManagedObjectModel> model)
    : m_name(std::move(name)), m_model(std::move(model)), m_description(defaultStoreURL(m_name)),
      m_viewContext(std::make_unique<ManagedObjectContext>(m_model))
{
}

PersistentContainer::~PersistentContainer()
{
    // The context's objects go before the store they came from.
    m_viewContext.reset();
}

std::filesystem::path PersistentContainer::defaultDirectoryURL()
{
    return userDataFolder();
}

std::filesystem::path PersistentContainer::defaultStoreURL(const std::string& name)
{
    return defaultDirectoryURL() / (name + ".sqlite");
}

namespace {

// Whether SQLite can keep a store file here: it writes the file and, beside
// it, its log and the log's index.
bool fileWritable(const PersistentStoreDescription& description)
{
    if (description.type() == PersistentStoreDescription::StoreType::inMemory)
        return true;
    const std::filesystem::path& url = description.url();
    const std::filesystem::path folder = url.has_parent_path() ? url.parent_path() : ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    return ::access(url.c_str(), F_OK) != 0 || ::access(url.c_str(), R_OK | W_OK) == 0;
}

} // namespace

void PersistentContainer::loadPersistentStores(const LoadCompletion& completion)
{
    std::optional<StoreError> failure;
    if (!m_store) {
        if (m_modelError) {
            failure = m_modelError;
        } else if (!m_model) {
            failure =
                StoreError(StoreError::Code::ModelInvalid, "The container has no data model.", {{"name", m_name}});
        } else {
            const bool tryFile = !m_description.fallsBackToMemory() || fileWritable(m_description);
            auto store = tryFile ? openSettingAside() : openInMemory("its folder or the file cannot be written");
            if (!store && tryFile && m_description.fallsBackToMemory())
                store = openInMemory(store.error().description());
            if (store) {
                m_store = std::move(store.value());
                m_viewContext->setPersistentStore(m_store);
            } else {
                failure = store.error();
            }
        }
    }
    if (completion)
        completion(m_description, failure);
}

} // namespace platform

namespace platform {

namespace {

// SQLite keeps a store's uncommitted and not yet folded-in changes in files
// beside it, named after it; they belong to the store and move with it.
constexpr std::array<const char*, 4> kStoreFileSuffixes{"", "-wal", "-journal", "-shm"};

bool unreadable(const StoreError& error)
{
    return error.code() == StoreError::Code::StoreCorrupt || error.code() == StoreError::Code::IncompatibleStore;
}

bool anyExists(const std::filesystem::path& base)
{
    std::error_code ignored;
    for (const char* suffix : kStoreFileSuffixes) {
        std::filesystem::path file = base;
        file += suffix;
        if (std::filesystem::symlink_status(file, ignored).type() != std::filesystem::file_type::not_found)
            return true;
    }
    return false;
}

// "<stem>-unreadable-<local date and time>[-<n>]<extension>" beside the store,
// a name that no file of the folder has yet.
std::optional<std::filesystem::path> setAsideName(const std::filesystem::path& store)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = store.stem().string() + "-unreadable-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        auto candidate =
            store.parent_path() / (base + (n == 1 ? "" : "-" + std::to_string(n)) + store.extension().string());
        if (!anyExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Moves the store and its companion files; all of them or, on failure, none.
std::optional<std::string> moveStore(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const char* suffix : kStoreFileSuffixes) {
        std::filesystem::path source = from;
        source += suffix;
        std::filesystem::path target = to;
        target += suffix;
        std::error_code error;
        if (std::filesystem::symlink_status(source, error).type() == std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(source, target, error);
        if (error) {
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                std::filesystem::rename(it->second, it->first, ignored);
            }
            return source.string() + ": " + error.message();
        }
        moved.emplace_back(source, target);
    }
    return std::nullopt;
}

} // namespace

StoreResult<std::unique_ptr<SqliteStore>> PersistentContainer::openSettingAside()
{
    auto store = SqliteStore::open(m_description, m_model);
    if (store || !m_description.setsAsideUnreadableStore() || !unreadable(store.error()))
        return store;

    // The history is the user's: it is never deleted, only moved out of the way.
    const StoreError& failure = store.error();
    const std::filesystem::path& url = m_description.url();
    auto refused = [&](const std::string& reason) {
        auto info = failure.userInfo();
        info["setAside"] = reason;
        return StoreError(failure.code(), failure.localizedDescription(), std::move(info));
    };
    const auto target = setAsideName(url);
    if (!target)
        return refused("no free name beside the store");
    if (auto moveFailure = moveStore(url, *target))
        return refused(*moveFailure);

    m_setAsideStoreURL = *target;
    SetAsideNote(url).write(*target);
    Console::log("The store " + url.string() + " could not be used and was set aside as " + target->string() +
                 "; a new store takes its place. " + failure.description());
    return SqliteStore::open(m_description, m_model);
}

StoreResult<std::unique_ptr<SqliteStore>> PersistentContainer::openInMemory(const std::string& reason)
{
    // The file stays exactly as it is; this run's history goes with the run.
    PersistentStoreDescription inMemory = m_description;
    inMemory.setType(PersistentStoreDescription::StoreType::inMemory);
    auto store = SqliteStore::open(inMemory, m_model);
    if (store) {
        m_storeInMemory = true;
        Console::log("The store " + m_description.url().string() + " cannot be used (" + reason +
                     "); this run keeps its history in memory and saves none of it.");
    }
    return store;
}

} // namespace platform
