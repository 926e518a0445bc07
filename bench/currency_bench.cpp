/*
 * Times the currency converter's opening path and its parts: reading the defaults file, decoding
 * the cached reply, converting and formatting one amount, and filtering the currency table. A
 * single CachedDefaults, built on first use, passes a full reply through RatesService into a
 * temporary defaults file. Every timed loop then reads that file anew. Console output is silenced
 * only while the cache is being written.
 */
#include "converters/CurrencySearch.h"
#include "converters/LatestCurrency.h"
#include "converters/RatesService.h"

#include "platform/core/Console.h"
#include "platform/core/SystemClock.h"
#include "platform/core/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unicode/numberformatter.h>

namespace {

// The rates service quotes about 160 currencies; the cache holds them all.
LatestCurrency fullReply()
{
    LatestCurrency reply;
    reply.result = "success";
    reply.documentation = "https://www.exchangerate-api.com/docs";
    reply.termsOfUse = "https://www.exchangerate-api.com/terms";
    reply.timeLastUpdateUnix = 1700006401;
    reply.timeLastUpdateUTC = "Wed, 15 Nov 2023 00:00:01 +0000";
    reply.timeNextUpdateUnix = 1700092801;
    reply.timeNextUpdateUTC = "Thu, 16 Nov 2023 00:00:01 +0000";
    reply.baseCode = "USD";
    // The 162 codes are generated from i. For example, i = 2 gives "ACX" at rate 0.5 + 2 × 1.25 =
    // 3.0.
    for (int i = 0; i < 162; ++i) {
        std::string code = {char('A' + i / 26 % 26), char('A' + i % 26), 'X'};
        reply.conversionRates[code] = 0.5 + i * 1.25;
    }
    // USD and EUR are added after the loop, because the conversion in BM_OpenConverterFromCache
    // reads both.
    reply.conversionRates["USD"] = 1.0;
    reply.conversionRates["EUR"] = 0.9201;
    return reply;
}

// A data folder with a filled cache, as a previous run leaves it.
class CachedDefaults {
public:
    CachedDefaults()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvolen-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder; a failure aborts, since
        // nothing can be cached without it.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        // The sink swallows console lines while the cache is written and is reset to empty
        // afterwards.
        platform::Console::setSink([](const std::string&) {});
        platform::UserDefaults defaults(file());
        RatesService service(defaults, m_clock, "https://v6.exchangerate-api.com", "000000000000000000000000");
        // Handing the reply to ratesReceived is what fills the cache, so later reads see what a
        // fetched run would leave.
        service.ratesReceived(fullReply());
        platform::Console::setSink({});
    }
    ~CachedDefaults()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_folder, ec);
    }
    std::filesystem::path file() const { return m_folder / "UserDefaults.plist"; }
    const platform::Clock& clock() const { return m_clock; }

private:
    std::filesystem::path m_folder;
    platform::SystemClock m_clock;
};

const CachedDefaults& cachedDefaults()
{
    // Static, so the folder is made once per process and removed when the process exits.
    static const CachedDefaults defaults;
    return defaults;
}

std::string formatAmount(double value)
{
    UErrorCode status = U_ZERO_ERROR;
    // The formatter is rebuilt on every call, so building it is part of each timed conversion.
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
                               .precision(icu::number::Precision::maxFraction(3))
                               .roundingMode(UNUM_ROUND_HALFEVEN);
    std::string out;
    formatter.formatDouble(value, status).toString(status).toUTF8String(out);
    return out;
}

// What opening the converter costs before its first result shows: read the
// defaults file, decode the cached reply, apply the load rule, convert one
// amount and format it.
void BM_OpenConverterFromCache(benchmark::State& state)
{
    const auto& cache = cachedDefaults();
    for (auto _ : state) {
        platform::UserDefaults defaults(cache.file());
        RatesService service(defaults, cache.clock(), "https://v6.exchangerate-api.com", "000000000000000000000000");
        const auto plan = service.loadCachedRates();
        const auto& rates = *plan.cachedRates;
        // Converts from USD to EUR through the base: 1 / 1.0 × 0.9201 = 0.9201, so 1234.5 becomes
        // 1135.86345, which is formatted as "1,135.863".
        const double cross = (1 / rates.at("USD")) * rates.at("EUR");
        auto text = formatAmount(cross * 1234.5);
        benchmark::DoNotOptimize(text);
        // plan.fetch is kept as well, so the decision whether to fetch is not optimised away.
        benchmark::DoNotOptimize(plan.fetch);
    }
}
BENCHMARK(BM_OpenConverterFromCache)->Unit(benchmark::kMicrosecond);

void BM_LoadDefaults(benchmark::State& state)
{
    const auto& cache = cachedDefaults();
    for (auto _ : state) {
        platform::UserDefaults defaults(cache.file());
        benchmark::DoNotOptimize(defaults.contains("lastDate"));
    }
}
BENCHMARK(BM_LoadDefaults)->Unit(benchmark::kMicrosecond);

void BM_DecodeCache(benchmark::State& state)
{
    // The reply is encoded once, outside the loop, so only decoding is timed.
    const auto data = *fullReply().encodePropertyList();
    for (auto _ : state) {
        auto reply = LatestCurrency::decodePropertyList(data);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_DecodeCache)->Unit(benchmark::kMicrosecond);

void BM_FilterCurrencies(benchmark::State& state)
{
    const auto& search = CurrencySearch::table();
    for (auto _ : state) {
        // Each pass filters the shared table for "dollar".
        auto rows = search.filter("dollar");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_FilterCurrencies)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
