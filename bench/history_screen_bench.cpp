// The history screen over a large store: from the history key's presentation
// to its first rows painted, and a scroll from the first row to the last. The
// scroll reports how many row widgets the table made ("rowWidgets") against
// how many rows fit on the screen ("rowsOnScreen").
#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "cards/HistoryViewController.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentContainer.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"

#include <QApplication>
#include <QImage>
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

fs::path benchFolder()
{
    // The per-process folder is cleared on first use and removed by main after the run.
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("tarvolen-history-bench-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// A data folder whose store holds count lookups as successful replies fill
// them, built once per run.
const fs::path& filledDataFolder(int count)
{
    // One data folder per record count. It is built on the first request and reused by every
    // benchmark and iteration with that count.
    static std::map<int, fs::path> folders;
    auto& folder = folders[count];
    if (!folder.empty())
        return folder;
    folder = benchFolder() / std::to_string(count);
    fs::create_directories(folder);
    const auto model =
        platform::ManagedObjectModel::loadFromFile(fs::path(TARVOLEN_BENCH_RESOURCE_DIR) / "Tarvolen.model.json");
    if (!model) {
        std::fprintf(stderr, "%s\n", model.error().description().c_str());
        std::abort();
    }
    RezOdevi::registerClass();
    // The container is local, so the store is closed when this function returns and the
    // application can open the file itself.
    platform::PersistentContainer container("Tarvolen", model.value());
    container.setPersistentStoreDescription(platform::PersistentStoreDescription(folder / "Tarvolen.sqlite"));
    container.loadPersistentStores({});
    auto& context = container.viewContext();
    for (int n = 0; n < count; ++n) {
        auto record = context.insertNewObject<RezOdevi>().value();
        char number[32];
        // The last group's width, 2, 3 or 4, comes from n % 3, and its value from n % 100. For
        // example, n = 12345 gives "4001 45" and n = 7 gives "4000 007", so numbers repeat and
        // their lengths vary.
        std::snprintf(number, sizeof number, "4%03d %0*d", n / 10000 % 1000, 2 + n % 3, n % 100);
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
    // A single save for all records; a failure aborts, because the benchmarks would otherwise
    // measure a store without the records.
    if (!context.save().ok())
        std::abort();
    return folder;
}

// The phone window with a screen to present the history from, as the card screen does.
struct Stage {
    // A 390 by 844 window with an empty root screen is shown and given one pass of events before
    // any history screen is presented from it.
    Stage()
    {
        window.resize(390, 844);
        root = new platform::ViewController;
        window.setRootViewController(root);
        window.show();
        QApplication::processEvents();
    }
    platform::PhoneWindow window;
    platform::ViewController* root = nullptr;
};

// A new process's delegate on the folder, its store open and nothing fetched yet.
void startApplication(const fs::path& folder)
{
    // The folder is passed through the environment, overwriting any earlier value, before the
    // delegate is made.
    setenv("TARVOLEN_DATA_DIR", folder.c_str(), 1);
    platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    // Called here only to open the store, so the opening stays outside the timed presentation.
    AppDelegate::shared()->persistentContainer();
}

HistoryViewController* presentHistory(Stage& stage)
{
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    // The navigation container comes from the Main storyboard. If any piece is missing, the
    // function returns null and the benchmark skips.
    auto* presented =
        board ? board->instantiateViewControllerWithIdentifier(QStringLiteral("navHistoryCont")) : nullptr;
    auto* nav = qobject_cast<platform::NavigationController*>(presented);
    if (!nav)
        return nullptr;
    stage.root->presentViewController(nav, false);
    auto* history = qobject_cast<HistoryViewController*>(nav->topViewController());
    // Laying out the table here makes its first rows exist before the frame is rendered.
    if (history)
        history->tblHistory->layoutIfNeeded();
    return history;
}

void closeHistory(Stage& stage)
{
    stage.root->dismissViewControllerAnimated(false);
    QApplication::processEvents();
    // Deferred deletions are flushed, so the dismissed screens are destroyed before the next
    // iteration presents new ones.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_HistoryOpensAndPaintsItsFirstRows(benchmark::State& state)
{
    const fs::path& folder = filledDataFolder(static_cast<int>(state.range(0)));
    Stage stage;
    // Rendering into this offscreen image forces a paint of the presented screen, and that paint
    // is inside the timing.
    QImage frame(stage.window.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t firstRows = 0;
    for (auto _ : state) {
        // Starting the delegate is untimed; the timing covers presenting the screen, its layout
        // and the first paint.
        state.PauseTiming();
        startApplication(folder);
        state.ResumeTiming();

        HistoryViewController* history = presentHistory(stage);
        if (!history) {
            state.SkipWithError("no history screen");
            break;
        }
        stage.window.render(&frame);
        // The rows visible in that first frame are reported after the loop as firstRows.
        firstRows = history->tblHistory->visibleCells().size();

        state.PauseTiming();
        if (firstRows == 0)
            state.SkipWithError("no rows shown");
        closeHistory(stage);
        // Dropping the delegate lets the next iteration start from a new delegate and a newly
        // opened store.
        platform::Application::shared().setDelegate(nullptr);
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["firstRows"] = static_cast<double>(firstRows);
}
BENCHMARK(BM_HistoryOpensAndPaintsItsFirstRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HistoryScrollsToTheEnd(benchmark::State& state)
{
    const fs::path& folder = filledDataFolder(static_cast<int>(state.range(0)));
    Stage stage;
    startApplication(folder);
    HistoryViewController* history = presentHistory(stage);
    if (!history) {
        state.SkipWithError("no history screen");
        return;
    }
    platform::TableView* table = history->tblHistory;
    // A page is the viewport's height, so each step scrolls by exactly one screen.
    const int page = table->viewport()->height();
    int steps = 0;
    for (auto _ : state) {
        table->setContentOffset(0);
        table->layoutIfNeeded();
        // end is the largest offset. With a content height of 5000 and a page of 800, end is 4200:
        // the loop visits 0, 800 and so on up to 4000, then the final set lands on 4200.
        const int end = table->contentHeight() - page;
        for (int offset = 0; offset < end; offset += page) {
            table->setContentOffset(offset);
            table->layoutIfNeeded();
            ++steps;
        }
        table->setContentOffset(end);
        table->layoutIfNeeded();
    }
    const auto last = table->indexPathsForVisibleRows();
    // The scroll counts as reaching the end only when the last visible row is the last row of
    // section 0.
    if (last.empty() || last.back().row != table->numberOfRowsInSection(0) - 1)
        state.SkipWithError("the last row was not reached");
    state.counters["rowWidgets"] = table->cellsMade();
    // Rows that fit are the page divided by the row height, rounded up, plus one for a row cut at
    // the edge. For example, a page of 800 and rows of 60 give 14 + 1 = 15.
    state.counters["rowsOnScreen"] = (page + HistoryModel::rowHeight - 1) / HistoryModel::rowHeight + 1;
    state.counters["pages"] = steps;
    closeHistory(stage);
    platform::Application::shared().setDelegate(nullptr);
}
// A single iteration, since steps adds up across iterations and one full scroll is what is
// measured.
BENCHMARK(BM_HistoryScrollsToTheEnd)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen by default, so the benchmarks run without a display; a value that is already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVOLEN_RESOURCE_DIR"))
        qputenv("TARVOLEN_RESOURCE_DIR", TARVOLEN_BENCH_RESOURCE_DIR);
    // The application object is created before registration and before any benchmark makes
    // widgets.
    QApplication application(argc, argv);
    registerApplicationClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the data folders built for every record count.
    fs::remove_all(benchFolder());
    return 0;
}
