#include "converters/CurrencyExchangeModel.h"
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
    for (int i = 0; i < 162; ++i) {
        std::string code = {char('A' + i / 26 % 26), char('A' + i % 26), 'X'};
        reply.conversionRates[code] = 0.5 + i * 1.25;
    }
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
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        platform::Console::setSink([](const std::string&) {});
        platform::UserDefaults defaults(file());
        RatesService service(defaults, m_clock, "https://v6.exchangerate-api.com", "000000000000000000000000");
        service.ratesReceived(fullReply());
        platform::Console::setSink({});
    }
    ~CachedDefaults()
    {
        std::error_code ec;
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
    static const CachedDefaults defaults;
    return defaults;
}

// What opening the converter with a cached reply costs from its view's
// loading to its first result, with no network wait: read the defaults file,
// decode the cached reply, apply the load rule, and convert with the screen's
// own model (amount read and regrouped, result formatted, banner written).
// The target is one frame at 120 Hz: 8 ms.
void openConverter(const CachedDefaults& cache, const std::string& locale)
{
    platform::UserDefaults defaults(cache.file());
    RatesService service(defaults, cache.clock(), "https://v6.exchangerate-api.com", "000000000000000000000000");
    RatesService::LoadPlan plan = service.loadCachedRates();
    CurrencyExchangeModel model([&locale] { return locale; });
    model.setCurrencyRates(std::move(plan.cachedRates));
    model.convertCurrency();
    model.appendKeypadDigit("1");
    benchmark::DoNotOptimize(model.texts().lblBannerExchange);
    benchmark::DoNotOptimize(plan.fetch);
}

void BM_OpenConverterFromCache(benchmark::State& state)
{
    const auto& cache = cachedDefaults();
    platform::Console::setSink([](const std::string&) {});
    for (auto _ : state)
        openConverter(cache, "en_US");
    platform::Console::setSink({});
}
BENCHMARK(BM_OpenConverterFromCache)->Unit(benchmark::kMicrosecond);

// The same with number formatters built afresh each time, as on the first
// opening after start: the locale alternates, so nothing kept serves.
void BM_OpenConverterFromCacheFirstTime(benchmark::State& state)
{
    const auto& cache = cachedDefaults();
    platform::Console::setSink([](const std::string&) {});
    bool british = false;
    for (auto _ : state) {
        openConverter(cache, british ? "en_GB" : "en_US");
        british = !british;
    }
    platform::Console::setSink({});
}
BENCHMARK(BM_OpenConverterFromCacheFirstTime)->Unit(benchmark::kMicrosecond);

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
        auto rows = search.filter("dollar");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_FilterCurrencies)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
