// The card lookup against a local HTTP server, from the card screen's search
// key to the result screen pushed and laid out.
//
// BM_LookupReplyToResultScreen times the system's own work once the reply is
// in: the client's checks, decoding, routing, the queued steps, saving, reading
// back, and building and laying out the result screen. Its client moves the
// bytes with Qt Network as the application's does and marks the moment the
// whole reply has arrived; the time is taken from there (manual time). The
// counter "cpu_ms" is the main thread's processor time over the same span:
// the work itself, without waiting for the disk to confirm the save or for
// other processes of a busy machine.
//
// BM_SaveAndReadBack and BM_ResultScreenPushedAndLaidOut time the store's and
// the screen's part of that span on their own.
//
// BM_SearchKeyToResultScreen times the whole lookup with the application's own
// client, the loopback round trip included.
#include "app/AppDelegate.h"
#include "app/BinNumber.h"
#include "cards/DetailViewController.h"
#include "cards/HomeViewController.h"
#include "cards/LookupStore.h"
#include "cards/ScreenOperations.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Services.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/network/QtHttpClient.h"
#include "tests/support/LocalHttpServer.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

const char* const kReply = R"({"valid":true,"card-brand":"VISA","card-category":"CLASSIC","card-type":"DEBIT",
    "country":"UNITED STATES","country-code":"US","country-code3":"USA","currency-code":"USD",
    "issuer":"JPMORGAN CHASE BANK N.A.","issuer-phone":"+1 800 935 9935","issuer-website":"https://www.chase.com",
    "ip-blocklisted":false,"ip-blocklists":[],"ip-matches-bin":false})";

// Fetches over Qt Network and notes when each reply has fully arrived, before
// handing it to the client's own checks.
class ArrivalMarkingClient final : public platform::HttpClient {
public:
    explicit ArrivalMarkingClient(platform::MainQueue& queue) : HttpClient(queue) {}

    std::optional<Clock::time_point> arrival;
    double arrivalCpuMs = 0;

protected:
    void startTransfer(Transfer transfer, TransferDone done) override
    {
        QNetworkRequest request(QUrl::fromEncoded(QByteArray::fromStdString(transfer.url)));
        for (const auto& [name, value] : transfer.headers)
            request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        QNetworkReply* reply = m_manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done = std::move(done)] {
            reply->deleteLater();
            TransferResult result;
            result.body = reply->readAll().toStdString();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                result.response = platform::HttpResponse{status.toInt(), {}};
            arrival = Clock::now();
            arrivalCpuMs = threadCpuMs();
            done(std::move(result));
        });
    }

private:
    QNetworkAccessManager m_manager;
};

// The card screen at the root of a navigation stack in the phone window, on a
// store of its own, with the application's services but for the client.
class Stage {
public:
    explicit Stage(platform::HttpClient* client)
    {
        folder = fs::temp_directory_path() / ("tarvolen-lookup-bench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        services.setMainQueue(queue);
        services.setDataFolder(folder);
        services.setAnimationsEnabled(false);
        services.setHttpClient(client ? *client : static_cast<platform::HttpClient&>(ownClient));
        previous = platform::Services::install(&services);
        server.serve("/bin-lookup", 200, kReply);
        setenv("TARVOLEN_LOOKUPHOST", server.url().c_str(), 1);
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());

        window.resize(390, 844);
        nav = new platform::NavigationController;
        auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
        home = board ? qobject_cast<HomeViewController*>(board->instantiateViewControllerWithIdentifier("homeVC"))
                     : nullptr;
        if (!home)
            std::abort();
        nav->setRootViewController(home);
        window.setRootViewController(nav);
        window.show();
        QApplication::processEvents();
        home->flurryKey = "bench-key";
        home->txtFieldLeft->setText(QStringLiteral("1234 56"));
    }

    ~Stage()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Application::shared().setDelegate(nullptr);
        platform::Services::install(previous);
        fs::remove_all(folder);
    }

    // The result screen, once pushed and laid out; nullptr if it never came.
    DetailViewController* waitForResult() const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            QApplication::processEvents();
            auto* details = qobject_cast<DetailViewController*>(nav->topViewController());
            if (details && !nav->isTransitioning()) {
                details->tblView->layoutIfNeeded();
                return details;
            }
        }
        return nullptr;
    }

    // Back on the card screen, with everything that coming back causes done.
    void back() const
    {
        nav->popViewControllerAnimated(false);
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    fs::path folder;
    platform::QtMainQueue queue;
    platform::QtHttpClient ownClient{queue};
    platform::Services services;
    platform::Services* previous = nullptr;
    testsupport::LocalHttpServer server;
    platform::PhoneWindow window;
    platform::NavigationController* nav = nullptr;
    HomeViewController* home = nullptr;
};

void BM_LookupReplyToResultScreen(benchmark::State& state)
{
    platform::QtMainQueue queue;
    ArrivalMarkingClient client(queue);
    Stage stage(&client);
    double cpuMs = 0;
    for (auto _ : state) {
        client.arrival.reset();
        stage.home->lookupBin();
        DetailViewController* details = stage.waitForResult();
        const auto shown = Clock::now();
        const double shownCpuMs = threadCpuMs();
        if (!details || !client.arrival) {
            state.SkipWithError("no result screen");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - *client.arrival).count());
        cpuMs += shownCpuMs - client.arrivalCpuMs;
        stage.back();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookupReplyToResultScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Times `open` until the result screen is pushed and laid out, coming back
// to the card screen between runs, untimed.
void timeUntilResultScreen(benchmark::State& state, const Stage& stage, const std::function<void()>& open)
{
    for (auto _ : state) {
        open();
        if (!stage.waitForResult()) {
            state.SkipWithError("no result screen");
            break;
        }
        state.PauseTiming();
        stage.back();
        state.ResumeTiming();
    }
}

void BM_SearchKeyToResultScreen(benchmark::State& state)
{
    Stage stage(nullptr);
    timeUntilResultScreen(state, stage, [&] { stage.home->lookupBin(); });
}
BENCHMARK(BM_SearchKeyToResultScreen)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts of the first figure, one by one: the store's part (save and read
// back) and the screen's part (the result screen pushed and laid out).
// The reply as the lookup stores it: with the number as typed.
std::optional<BinNumber> enteredReply()
{
    auto reply = BinNumber::decode(kReply);
    if (!reply.ok())
        return std::nullopt;
    BinNumber entered = reply.value();
    entered.cardnumber = "1234 56";
    return entered;
}

void BM_SaveAndReadBack(benchmark::State& state)
{
    Stage stage(nullptr);
    const auto entered = enteredReply();
    if (!entered) {
        state.SkipWithError("the reply does not decode");
        return;
    }
    const LookupStore store = LookupStore::ofAppDelegate();
    for (auto _ : state) {
        store.saveRezOdevi(*entered);
        if (store.fetchRezOdevi("1234 56").size() != 1) {
            state.SkipWithError("nothing read back");
            break;
        }
    }
}
BENCHMARK(BM_SaveAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResultScreenPushedAndLaidOut(benchmark::State& state)
{
    Stage stage(nullptr);
    const LookupStore store = LookupStore::ofAppDelegate();
    if (const auto entered = enteredReply())
        store.saveRezOdevi(*entered);
    const auto records = store.fetchRezOdevi("1234 56");
    if (records.size() != 1) {
        state.SkipWithError("nothing stored");
        return;
    }
    const auto record = records.front();
    timeUntilResultScreen(state, stage, [&] { ScreenOperations::showCardDetails(record, *stage.home); });
}
BENCHMARK(BM_ResultScreenPushedAndLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVOLEN_RESOURCE_DIR"))
        qputenv("TARVOLEN_RESOURCE_DIR", TARVOLEN_BENCH_RESOURCE_DIR);
    QApplication application(argc, argv);
    registerApplicationClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
