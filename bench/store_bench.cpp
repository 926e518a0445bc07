/*
 * Times the lookup store on its SQLite-backed persistent container in four ways: inserting and
 * saving lookups with a save after each record or one save for all, fetching every record with and
 * without faults, reading the same rows through bare SQLite as a floor, and fetching one record by
 * card number. Filled stores are built once per record count by filledStore and reopened through
 * BenchStore, so filling never lands in a timed loop. Filling and the single-record fetch both
 * take their numbers from cardNumber, so a searched number always matches a stored row.
 */
#include "app/RezOdevi.h"
#include "bench/BenchStore.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentContainer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::PersistentContainer;

std::unique_ptr<PersistentContainer> freshStore(const std::string& name)
{
    const auto path = BenchStore::folder() / (name + ".sqlite");
    BenchStore::remove(path);
    return BenchStore::open(path);
}

std::string cardNumber(int n)
{
    char text[32];
    // The first field is n / 10000 and the second n % 10000, so n = 12345 gives "4001 2345". Every
    // n below 100000 used here yields a distinct number.
    std::snprintf(text, sizeof text, "4%03d %04d", n / 10000, n % 10000);
    return text;
}

// A lookup as a successful reply fills it.
void insertLookup(platform::ManagedObjectContext& context, int n)
{
    auto record = context.insertNewObject<RezOdevi>().value();
    record->setApiError(0);
    record->setApierrormsg("");
    record->setCardbrand("VISA");
    record->setCardcategory("CLASSIC");
    record->setCardnumber(cardNumber(n));
    record->setCardtype("DEBIT");
    record->setCountry("UNITED STATES");
    record->setCountrycode("US");
    record->setCountrycode3("USA");
    record->setCurrencycode("USD");
    record->setIpblocklisted(false);
    record->setIpcity("Ashburn");
    record->setIpcountry("United States");
    record->setIpcountrycode("US");
    record->setIpcountrycode3("USA");
    record->setIpregion("Virginia");
    record->setIssuer("JPMORGAN CHASE BANK N.A.");
    record->setIssuerphone("+1 800 935 9935");
    record->setIssuerwebsite("https://www.chase.com");
    record->setValid(true);
}

// A store holding count lookups, built once per run.
const std::filesystem::path& filledStore(int count)
{
    static std::map<int, std::filesystem::path> stores;
    // Indexing the static map adds an empty path on the first call for a count; an empty path
    // means that store is not built yet, so later Arg values and repeated runs reuse the file.
    auto& path = stores[count];
    if (path.empty()) {
        auto container = freshStore("filled-" + std::to_string(count));
        for (int n = 0; n < count; ++n)
            insertLookup(container->viewContext(), n);
        // One save for the whole fill. A failure aborts, since every fetch benchmark relies on the
        // file holding exactly count rows.
        if (!container->viewContext().save().ok())
            std::abort();
        // The path is taken from the container itself, so reopening it later finds the same file.
        path = container->persistentStoreDescription().url();
    }
    return path;
}

void BM_InsertAndSaveEach_1000(benchmark::State& state)
{
    for (auto _ : state) {
        // Making the empty store stays out of the timing, so each iteration times the inserts and
        // saves alone.
        state.PauseTiming();
        auto container = freshStore("each");
        auto& context = container->viewContext();
        state.ResumeTiming();
        for (int n = 0; n < 1000; ++n) {
            insertLookup(context, n);
            // A save after every insert makes 1000 saves per iteration.
            if (!context.save().ok())
                state.SkipWithError("save failed");
        }
    }
    // kIsRate divides the save count by the elapsed time and kInvert turns that into time per
    // save; with 3 iterations the count is 3000.
    state.counters["per_save"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertAndSaveEach_1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_InsertAndSaveOnce_10000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto container = freshStore("once");
        auto& context = container->viewContext();
        state.ResumeTiming();
        for (int n = 0; n < 10000; ++n)
            insertLookup(context, n);
        if (!context.save().ok())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_InsertAndSaveOnce_10000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Each iteration lets go of the records, so every fetch builds them anew.
// "faults" (the default, as the history lists them) reads keys only;
// "faultsOff" every value at once, as clearing the whole history asks;
// "faultsThenReadEach" reads every record's card number top to bottom after
// the fetch: the cost of firing the faults in batches.
void BM_ContextFetchAll(benchmark::State& state, bool asFaults, bool readEach)
{
    // The first use of each Arg builds its store here, before the timed loop.
    auto container = BenchStore::open(filledStore(static_cast<int>(state.range(0))));
    auto& context = container->viewContext();
    platform::FetchRequest request = RezOdevi::fetchRequest();
    request.setReturnsObjectsAsFaults(asFaults);
    for (auto _ : state) {
        auto records = context.fetch<RezOdevi>(request);
        if (!records || records.value().size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("fetch failed");
        // Summing the card numbers' lengths makes each record's value actually read, and
        // DoNotOptimize keeps the sum from being dropped.
        std::size_t digits = 0;
        if (readEach && records)
            for (const auto& record : records.value())
                digits += record->cardnumber().value_or(std::string()).size();
        benchmark::DoNotOptimize(records);
        benchmark::DoNotOptimize(digits);
    }
}
BENCHMARK_CAPTURE(BM_ContextFetchAll, faults, true, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextFetchAll, faultsOff, false, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextFetchAll, faultsThenReadEach, true, true)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The same rows read by hand into strings: the floor the context is measured against.
void BM_BareSqliteFetchAll(benchmark::State& state)
{
    const auto& path = filledStore(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The primary key plus every attribute column of the entity, in the model's order, so the bare
    // query reads what the faults-off fetch reads.
    std::string sql = "SELECT Z_PK";
    for (const auto& attribute : BenchStore::model()->entityNamed("RezOdevi")->attributes())
        sql += ", \"" + attribute.name() + "\"";
    sql += " FROM RezOdevi ORDER BY Z_PK";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    for (auto _ : state) {
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // A NULL column gives a null pointer; it is stored as an empty string, and its
                // byte count is then 0.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
            }
            rows.push_back(std::move(row));
        }
        // Rewinds the one prepared statement so the next iteration reads from the first row again
        // instead of finding it finished.
        sqlite3_reset(statement);
        if (rows.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareSqliteFetchAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FetchOneByCardNumber_100000(benchmark::State& state)
{
    auto container = BenchStore::open(filledStore(100000));
    auto& context = container->viewContext();
    int n = 0;
    for (auto _ : state) {
        platform::FetchRequest request("RezOdevi");
        request.setPredicate(platform::Predicate::equal("cardnumber", cardNumber(n)));
        // The limit lets the fetch stop at the first match.
        request.setFetchLimit(1);
        auto records = context.fetch<RezOdevi>(request);
        if (!records || records.value().size() != 1)
            state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(records);
        // 7919 shares no factor with 100000, so n visits all 100000 numbers before repeating: 0,
        // 7919, 15838 and so on, hitting scattered rows instead of neighbours.
        n = (n + 7919) % 100000;
    }
}
BENCHMARK(BM_FetchOneByCardNumber_100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchStore::runBenchmarks(argc, argv);
}
