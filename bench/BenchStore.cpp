/*
 * Gives the benchmarks shared store plumbing: a per-process temporary folder, the data model read
 * once from the bench resource folder, containers opened on a given file, and a filler that
 * inserts identical lookup records under card numbers the caller chooses. A failure during setup
 * aborts the process instead of being reported, so no benchmark times a half-built store.
 * runBenchmarks drives the benchmark library and deletes the folder at the end.
 */
#include "bench/BenchStore.h"

#include "app/RezOdevi.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace BenchStore {

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        // The process id in the name keeps simultaneous runs apart, and any leftover folder of
        // that name is removed first.
        auto made = std::filesystem::temp_directory_path() / ("tarvolen-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        return made;
    }();
    return path;
}

void removeFolder()
{
    std::filesystem::remove_all(folder());
}

std::shared_ptr<const platform::ManagedObjectModel> model()
{
    // The model is loaded only once. A failure is printed and the run aborted, because no store
    // can be opened without it.
    static const auto loaded = platform::ManagedObjectModel::loadFromFile(
        std::filesystem::path(TARVOLEN_BENCH_RESOURCE_DIR) / "Tarvolen.model.json");
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().description().c_str());
        std::abort();
    }
    return loaded.value();
}

std::unique_ptr<platform::PersistentContainer> open(const std::filesystem::path& path)
{
    RezOdevi::registerClass();
    auto container = std::make_unique<platform::PersistentContainer>("Tarvolen", model());
    container->setPersistentStoreDescription(platform::PersistentStoreDescription(path));
    container->loadPersistentStores({});
    if (!container->isLoaded())
        std::abort();
    return container;
}

void remove(const std::filesystem::path& path)
{
    // The empty suffix removes the store file itself; the other two remove SQLite's write-ahead
    // log and shared-memory files.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
}

void insertLookups(platform::ManagedObjectContext& context, int count, const std::function<std::string(int)>& number)
{
    for (int n = 0; n < count; ++n) {
        auto record = context.insertNewObject<RezOdevi>().value();
        record->setCardnumber(number(n));
        record->setCardbrand("VISA");
        record->setCardcategory("CLASSIC");
        record->setCardtype("DEBIT");
        record->setCountry("UNITED STATES");
        record->setCountrycode("US");
        record->setCountrycode3("USA");
        record->setCurrencycode("USD");
        record->setIssuer("JPMORGAN CHASE BANK N.A.");
        record->setIssuerphone("+1 800 935 9935");
        record->setIssuerwebsite("https://www.chase.com");
        record->setValid(true);
    }
    // One save after all the inserts, so even 100000 records cost a single save; a failed save
    // aborts.
    if (!context.save().ok())
        std::abort();
}

int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1, before any benchmark runs and without removing
    // the folder.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeFolder();
    return 0;
}

} // namespace BenchStore
