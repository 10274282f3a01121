// The console tracing every frame of a full 1 Mbit/s bus: converter-sim floods the bus with
// copies of the converter's status frames at the bus's capacity while the program traces
// every received and sent frame, beside a python-can peer that reads the same bus over the
// simulator's SLCAN TCP endpoint. Prints the frames lost between the bus log and the console,
// the GUI event loop's stalls, the program's CPU share and its CPU per frame against the
// peer's, resident memory once the console's bound is reached, how long the operator's Start
// and Stop clicks take to reach the bus, and how the 20 ms "control" frame keeps time.
// Usage: bench_console [--duration S] [--cap LINES] [--no-trace]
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
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

const uint32_t kControlId = 0x100000;

int freeTcpPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Seconds from `posted` to the first control frame on the bus with startCommand `command`.
double clickToBus(const QVector<BusLogLine>& control, double posted, int command)
{
    for (const BusLogLine& l : control) {
        if (l.seconds >= posted && !l.data.isEmpty() && int(uint8_t(l.data[0])) == command)
            return l.seconds - posted;
    }
    return -1;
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
    parser.addOption({"duration", "Seconds of full load (default 60).", "S", "60"});
    parser.addOption({"cap",
                      "Lines the console keeps (default 250000, reached in about 33 s at full "
                      "load so that memory is seen once the bound holds; the program keeps "
                      "1000000).",
                      "LINES", "250000"});
    parser.addOption({"no-trace", "Leave tracing off: the same load without the console."});
    parser.process(app);
    const bool tracing = !parser.isSet("no-trace");
    const int durationMs = int(parser.value("duration").toDouble() * 1000);
    const int cap = parser.value("cap").toInt();

    const int port = freeTcpPort();
    if (port == 0) {
        std::fprintf(stderr, "no free TCP port\n");
        return 1;
    }
    SimProcess sim;
    if (!startSimulator(sim, scratch,
                        {"--adapter", "pcan-usb1", "--bitrate", "1000", "--slcan-tcp",
                         QString("127.0.0.1:%1").arg(port), "--flood", "7634", "--flood-copies",
                         // python-can reads far slower than the bus: keep it on the bus
                         // anyway, reading what it can, so its CPU per frame can be compared.
                         "--client-buffer-kib", "131072"}) ||
        !sim.command("flood off") || !sim.command("silent"))
        return 1;

    LangInfo lang;
    auto* window = new SilentWindow(&lang);
    window->show();
    if (!openAdapterAt1Mbit())
        return 1;
    ConsoleWidget* console = window->consoleController()->consoleWidget();
    ConsoleModel* lines = console->lines();
    lines->setCapacity(cap);
    if (tracing) {
        console->findChild<QPushButton*>("enableTraceButton")->click();
        console->findChild<QCheckBox*>("displayAllRx")->click();
        console->findChild<QCheckBox*>("displayAllTx")->click();
    }
    auto* startButton = window->findChild<QPushButton*>("startConverterButton");
    if (!startButton) {
        std::fprintf(stderr, "the control panel's start button is missing\n");
        return 1;
    }
    // Sent frames are traced too; counting them separates the received lines exactly.
    qint64 sentFrames = 0;
    QObject::connect(window->controlController(), &ControlWidgetController::FrameSentEvent,
                     [&sentFrames] { ++sentFrames; });
    QObject::connect(window->messagingController(), &MessageBoxController::FrameSentEvent,
                     [&sentFrames] { ++sentFrames; });
    auto traced = [lines] { return qint64(lines->lineCount()) + lines->droppedCount(); };

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start("/usr/bin/python3",
               {QStringLiteral(BENCH_DIR) + "/pythoncan_peer.py", QString::number(port)});
    if (!peer.waitForReadyRead(20000) || !peer.readLine().startsWith("ready")) {
        std::fprintf(stderr, "the python-can peer does not start (python3-can missing?)\n");
        return 1;
    }
    wait(1000);
    std::fprintf(stderr, "peer ready, flood on\n");

    // The quiet bus at both edges makes the window exact: every received frame in the log
    // after this point and before the end is one the console must trace.
    const int logBefore = sim.readLog().size();
    const qint64 tracedBefore = traced();
    const qint64 sentBefore = sentFrames;
    const double rssBefore = rssMiB();
    QElapsedTimer wall;
    std::vector<double> beats;
    std::vector<std::pair<double, double>> longBeats; // (interval, seconds into the run)
    QElapsedTimer beatClock;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        beats.push_back(double(beatClock.nsecsElapsed()) / 1e6);
        if (beats.back() > 50)
            longBeats.emplace_back(beats.back(), wall.elapsed() / 1000.0);
        beatClock.restart();
    });
    double rssAtCap = -1;
    double capReachedAfter = -1;
    double rssMax = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const double rss = rssMiB();
        rssMax = std::max(rssMax, rss);
        if (rssAtCap < 0 && lines->rowCount() >= cap) {
            rssAtCap = rss;
            capReachedAfter = wall.elapsed() / 1000.0;
        }
    });
    double startPosted = 0;
    double stopPosted = 0;
    QTimer::singleShot(durationMs / 2, [&] {
        startPosted = nowSeconds();
        QMetaObject::invokeMethod(startButton, "click", Qt::QueuedConnection);
    });
    QTimer::singleShot(durationMs / 2 + 3000, [&] {
        stopPosted = nowSeconds();
        QMetaObject::invokeMethod(startButton, "click", Qt::QueuedConnection);
    });

    // The same heartbeat on a plain thread: what it misses, the machine took from the whole
    // process, not the GUI thread's work.
    std::atomic<bool> beating{true}; // cleared by the GUI thread, read by the reference beat
    double referenceLongest = 0;     // written by the reference beat, read after its join
    std::thread reference([&] {
        auto last = std::chrono::steady_clock::now();
        while (beating.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            referenceLongest = std::max(
                referenceLongest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    });

    const double cpu0 = cpuSeconds();
    const double t0 = nowSeconds();
    wall.start();
    beatClock.start();
    heartbeat.start(10);
    sampler.start(1000);
    if (!sim.command("speak") || !sim.command("flood on"))
        return 1;
    wait(durationMs);
    if (!sim.command("flood off") || !sim.command("silent"))
        return 1;
    const double t1 = nowSeconds();
    std::fprintf(stderr, "flood off, draining\n");
    // What is still queued is part of the work: wait until the console has it all.
    auto received = [&] { return traced() - sentFrames; };
    qint64 last = -1;
    for (int i = 0; tracing && i < 300 && received() != last; ++i) {
        last = received();
        wait(200);
    }
    lines->flush();
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = wall.elapsed() / 1000.0;
    heartbeat.stop();
    sampler.stop();
    beating = false;
    reference.join();
    const double rssEnd = rssMiB();
    const qint64 tracedSent = sentFrames - sentBefore;
    const qint64 tracedReceived = traced() - tracedBefore - tracedSent;
    const qint64 dropped = lines->droppedCount();

    std::fprintf(stderr, "drained, stopping the peer\n");
    peer.terminate();
    if (!peer.waitForFinished(60000))
        peer.kill();
    const QList<QByteArray> peerWords = peer.readAll().trimmed().split(' ');
    const double peerFrames = peerWords.size() == 4 ? peerWords[1].toDouble() : 0;
    const double peerCpu = peerWords.size() == 4 ? peerWords[3].toDouble() : 0;

    delete window;
    CanStack_Close();
    wait(300);
    std::fprintf(stderr, "reading the bus log\n");
    const QVector<BusLogLine> log = sim.readLog();
    qint64 busReceived = 0;
    QVector<BusLogLine> control;
    for (int i = 0; i < log.size(); ++i) {
        const BusLogLine& l = log[i];
        if (i >= logBefore && l.node != QLatin1String("pcan-usb1") &&
            catalogueFrameByIdentifier(l.identifier, 1))
            ++busReceived;
        if (l.identifier == kControlId && l.node == QLatin1String("pcan-usb1"))
            control.append(l);
    }
    std::vector<double> controlGaps;
    for (int i = 1; i < control.size(); ++i) {
        if (control[i - 1].seconds >= t0 && control[i].seconds <= t1)
            controlGaps.push_back(1000.0 * (control[i].seconds - control[i - 1].seconds));
    }

    // Without tracing, CPU per frame is per frame received.
    const double frames = tracing ? double(tracedReceived + tracedSent) : double(busReceived);
    std::printf("%.1f s at full load (%.1f s with the queue drained), console bound %d lines\n",
                (t1 - t0), seconds, cap);
    if (tracing) {
        std::printf("received frames: bus log %lld, console %lld, lost %lld (%.0f frames/s)\n",
                    (long long)busReceived, (long long)tracedReceived,
                    (long long)(busReceived - tracedReceived), double(tracedReceived) / (t1 - t0));
    } else {
        std::printf("received frames: bus log %lld, tracing off\n", (long long)busReceived);
    }
    if (tracing)
        std::printf("sent frames traced: %lld; lines dropped by the bound: %lld\n",
                    (long long)tracedSent, (long long)dropped);
    std::printf("GUI event loop (10 ms heartbeat): longest interval %.1f ms, p99 %.1f ms "
                "(goal under 50)\n",
                beats.empty() ? 0.0 : *std::max_element(beats.begin(), beats.end()),
                percentile(beats, 99));
    std::printf("  a plain thread's 10 ms sleep, at most %.1f ms (the machine's share)\n",
                referenceLongest);
    for (const auto& b : longBeats)
        std::printf("  GUI stall of %.0f ms at %.1f s\n", b.first, b.second);
    std::printf("program CPU: %.2f s, %.1f %% of one core (goal under 15 %%)\n", cpu,
                100.0 * cpu / seconds);
    if (peerFrames > 0 && peerCpu > 0 && frames > 0) {
        std::printf("python-can peer: %.0f frames, %.2f s CPU; program CPU per frame / peer's: "
                    "%.2f\n",
                    peerFrames, peerCpu, (cpu / frames) / (peerCpu / peerFrames));
    } else {
        std::printf("python-can peer: no figures\n");
    }
    if (rssAtCap >= 0) {
        std::printf("resident memory: %.0f MiB before, %.0f MiB when the bound was reached "
                    "(after %.0f s), %.0f MiB at the end (largest %.0f)\n",
                    rssBefore, rssAtCap, capReachedAfter, rssEnd, rssMax);
    } else {
        std::printf("resident memory: %.0f MiB before, %.0f MiB at the end (largest %.0f); "
                    "bound not reached\n",
                    rssBefore, rssEnd, rssMax);
    }
    const double startMs = 1000.0 * clickToBus(control, startPosted, 1);
    const double stopMs = 1000.0 * clickToBus(control, stopPosted, 0);
    std::printf("operator clicks to the bus: Start %.0f ms, Stop %.0f ms\n", startMs, stopMs);
    std::printf("control (20 ms) under load: %d intervals, p99 %.2f ms, max %.2f ms\n",
                int(controlGaps.size()), percentile(controlGaps, 99),
                controlGaps.empty() ? 0.0
                                    : *std::max_element(controlGaps.begin(), controlGaps.end()));
    return 0;
}
