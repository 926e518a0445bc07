// Clearing the whole lookup history from the settings screen: fetch every
// record fully, delete them one by one in the view context, save once.
#include "app/DeleteAllRezOdevis.h"
#include "app/RezOdevi.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentContainer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::PersistentContainer;

fs::path benchFolder()
{
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("tarvolen-clear-bench-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

std::shared_ptr<const platform::ManagedObjectModel> model()
{
    static const auto loaded =
        platform::ManagedObjectModel::loadFromFile(fs::path(TARVOLEN_BENCH_RESOURCE_DIR) / "Tarvolen.model.json");
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().description().c_str());
        std::abort();
    }
    return loaded.value();
}

std::unique_ptr<PersistentContainer> openStore(const fs::path& path)
{
    RezOdevi::registerClass();
    auto container = std::make_unique<PersistentContainer>("Tarvolen", model());
    container->setPersistentStoreDescription(platform::PersistentStoreDescription(path));
    container->loadPersistentStores({});
    if (!container->isLoaded())
        std::abort();
    return container;
}

void removeStore(const fs::path& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(path.string() + suffix);
}

// A closed store file holding count lookups as successful replies fill them, built once per run.
const fs::path& filledStore(int count)
{
    static std::map<int, fs::path> stores;
    auto& path = stores[count];
    if (path.empty()) {
        path = benchFolder() / ("filled-" + std::to_string(count) + ".sqlite");
        removeStore(path);
        auto container = openStore(path);
        auto& context = container->viewContext();
        for (int n = 0; n < count; ++n) {
            auto record = context.insertNewObject<RezOdevi>().value();
            char number[32];
            std::snprintf(number, sizeof number, "4%03d %04d", n / 10000, n % 10000);
            record->setCardnumber(number);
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
        if (!context.save().ok())
            std::abort();
    }
    return path;
}

void BM_DeleteAllRezOdevis(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const fs::path& filled = filledStore(count);
    const fs::path working = benchFolder() / "working.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        removeStore(working);
        fs::copy_file(filled, working);
        auto container = openStore(working);
        auto& context = container->viewContext();
        state.ResumeTiming();

        if (!deleteAllRezOdevis(context))
            state.SkipWithError("clearing failed");

        state.PauseTiming();
        auto left = context.fetch<RezOdevi>(RezOdevi::fetchRequest());
        if (!left || !left.value().empty())
            state.SkipWithError("records left after clearing");
        container.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = count;
}
BENCHMARK(BM_DeleteAllRezOdevis)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
