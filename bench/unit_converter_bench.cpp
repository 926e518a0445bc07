#include "converters/AmountEntryRules.h"
#include "converters/UnitConverterModel.h"
#include "converters/UnitListModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One accepted digit key on the unit converter: the key rules, the reading of
// the amount, the conversion, the amount's rewrite, the result and the banner.
// The amount is reset each round so every press is accepted on "1,234.5".
void BM_UnitConverterKeyPress(benchmark::State& state, const char* locale)
{
    const std::string localeId = locale;
    UnitConverterModel model([&localeId] { return localeId; });
    model.viewDidLoad();
    for (const char* key : {"1", "2", "3", "4", ".", "5"})
        model.pressEntryKey(key);
    for (auto _ : state) {
        model.pressEntryKey("6");
        benchmark::DoNotOptimize(model.texts());
        state.PauseTiming();
        model.pressMenuKey(ConverterKeys::MenuKey::backspace);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_UnitConverterKeyPress, en_US, "en_US");
BENCHMARK_CAPTURE(BM_UnitConverterKeyPress, de_DE, "de_DE");
BENCHMARK_CAPTURE(BM_UnitConverterKeyPress, hi_IN, "hi_IN");

// A refused key costs only the rules.
void BM_UnitConverterRefusedKey(benchmark::State& state)
{
    UnitConverterModel model([] { return std::string("en_US"); });
    model.viewDidLoad();
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2"})
        model.pressEntryKey(key);
    for (auto _ : state) {
        bool accepted = model.pressEntryKey("3");
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_UnitConverterRefusedKey);

// The locale changes at every press, so its symbols are rebuilt each time:
// the worst case of a key press.
void BM_UnitConverterKeyPressLocaleChanging(benchmark::State& state)
{
    bool german = false;
    UnitConverterModel model([&german] { return std::string(german ? "de_DE" : "en_US"); });
    model.viewDidLoad();
    model.pressEntryKey("1");
    for (auto _ : state) {
        german = !german;
        model.pressEntryKey("2");
        benchmark::DoNotOptimize(model.texts());
        state.PauseTiming();
        model.pressMenuKey(ConverterKeys::MenuKey::backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnitConverterKeyPressLocaleChanging);

// One filter run of the picker over the longest list, with a text that goes
// through the spelled-out fractions, and one beyond ASCII.
void BM_UnitPickerFilter(benchmark::State& state, const char* text)
{
    UnitListModel picker;
    picker.category = UnitCategory::volume;
    picker.load();
    const std::string search = text;
    for (auto _ : state) {
        picker.filterUnits(search);
        benchmark::DoNotOptimize(picker.filteredUnits());
    }
}
BENCHMARK_CAPTURE(BM_UnitPickerFilter, quart, "quart");
BENCHMARK_CAPTURE(BM_UnitPickerFilter, half_character, "\xC2\xBD");

} // namespace

BENCHMARK_MAIN();
