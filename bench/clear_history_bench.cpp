// Clearing the whole lookup history from the settings screen: fetch every
// record fully, delete them one by one in the view context, save once.
#include "app/DeleteAllRezOdevis.h"
#include "app/RezOdevi.h"
#include "bench/BenchStore.h"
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

// A closed store file holding count lookups as successful replies fill them, built once per run.
const fs::path& filledStore(int count)
{
    // One path per record count, so each benchmark argument builds its store once and every later
    // iteration reuses it.
    static std::map<int, fs::path> stores;
    auto& path = stores[count];
    if (path.empty()) {
        path = BenchStore::folder() / ("filled-" + std::to_string(count) + ".sqlite");
        BenchStore::remove(path);
        // The container is destroyed at the end of this block, which closes the file before any
        // iteration copies it.
        auto container = BenchStore::open(path);
        BenchStore::insertLookups(container->viewContext(), count, [](int n) {
            char number[32];
            // The thousands of n go into the first group and the rest into the second. For
            // example, n = 12345 gives "4001 2345", so each record gets its own number.
            std::snprintf(number, sizeof number, "4%03d %04d", n / 10000, n % 10000);
            return std::string(number);
        });
    }
    return path;
}

void BM_DeleteAllRezOdevis(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const fs::path& filled = filledStore(count);
    const fs::path working = BenchStore::folder() / "working.sqlite";
    for (auto _ : state) {
        // Copying the filled file and opening it are left out of the timing, so each iteration
        // times only the clearing, over an identical fresh store.
        state.PauseTiming();
        BenchStore::remove(working);
        fs::copy_file(filled, working);
        auto container = BenchStore::open(working);
        auto& context = container->viewContext();
        state.ResumeTiming();

        if (!deleteAllRezOdevis(context))
            state.SkipWithError("clearing failed");

        state.PauseTiming();
        // An untimed check that a fetch finds nothing left; a failed fetch also counts as failure.
        auto left = context.fetch<RezOdevi>(RezOdevi::fetchRequest());
        if (!left || !left.value().empty())
            state.SkipWithError("records left after clearing");
        // Closing the container is also untimed, so file shutdown is not counted as clearing.
        container.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = count;
}
BENCHMARK(BM_DeleteAllRezOdevis)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchStore::runBenchmarks(argc, argv);
}
