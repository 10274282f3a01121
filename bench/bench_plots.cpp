// The "Courbes" tab at full 1 Mbit/s load: converter-sim floods the bus with copies of the
// converter's frames while eight measurements are plotted and the console traces every frame.
// Prints the received frames lost between the bus and the plots, the GUI event loop's longest
// stall and its 99th percentile, the program's CPU share, the plots' memory now and
// extrapolated to the 30 minutes they keep, and how the 20 ms "control" frame keeps time.
// Usage: bench_plots [--duration S] [--hidden]
#include "benchfigures.h"
#include "benchwindow.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"
#include "plots/plotscontroller.h"
#include "plots/samplestore.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const uint32_t kControlId = 0x100000;
// The four currents and the four voltages (two units, one per axis): series 0..3 come from
// meas1, 4..7 from meas4.
const char* const kFields = "meas1.iHigh meas1.iLow meas1.iHigh2 meas1.iLow2 meas4.vHigh1 "
                            "meas4.vLow1 meas4.vHigh2 meas4.vLow2";
const char* const kFrames[] = {"meas1", "meas4"};

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool writeSettings()
{
    QFile file(QDir::homePath() + "/.DORIzoriVIZ/persistentItems.ini");
    if (!QDir().mkpath(QDir::homePath() + "/.DORIzoriVIZ") || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray("[Mode]\nmode=1\n[Courbes]\nspanSeconds=60\nfields=") + kFields + "\n");
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!useScratchEnvironment(scratch) || !writeSettings())
        return 1;

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "Seconds of full load (default 20).", "S", "20"});
    parser.addOption({"hidden", "Leave the Courbes tab hidden (it then stores but never draws)."});
    parser.process(app);
    const int durationMs = int(parser.value("duration").toDouble() * 1000);
    const bool hidden = parser.isSet("hidden");

    SimProcess sim;
    if (!startSimulator(
            sim, scratch,
            {"--adapter", "pcan-usb1", "--bitrate", "1000", "--flood", "7634", "--flood-copies"}) ||
        !sim.command("flood off") || !sim.command("silent"))
        return 1;

    LangInfo lang;
    auto* window = new SilentWindow(&lang);
    window->resize(1144, 768);
    window->show();
    if (!window->isExpertModeActive() || !openAdapterAt1Mbit())
        return 1;
    PlotsController* plots = window->plotsController();
    const SampleStore& store = plots->recorder()->store();
    if (store.seriesCount() != 8) {
        std::fprintf(stderr, "the eight fields were not restored\n");
        return 1;
    }
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    if (!hidden)
        tabs->setCurrentWidget(window->findChild<QWidget*>("tabPlots"));
    ConsoleWidget* console = window->consoleController()->consoleWidget();
    ConsoleModel* lines = console->lines();
    console->findChild<QPushButton*>("enableTraceButton")->click();
    console->findChild<QCheckBox*>("displayAllRx")->click();
    console->findChild<QCheckBox*>("displayAllTx")->click();
    wait(1000);

    // A quiet bus at both edges: every measurement frame the bus log shows in between must be
    // one sample of its two plotted fields.
    const int logBefore = sim.readLog().size();
    std::vector<int> storedBefore;
    for (int s = 0; s < 8; ++s)
        storedBefore.push_back(store.count(s));
    const qint64 storeBytesBefore = store.bytesUsed();
    const double rssBefore = rssMiB();

    std::vector<double> beats;
    QElapsedTimer beatClock;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        beats.push_back(double(beatClock.nsecsElapsed()) / 1e6);
        beatClock.restart();
    });
    // The same heartbeat on a plain thread: what it misses, the machine took from the whole
    // process, not the GUI thread's work.
    std::atomic<bool> beating{true}; // cleared by the GUI thread, read by the reference beat
    double referenceLongest = 0;     // written by the reference beat, read after its join
    std::thread reference([&] {
        auto previous = std::chrono::steady_clock::now();
        while (beating.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            referenceLongest =
                std::max(referenceLongest,
                         std::chrono::duration<double, std::milli>(now - previous).count());
            previous = now;
        }
    });
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    beatClock.start();
    heartbeat.start(10);
    const double t0 = nowSeconds();
    if (!sim.command("speak") || !sim.command("flood on"))
        return 1;
    wait(durationMs);
    if (!sim.command("flood off") || !sim.command("silent"))
        return 1;
    const double t1 = nowSeconds();
    // What is still queued is part of the work.
    qint64 last = -1;
    for (int i = 0; i < 300 && store.count(0) != last; ++i) {
        last = store.count(0);
        wait(200);
    }
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = wall.elapsed() / 1000.0;
    heartbeat.stop();
    beating = false;
    reference.join();
    const double rssAfter = rssMiB();
    const qint64 storeBytes = store.bytesUsed();
    qint64 stored = 0;
    for (int s = 0; s < 8; s += 4)
        stored += store.count(s) - storedBefore[s];
    const qint64 traced = lines->lineCount() + lines->droppedCount();

    delete window;
    CanStack_Close();
    wait(300);
    const QVector<BusLogLine> log = sim.readLog();
    qint64 onBus = 0;
    qint64 received = 0;
    std::vector<double> controlGaps;
    double previousControl = -1;
    for (int i = 0; i < log.size(); ++i) {
        const BusLogLine& l = log[i];
        const bool fromConverterSide = l.node != QLatin1String("pcan-usb1");
        if (i >= logBefore && fromConverterSide) {
            Frame* f = catalogueFrameByIdentifier(l.identifier, 1);
            if (f)
                ++received;
            for (const char* name : kFrames)
                onBus += f && f->name == QLatin1String(name) ? 1 : 0;
        }
        if (l.identifier == kControlId && !fromConverterSide) {
            if (previousControl >= t0 && l.seconds <= t1)
                controlGaps.push_back(1000.0 * (l.seconds - previousControl));
            previousControl = l.seconds;
        }
    }

    const double rate = double(stored) / (t1 - t0);
    // Per field: the rate of its frame, each sample a time and a value, in a ring that grows
    // by doubling up to its own bound.
    const double needed = std::min(double(SampleStore::kDefaultMaxSamples), rate / 2.0 * 1800.0);
    double capacity = 64;
    while (capacity < needed)
        capacity *= 2;
    const double perField30min =
        std::min(capacity, double(SampleStore::kDefaultMaxSamples)) * 16.0 / 1048576.0;
    std::printf("%.0f s at full load, Courbes tab %s, 8 fields plotted, console tracing all\n",
                t1 - t0, hidden ? "hidden" : "shown");
    std::printf("received catalogue frames on the bus: %lld (%.0f frames/s); console lines %lld\n",
                (long long)received, double(received) / (t1 - t0), (long long)traced);
    std::printf("measurement frames: bus log %lld, stored by the plots %lld, lost %lld\n",
                (long long)onBus, (long long)stored, (long long)(onBus - stored));
    std::printf("GUI event loop (10 ms heartbeat): longest %.1f ms, p99 %.1f ms (goal p99 under "
                "50 ms)\n",
                beats.empty() ? 0.0 : *std::max_element(beats.begin(), beats.end()),
                percentile(beats, 99));
    std::printf("a plain thread's 10 ms beat at the same time: longest %.1f ms (what the machine "
                "took from the whole process)\n",
                referenceLongest);
    std::printf("program CPU: %.2f s in %.1f s, %.1f %% of one core (goal under 25 %%)\n", cpu,
                seconds, 100.0 * cpu / seconds);
    std::printf("plots' samples: %.1f MiB after the run (%.1f MiB before); at %.0f samples/s per "
                "field, 30 minutes keep %.1f MiB per field, %.0f MiB for the 8 fields, then stay "
                "flat\n",
                storeBytes / 1048576.0, storeBytesBefore / 1048576.0, rate / 2.0, perField30min,
                8 * perField30min);
    std::printf("resident memory: %.0f MiB before the load, %.0f MiB after (console included)\n",
                rssBefore, rssAfter);
    std::printf("control (20 ms) under load: %d intervals, p99 %.2f ms, max %.2f ms\n",
                int(controlGaps.size()), percentile(controlGaps, 99),
                controlGaps.empty() ? 0.0
                                    : *std::max_element(controlGaps.begin(), controlGaps.end()));
    return 0;
}
