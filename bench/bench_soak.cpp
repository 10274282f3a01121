// A long run at full 1 Mbit/s load with the console tracing every frame and a bulk read of
// the converter's parameters every minute. Prints resident memory (which must stay flat once
// the console's bound is reached), threads and open descriptors (constant), received frames
// lost between the bus and the console (0), and how the 20 ms "control" frame keeps time.
// Usage: bench_soak [--duration S] [--cap LINES]
#include "app/application.h"
#include "app/mainwindow.h"
#include "benchfigures.h"
#include "benchwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"
#include "control/controlwidgetcontroller.h"
#include "messaging/messageboxcontroller.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The program sends this frame from pcan-usb1; its intervals on the bus log measure the control
// timer.
const uint32_t kControlId = 0x100000;

// Wall-clock seconds, compared directly with the bus log's timestamps to bound the loaded window.
double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// One snapshot, taken at the start, every 5 s during the load and once at the end; threads and
// descriptors are the counts procEntries gives for "task" and "fd", consoleRows the rows the
// console model keeps, compared with the bound.
struct Sample
{
    double seconds;
    double rss;
    int threads;
    int fds;
    int consoleRows;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!useScratchEnvironment(scratch))
        return 1;

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "Seconds of full load (default 600).", "S", "600"});
    parser.addOption({"cap",
                      "Lines the console keeps (default 250000, reached in about half a "
                      "minute at full load; the program keeps 1000000).",
                      "LINES", "250000"});
    parser.process(app);
    const int durationMs = int(parser.value("duration").toDouble() * 1000);
    const int cap = parser.value("cap").toInt();

    SimProcess sim;
    if (!startSimulator(
            sim, scratch,
            {"--adapter", "pcan-usb1", "--bitrate", "1000", "--flood", "7634", "--flood-copies"}) ||
        !sim.command("flood off") || !sim.command("silent"))
        return 1;

    LangInfo lang;
    auto* window = new SilentWindow(&lang);
    window->show();
    if (!openAdapterAt1Mbit())
        return 1;
    ConsoleWidget* console = window->consoleController()->consoleWidget();
    ConsoleModel* lines = console->lines();
    // A smaller bound than the program's own, so the flat phase is reached early in the run.
    lines->setCapacity(cap);
    console->findChild<QPushButton*>("enableTraceButton")->click();
    console->findChild<QCheckBox*>("displayAllRx")->click();
    console->findChild<QCheckBox*>("displayAllTx")->click();
    // The console also traces transmitted frames, so the frames the control panel and messaging
    // tab send are counted to be subtracted from the traced lines.
    qint64 sentFrames = 0;
    QObject::connect(window->controlController(), &ControlWidgetController::FrameSentEvent,
                     [&sentFrames] { ++sentFrames; });
    QObject::connect(window->messagingController(), &MessageBoxController::FrameSentEvent,
                     [&sentFrames] { ++sentFrames; });
    // Kept plus dropped lines, so lines pushed out once the bound is reached still count as
    // traced.
    auto traced = [lines] { return qint64(lines->lineCount()) + lines->droppedCount(); };
    wait(1000);

    // A quiet bus at both edges: every frame the bus log shows in between, the console traced.
    const int logBefore = sim.readLog().size();
    const qint64 tracedBefore = traced();
    const qint64 sentBefore = sentFrames;
    std::vector<Sample> samples;
    QElapsedTimer wall;
    auto sample = [&] {
        samples.push_back({wall.elapsed() / 1000.0, rssMiB(), procEntries("task"),
                           procEntries("fd"), lines->rowCount()});
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    // The bulk read the parameter menu starts; the bench takes the values itself instead of
    // the menu's controller, which would ask for a file.
    ParameterManager* manager = window->parameterManagerObject();
    // Removes every connection from the manager to the parameter controller, not only the finish
    // signal.
    QObject::disconnect(manager, nullptr, window->parameterController(), nullptr);
    int bulkReads = 0;
    int bulkReadsEmpty = 0;
    bool reading = false;
    std::vector<double> readSeconds;
    QElapsedTimer readClock;
    QObject::connect(manager, &ParameterManager::DownloadAllParametersFinished,
                     [&](QVector<uint32_t> values, int end) {
                         // Clearing `reading` lets the next minute's read start; a read ending
                         // without values or short of BulkComplete counts as finished without
                         // values.
                         reading = false;
                         readSeconds.push_back(readClock.nsecsElapsed() / 1e9);
                         if (values.isEmpty() || end != ParameterCommunication::BulkComplete)
                             ++bulkReadsEmpty;
                     });
    // At most one bulk read runs at a time; a tick that finds one running is skipped, not queued.
    auto bulkRead = [&] {
        if (reading)
            return; // the previous one still runs: the next minute takes its turn
        reading = true;
        ++bulkReads;
        readClock.start();
        emit manager->DownloadAllParameters();
    };
    QTimer everyMinute;
    QObject::connect(&everyMinute, &QTimer::timeout, bulkRead);

    wall.start();
    // `wall` starts first so the first sample sits at 0 s; the first bulk read comes 2 s into the
    // load, the next ones every 60 s.
    sample();
    const double t0 = nowSeconds();
    if (!sim.command("speak") || !sim.command("flood on"))
        return 1;
    sampler.start(5000);
    everyMinute.start(60000);
    QTimer::singleShot(2000, bulkRead);
    wait(durationMs);
    if (!sim.command("flood off") || !sim.command("silent"))
        return 1;
    const double t1 = nowSeconds();
    sampler.stop();
    everyMinute.stop();
    auto received = [&] { return traced() - sentFrames; };
    qint64 last = -1;
    // Waits while the received count still moves, stopping at two equal readings 200 ms apart or
    // after 300 readings, 60 s.
    for (int i = 0; i < 300 && received() != last; ++i) {
        last = received();
        wait(200);
    }
    lines->flush();
    // The final sample is taken after the flush, so its row count includes what was still pending.
    sample();
    const qint64 tracedSent = sentFrames - sentBefore;
    // For instance 1000000 new traced lines with 60000 frames sent by the program give 940000
    // received.
    const qint64 tracedReceived = traced() - tracedBefore - tracedSent;

    delete window;
    CanStack_Close();
    // Closing the stack and waiting lets the simulator write out its log before it is read; the
    // bench's timing tool notes it flushes every 100 ms.
    wait(300);
    const QVector<BusLogLine> log = sim.readLog();
    qint64 busReceived = 0;
    std::vector<double> controlGaps;
    double previousControl = -1;
    for (int i = 0; i < log.size(); ++i) {
        const BusLogLine& l = log[i];
        // Only entries after the quiet point, from a node other than the program's adapter and
        // known to the catalogue, count as received.
        if (i >= logBefore && l.node != QLatin1String("pcan-usb1") &&
            catalogueFrameByIdentifier(l.identifier, 1))
            ++busReceived;
        if (l.identifier == kControlId && l.node == QLatin1String("pcan-usb1")) {
            // previousControl starts at -1, so the first control frame only sets it; a gap is kept
            // only when both its frames lie between t0 and t1.
            if (previousControl >= t0 && l.seconds <= t1)
                controlGaps.push_back(1000.0 * (l.seconds - previousControl));
            previousControl = l.seconds;
        }
    }

    // Memory once the bound holds: the first sample with the console full, and the largest
    // after it.
    const Sample& first = samples.front();
    // The first sample with the console full; the largest resident memory is taken from that
    // sample on, so the growth printed is never negative.
    const Sample* atCap = nullptr;
    double rssAfterCapMax = 0;
    // Extremes start from the first sample, so a constant count prints the same value three times.
    int threadsMin = first.threads, threadsMax = first.threads;
    int fdsMin = first.fds, fdsMax = first.fds;
    for (const Sample& s : samples) {
        if (!atCap && s.consoleRows >= cap)
            atCap = &s;
        if (atCap)
            rssAfterCapMax = std::max(rssAfterCapMax, s.rss);
        threadsMin = std::min(threadsMin, s.threads);
        threadsMax = std::max(threadsMax, s.threads);
        fdsMin = std::min(fdsMin, s.fds);
        fdsMax = std::max(fdsMax, s.fds);
    }
    std::printf("%.0f s at full load, console bound %d lines\n", t1 - t0, cap);
    std::printf("bulk parameter reads: %d started, %d finished (%d without values), longest "
                "%.1f s\n",
                bulkReads, int(readSeconds.size()), bulkReadsEmpty,
                readSeconds.empty() ? 0.0
                                    : *std::max_element(readSeconds.begin(), readSeconds.end()));
    std::printf("received frames: bus log %lld, console %lld, lost %lld (%.0f frames/s)\n",
                (long long)busReceived, (long long)tracedReceived,
                (long long)(busReceived - tracedReceived), double(tracedReceived) / (t1 - t0));
    if (atCap) {
        std::printf("resident memory: %.0f MiB at start, %.0f MiB when the bound was reached "
                    "(%.0f s), largest after it %.0f MiB, %.0f MiB at the end; growth after "
                    "the bound %.1f MiB\n",
                    first.rss, atCap->rss, atCap->seconds, rssAfterCapMax, samples.back().rss,
                    rssAfterCapMax - atCap->rss);
    } else {
        // The console never filled, so no flat phase can be reported.
        std::printf("resident memory: %.0f MiB at start, %.0f MiB at the end; bound not "
                    "reached (a longer --duration or a smaller --cap)\n",
                    first.rss, samples.back().rss);
    }
    std::printf("threads: %d at start, %d..%d during the run\n", first.threads, threadsMin,
                threadsMax);
    std::printf("open descriptors: %d at start, %d..%d during the run\n", first.fds, fdsMin,
                fdsMax);
    std::printf("control (20 ms) under load: %d intervals, p99 %.2f ms, max %.2f ms\n",
                int(controlGaps.size()), percentile(controlGaps, 99),
                controlGaps.empty() ? 0.0
                                    : *std::max_element(controlGaps.begin(), controlGaps.end()));
    return 0;
}
