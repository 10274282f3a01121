// How closely the program keeps its transmission timers: the control panel's 20 ms
// "control" and "modeRequest" frames and one 100 ms periodic frame of the messaging tab,
// measured on the converter-sim bus log, optionally while other threads load the CPU.
// Prints per frame the count, the mean, median, 99th percentile and largest interval, and
// the achieved rate as a ratio of the nominal one.
// Usage: bench_tx_timing [--duration S] [--load THREADS]
#include "app/application.h"
#include "app/mainwindow.h"
#include "benchwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "messaging/messageboxwidget.h"
#include "messaging/txframewidget.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void report(const char* name, double nominalMs, const QVector<BusLogLine>& frames)
{
    if (frames.size() < 2) {
        std::printf("%-22s %6d frames: too few to measure\n", name, int(frames.size()));
        return;
    }
    std::vector<double> gaps;
    for (int i = 1; i < frames.size(); ++i)
        gaps.push_back(1000.0 * (frames[i].seconds - frames[i - 1].seconds));
    std::sort(gaps.begin(), gaps.end());
    const double mean =
        1000.0 * (frames.last().seconds - frames.first().seconds) / (frames.size() - 1);
    const double median = gaps[gaps.size() / 2];
    const double p99 = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    std::printf("%-22s %6d frames  mean %7.2f ms  median %7.2f  p99 %7.2f  max %7.2f  "
                "rate %.3f of nominal\n",
                name, int(frames.size()), mean, median, p99, gaps.back(), nominalMs / mean);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!useScratchEnvironment(scratch))
        return 1;

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "Seconds to measure (default 10).", "S", "10"});
    parser.addOption({"load", "Threads spinning beside the program (default 0).", "N", "0"});
    parser.process(app);
    const int durationMs = int(parser.value("duration").toDouble() * 1000);
    const int loadThreads = parser.value("load").toInt();

    SimProcess sim;
    if (!startSimulator(sim, scratch))
        return 1;
    LangInfo lang;
    auto* window = new SilentWindow(&lang);
    window->show();

    auto* view = window->findChild<MessageBoxWidget*>();
    TxFrameWidget* row =
        view ? view->TxFrameWidgets().value(catalogueFrame(ObjDisAlarms)) : nullptr;
    auto* periodic = row ? row->findChild<QPushButton*>("periodicSendbutton") : nullptr;
    if (!periodic) {
        std::fprintf(stderr, "the messaging tab's periodic button is missing\n");
        return 1;
    }

    std::atomic<bool> spinning{true}; // read by the load threads, cleared here
    std::vector<std::thread> load;
    for (int i = 0; i < loadThreads; ++i)
        load.emplace_back([&spinning] {
            volatile unsigned long n = 0;
            while (spinning.load(std::memory_order_relaxed))
                n = n + 1;
        });

    periodic->setChecked(true);
    row->periodicButtonClicked(); // the spin box's 100 ms
    QElapsedTimer clock;
    clock.start();
    wait(durationMs);
    periodic->setChecked(false);
    row->periodicButtonClicked();
    const qint64 measured = clock.elapsed();
    spinning = false;
    for (std::thread& t : load)
        t.join();

    delete window;
    CanStack_Close();
    wait(300); // the simulator flushes its log every 100 ms
    std::printf("%.1f s measured, %d load threads\n", measured / 1000.0, loadThreads);
    report("control (20 ms)", 20.0, sim.framesOf(0x100000, "pcan-usb1"));
    report("modeRequest (20 ms)", 20.0, sim.framesOf(0x500000, "pcan-usb1"));
    report("disAlarms (100 ms)", 100.0, sim.framesOf(0xB500000, "pcan-usb1"));
    return 0;
}
