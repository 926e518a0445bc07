#include "cards/CardEntryRules.h"
#include "cards/CardValidation.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

// One key press on a card field that already holds 18 digits: the longest
// text a key can still be accepted on.
void BM_ApplyCardKeyAccepted(benchmark::State& state)
{
    const std::string field = "1234 5678 9012 3456 78";
    for (auto _ : state) {
        auto outcome = CardEntryRules::applyCardKey(PresentTab::validate, field, "9");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ApplyCardKeyAccepted);

void BM_ApplyCardKeyRefused(benchmark::State& state)
{
    const std::string field = "1234 5678 9012 3456 789";
    for (auto _ : state) {
        auto outcome = CardEntryRules::applyCardKey(PresentTab::validate, field, "00");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ApplyCardKeyRefused);

// A field holding characters beyond ASCII goes through ICU's break iterator.
void BM_ApplyCardKeyWideCharacters(benchmark::State& state)
{
    const std::string field = "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4 \xD9\xA5\xD9\xA6\xD9\xA7\xD9\xA8 "
                              "\xD9\xA9\xD9\xA0\xD9\xA1\xD9\xA2 \xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6 \xD9\xA7";
    for (auto _ : state) {
        auto outcome = CardEntryRules::applyCardKey(PresentTab::validate, field, "9");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ApplyCardKeyWideCharacters);

// The regrouping after a paste of nineteen digits.
void BM_GroupCardDigits(benchmark::State& state)
{
    const std::string pasted = "1234567890123456789";
    for (auto _ : state) {
        auto grouped = CardEntryRules::groupCardDigits(pasted);
        benchmark::DoNotOptimize(grouped);
    }
}
BENCHMARK(BM_GroupCardDigits);

void BM_ShouldChangeCardText(benchmark::State& state)
{
    const std::string field = "1234 5678 9012 345";
    for (auto _ : state) {
        bool accepted = CardEntryRules::shouldChangeCardText(field, 0, "6");
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_ShouldChangeCardText);

// The validate key on a full nineteen-digit Visa number.
void BM_ValidateNineteenDigits(benchmark::State& state)
{
    const std::string field = "4000 0000 0000 0000 006";
    for (auto _ : state) {
        auto verdict = CardValidation::validateCardNumber(std::optional<std::string_view>(field));
        benchmark::DoNotOptimize(verdict);
    }
}
BENCHMARK(BM_ValidateNineteenDigits);

} // namespace

BENCHMARK_MAIN();
