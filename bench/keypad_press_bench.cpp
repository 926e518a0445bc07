// A keypad press on the card screen's keypad, as a user makes it: from the
// mouse press on a key to the moment the key has been repainted with the
// press fade's first step showing (its alpha below 1). Target: within one
// frame of a 120 Hz display, 8 ms. Runs on the offscreen platform with
// animations on, as the application runs them.
#include "platform/core/Services.h"
#include "platform/qt/QtMainQueue.h"
#include "ui/Keypad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void send(QWidget* key, QEvent::Type type)
{
    const QPointF at(key->width() / 2.0, key->height() / 2.0);
    QMouseEvent event(type, at, key->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(key, &event);
}

std::vector<double> g_pressMs;

void keypadPress(benchmark::State& state, QWidget* screen, UIButtonX* key)
{
    PaintCounter counter;
    key->installEventFilter(&counter);
    for (auto _ : state) {
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        send(key, QEvent::MouseButtonPress);
        // The repaint happens where the event loop does it: on its next turn.
        while (counter.paints == before && timer.elapsed() < 1000)
            QCoreApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        g_pressMs.push_back(ms);
        if (!(key->presentationAlpha() < 1.0))
            state.SkipWithError("the key showed no fade step");
        send(key, QEvent::MouseButtonRelease);
        key->setAlpha(1.0);
        QCoreApplication::processEvents();
    }
    key->removeEventFilter(&counter);
    (void)screen;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The keys' colours come from the asset catalogue.
    if (qEnvironmentVariableIsEmpty("TARVOLEN_RESOURCE_DIR"))
        qputenv("TARVOLEN_RESOURCE_DIR", TARVOLEN_BENCH_RESOURCE_DIR);
    QApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::Services services;
    services.setMainQueue(queue);
    services.setAnimationsEnabled(true);
    platform::Services* previous = platform::Services::install(&services);

    QWidget screen;
    screen.resize(390, 844);
    auto* layout = new QVBoxLayout(&screen);
    layout->addStretch();
    auto* keypad = new Keypad(&screen);
    layout->addWidget(keypad);
    screen.show();
    keypad->roundKeys();
    // Let the keys' entrance animations end, as they have by the time a user presses.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    UIButtonX* five = keypad->key(KeypadKey::five);
    benchmark::RegisterBenchmark("KeypadPress/ToFirstFadeStepPainted",
                                 [&](benchmark::State& state) { keypadPress(state, &screen, five); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int rc = 0;
    if (!g_pressMs.empty()) {
        std::sort(g_pressMs.begin(), g_pressMs.end());
        const double median = g_pressMs[g_pressMs.size() / 2];
        const double worst95 = g_pressMs[g_pressMs.size() * 95 / 100];
        std::printf(
            "keypad press to first fade step painted: median %.2f ms, 95th percentile %.2f ms (target <= 8 ms)\n",
            median, worst95);
        rc = worst95 <= 8.0 ? 0 : 1;
    }
    platform::Services::install(previous);
    return rc;
}
