// The real program, as the user runs it, under Xvfb with its console tracing every frame of a
// loaded bus. converter-sim floods the bus with copies of the converter's status frames; a
// python-can peer reads the same bus over the simulator's SLCAN TCP endpoint and, once the
// flood stops, drains what is still on its way, so its CPU is set against the frames it
// delivered. An agent preloaded into the program (benchagent.cpp) ticks the console's boxes,
// counts its lines and saves it, as the operator would.
//
// Phases: the bus's capacity at 1 Mbit/s (1x) and twice that (2x; the virtual bus carries
// more than a real one), each with the peer; the console filled to its bound of 1,000,000
// lines; a save of the full console under 1x load; then rising rates with the full console
// until the program loses frames or stalls. For each: frames lost between the bus log and
// the console, the program's CPU share and microseconds per frame (from /proc), the peer's,
// their ratio, and the gaps of the program's 20 ms "control" frame on the bus.
// Usage: bench_console [--duration S] [--step S] [--rates R1,R2,...] [--no-ramp] [--no-save]
#include "benchfigures.h"
#include "can/framecatalogue.h"
#include "simprocess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const uint32_t kControlId = 0x100000;
const int kCapacity1Mbit = 7634; // 8-byte extended frames a 1 Mbit/s bus carries per second
const int kConsoleBound = 1000000;

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int freeTcpPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// CPU seconds (user and system) of a process so far.
double processCpu(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return 0;
    return (f[11].toDouble() + f[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The bus log read as it grows: what the program received and what it sent.
class BusLog
{
public:
    explicit BusLog(const QString& path) : file(path) {}

    struct Window
    {
        qint64 received = 0;         // frames of a received catalogue identifier from another node
        std::vector<double> sent;    // times of the frames from the program's adapter
        std::vector<double> control; // times of the program's control frames
    };

    // Everything logged since the last call, between `from` and `to` (seconds).
    Window readNew(double from, double to)
    {
        Window w;
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            return w;
        file.seek(pos);
        QByteArray chunk = file.readAll();
        const int end = chunk.lastIndexOf('\n');
        if (end < 0)
            return w;
        pos += end + 1;
        chunk.truncate(end);
        for (const QByteArray& line : chunk.split('\n')) {
            const int close = line.indexOf(')');
            const int space = line.indexOf(' ', close + 2);
            const int hash = line.indexOf('#', space);
            if (close < 0 || space < 0 || hash < 0)
                continue;
            const double t = line.mid(1, close - 1).toDouble();
            if (t < from || t > to)
                continue;
            const bool ours = line.mid(close + 2, space - close - 2) == "pcan-usb1";
            const uint32_t id = line.mid(space + 1, hash - space - 1).toUInt(nullptr, 16);
            if (ours) {
                w.sent.push_back(t);
                if (id == kControlId)
                    w.control.push_back(t);
            } else if (catalogueFrameByIdentifier(id, 1)) {
                ++w.received;
            }
        }
        return w;
    }

private:
    QFile file;
    qint64 pos = 0;
};

// The agent inside the program, one command and its answer at a time.
class Agent
{
public:
    bool connectTo(int port)
    {
        for (int i = 0; i < 200; ++i) {
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(500))
                return true;
            socket.abort();
            wait(100);
        }
        return false;
    }
    QByteArray ask(const QByteArray& command, int timeoutMs = 60000)
    {
        socket.write(command + '\n');
        socket.flush();
        return answer(timeoutMs);
    }
    QByteArray answer(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!socket.canReadLine() && t.elapsed() < timeoutMs)
            socket.waitForReadyRead(100);
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }
    qint64 lines() { return ask("lines").mid(6).toLongLong(); }
    // The console's growth in half a second on a quiet bus: the program's own sends.
    void measureIdleGrowth()
    {
        const qint64 before = lines();
        wait(2000);
        idleGrowth = (lines() - before) / 4;
        std::fprintf(stderr, "quiet bus: %lld lines per half second (the program's sends)\n",
                     (long long)idleGrowth);
    }
    // Waits until the console grows only by the program's own sends: the received frames are
    // all traced.
    void settle(int timeoutMs = 600000)
    {
        QElapsedTimer t;
        t.start();
        qint64 last = lines();
        while (t.elapsed() < timeoutMs) {
            wait(500);
            const qint64 n = lines();
            if (n - last <= idleGrowth + idleGrowth / 4 + 5)
                return;
            last = n;
        }
    }

private:
    QTcpSocket socket;
    qint64 idleGrowth = 25;
};

struct Phase
{
    QString name;
    int rate = 0;
    double seconds = 0;
    qint64 busReceived = 0;
    qint64 traced = 0; // console lines added, received and sent frames
    qint64 sent = 0;
    double cpu = 0;
    double wall = 0; // from the flood's start until the console had everything
    double peerFrames = 0;
    double peerCpu = 0;
    double drain = 0;         // seconds from the flood's end until the console had every frame
    double machine = 0;       // largest lateness of a plain thread's 10 ms sleep meanwhile, ms
    std::vector<double> gaps; // control intervals during the flood, ms
    qint64 lost() const { return busReceived - (traced - sent); }
    double achievedRate() const { return seconds > 0 ? double(busReceived) / seconds : 0; }
};

std::vector<double> intervalsMs(const std::vector<double>& times)
{
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(1000.0 * (times[i] - times[i - 1]));
    return gaps;
}

double largest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

class Bench
{
public:
    Bench(SimProcess& sim, Agent& agent, BusLog& log, qint64 pid, int peerPort)
        : sim(sim), agent(agent), log(log), pid(pid), peerPort(peerPort)
    {
    }

    // `rate` frames per second for `seconds`; with the peer when asked. The bus is quiet
    // before and after, so every received frame logged in between is one line to trace.
    Phase run(const QString& name, int rate, double seconds, bool withPeer)
    {
        Phase p;
        p.name = name;
        p.rate = rate;
        QProcess peer;
        if (withPeer && !startPeer(peer))
            withPeer = false;
        agent.settle();
        const qint64 lines0 = agent.lines();
        const double tA = nowSeconds();
        const double cpu0 = processCpu(pid);
        std::fprintf(stderr, "%s: flood on\n", qPrintable(name));
        QElapsedTimer wall;
        wall.start();
        sim.command("flood rate " + QByteArray::number(rate));
        const double t0 = nowSeconds();
        sim.command("speak");
        sim.command("flood on");
        std::atomic<bool> measuring{true}; // cleared by this thread, read by the reference
        double lateness = 0;               // written by the reference, read after its join
        std::thread reference([&] {
            auto last = std::chrono::steady_clock::now();
            while (measuring.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const auto now = std::chrono::steady_clock::now();
                lateness = std::max(
                    lateness, std::chrono::duration<double, std::milli>(now - last).count() - 10);
                last = now;
            }
        });
        wait(int(seconds * 1000));
        measuring = false;
        reference.join();
        p.machine = lateness;
        sim.command("flood off");
        sim.command("silent");
        const double t1 = nowSeconds();
        p.seconds = t1 - t0;
        std::fprintf(stderr, "%s: flood off, the program drains\n", qPrintable(name));
        QElapsedTimer draining;
        draining.start();
        agent.settle();
        p.drain = draining.elapsed() / 1000.0;
        const qint64 lines1 = agent.lines();
        const double tB = nowSeconds();
        p.cpu = processCpu(pid) - cpu0;
        p.wall = wall.elapsed() / 1000.0;
        if (withPeer) {
            std::fprintf(stderr, "%s: the peer drains\n", qPrintable(name));
            stopPeer(peer, &p);
        }
        wait(300); // the log's last flush
        // The console shows a line up to one 66 ms batch after the frame: its sent frames are
        // counted on the bus half a batch earlier (within two control frames).
        const BusLog::Window w = log.readNew(tA - 0.033, tB);
        p.busReceived = w.received;
        p.sent = 0;
        for (double t : w.sent) {
            if (t >= tA - 0.033 && t <= tB - 0.033)
                ++p.sent;
        }
        p.traced = lines1 - lines0;
        std::vector<double> during;
        for (double t : w.control) {
            if (t >= t0 && t <= t1)
                during.push_back(t);
        }
        p.gaps = intervalsMs(during);
        print(p);
        return p;
    }

    // The console filled to its bound at a high rate, without the peer.
    void fill(qint64 target)
    {
        sim.command("flood rate 40000");
        sim.command("speak");
        sim.command("flood on");
        QElapsedTimer t;
        t.start();
        while (agent.lines() < target && t.elapsed() < 180000)
            wait(1000);
        sim.command("flood off");
        sim.command("silent");
        agent.settle();
        std::printf("console filled: %lld lines traced in %.0f s\n", (long long)agent.lines(),
                    t.elapsed() / 1000.0);
    }

    // A save of the full console while the bus runs at 1x.
    void save(const QString& path)
    {
        sim.command("flood rate " + QByteArray::number(kCapacity1Mbit));
        sim.command("speak");
        sim.command("flood on");
        wait(2000);
        const double start = nowSeconds();
        const QByteArray saving = agent.ask("save " + path.toUtf8());
        const QByteArray saved = saving == "saving" ? agent.answer(300000) : QByteArray();
        const double end = nowSeconds();
        wait(2000);
        sim.command("flood off");
        sim.command("silent");
        wait(300);
        const BusLog::Window w = log.readNew(start - 2, end + 2);
        double gap = 0;
        std::vector<double> before;
        for (size_t i = 1; i < w.control.size(); ++i) {
            const double d = 1000.0 * (w.control[i] - w.control[i - 1]);
            if (w.control[i] >= start && w.control[i - 1] <= end)
                gap = std::max(gap, d);
            else
                before.push_back(d);
        }
        QFile file(path);
        qint64 written = 0;
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                file.readLine();
                ++written;
            }
        }
        std::printf("save of the full console under 1x load: %s, %lld lines in %.2f s; largest "
                    "control gap during the save %.1f ms (goal at most 30), outside it %.1f ms\n",
                    saved == "saved 1" ? "written" : "FAILED", (long long)written, end - start, gap,
                    largest(before));
    }

private:
    bool startPeer(QProcess& peer)
    {
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start("/usr/bin/python3",
                   {QStringLiteral(BENCH_DIR) + "/pythoncan_peer.py", QString::number(peerPort)});
        if (!peer.waitForReadyRead(20000) || !peer.readLine().startsWith("ready")) {
            std::fprintf(stderr, "the python-can peer does not start (python3-can missing?)\n");
            return false;
        }
        wait(500);
        return true;
    }

    void stopPeer(QProcess& peer, Phase* p)
    {
        peer.terminate(); // it reads what is still on its way, then reports
        if (!peer.waitForFinished(600000))
            peer.kill();
        const QList<QByteArray> words = peer.readAll().trimmed().split(' ');
        if (words.size() == 4) {
            p->peerFrames = words[1].toDouble();
            p->peerCpu = words[3].toDouble();
        }
    }

    void print(const Phase& p)
    {
        const double usProgram = p.busReceived > 0 ? 1e6 * p.cpu / double(p.busReceived) : 0;
        std::printf("%s: %d frames/s offered for %.1f s, %.0f frames/s received\n",
                    qPrintable(p.name), p.rate, p.seconds, p.achievedRate());
        std::printf("  received frames: bus log %lld, console %lld, lost %lld (within 4 at the "
                    "window's edges); sent frames traced %lld\n",
                    (long long)p.busReceived, (long long)(p.traced - p.sent), (long long)p.lost(),
                    (long long)p.sent);
        std::printf("  program: %.2f s CPU, %.1f %% of one core over %.1f s, %.2f us per frame\n",
                    p.cpu, 100.0 * p.cpu / p.wall, p.wall, usProgram);
        if (p.peerFrames > 0 && p.peerCpu > 0) {
            const double usPeer = 1e6 * p.peerCpu / p.peerFrames;
            std::printf("  python-can peer (drained, only the frames it delivered): %.0f frames, "
                        "%.2f s CPU, %.2f us per frame\n",
                        p.peerFrames, p.peerCpu, usPeer);
            std::printf("  program CPU per frame / peer's: %.3f (goal at most 0.05)\n",
                        usProgram / usPeer);
        }
        std::printf("  control (20 ms): %d intervals, p99 %.1f ms, largest %.1f ms; a plain "
                    "thread's 10 ms sleep late by up to %.1f ms (the machine's share); console "
                    "caught up %.1f s after the flood\n",
                    int(p.gaps.size()), percentile(p.gaps, 99), largest(p.gaps), p.machine,
                    p.drain);
        std::fflush(stdout);
    }

    SimProcess& sim;
    Agent& agent;
    BusLog& log;
    qint64 pid;
    int peerPort;
};

bool writeSettings(const QString& home)
{
    const QString dir = home + "/.DORIzoriVIZ";
    if (!QDir().mkpath(dir) || ::chmod(qPrintable(dir), 0700) != 0)
        return false;
    QFile ini(dir + "/persistentItems.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // Expert mode (the console's tab) at 1 Mbit/s.
    ini.write("[CanInfos]\nCanBR=5\n\n[Lang]\nlang=1\n\n[Mode]\nmode=1\n");
    ini.close();
    return ::chmod(qPrintable(ini.fileName()), 0600) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "Seconds of each 1x and 2x phase (default 60).", "S", "60"});
    parser.addOption({"step", "Seconds of each rate of the rise (default 20).", "S", "20"});
    parser.addOption({"rates", "Rates of the rise, frames per second.", "R1,R2,...",
                      "20000,40000,60000,70000,80000,90000,100000,120000"});
    parser.addOption({"no-ramp", "Skip the rise of rates."});
    parser.addOption({"no-save", "Skip the console fill and the save."});
    parser.addOption({"fill", "Lines traced before the save (default: past the bound).", "LINES",
                      QString::number(kConsoleBound + 50000)});
    parser.addOption({"no-rise", "Only the save: no 1x and 2x phases."});
    parser.process(app);
    const double duration = parser.value("duration").toDouble();
    const double step = parser.value("step").toDouble();

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString home = scratch.filePath("home");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.filePath("run").toLocal8Bit());
    const QString binDir = qEnvironmentVariableIsEmpty("BRELVIK_BIN_DIR")
                               ? QCoreApplication::applicationDirPath()
                               : QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR"));
    qputenv("BRELVIK_BIN_DIR", binDir.toLocal8Bit());
    if (!writeSettings(home) || !SimProcess::prepareRuntimeDir()) {
        std::fprintf(stderr, "cannot prepare the scratch home\n");
        return 1;
    }

    // A display of our own.
    const int display = 90 + int(getpid() % 100);
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start("Xvfb",
               {QString(":%1").arg(display), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) && t.elapsed() < 20000)
        wait(100);
    if (!xvfb.waitForStarted(1000) || !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display))) {
        std::fprintf(stderr, "Xvfb does not start\n");
        return 1;
    }

    const int peerPort = freeTcpPort();
    const int agentPort = freeTcpPort() + 1;
    SimProcess sim;
    if (!sim.start(scratch.filePath("bus.log"),
                   {"--adapter", "pcan-usb1", "--bitrate", "1000", "--slcan-tcp",
                    QString("127.0.0.1:%1").arg(peerPort), "--flood",
                    QString::number(kCapacity1Mbit), "--flood-copies",
                    // python-can reads slower than the bus: it stays on and drains at the end.
                    "--client-buffer-kib", "524288"}) ||
        !sim.command("flood off") || !sim.command("silent")) {
        std::fprintf(stderr, "converter-sim does not start\n");
        return 1;
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", QString(":%1").arg(display));
    env.insert("LD_PRELOAD", binDir + "/libbrelvik_benchagent.so");
    env.insert("BRELVIK_BENCH_AGENT_PORT", QString::number(agentPort));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(binDir);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(binDir + "/BrelvikHMI", QStringList());
    Agent agent;
    if (!program.waitForStarted(10000) || !agent.connectTo(agentPort) ||
        agent.ask("ready", 60000) != "ready" || agent.ask("trace") != "ok") {
        std::fprintf(stderr, "the program or its agent does not answer\n");
        return 1;
    }
    wait(2000);
    agent.measureIdleGrowth();
    std::printf("the program (pid %lld) under Xvfb, console tab shown, tracing every frame; "
                "%d cores, load average at start %s\n",
                (long long)program.processId(), int(sysconf(_SC_NPROCESSORS_ONLN)),
                [] {
                    QFile f("/proc/loadavg");
                    return f.open(QIODevice::ReadOnly) ? f.readAll().left(14).trimmed()
                                                       : QByteArray("?");
                }()
                    .constData());

    BusLog log(scratch.filePath("bus.log"));
    Bench bench(sim, agent, log, program.processId(), peerPort);
    if (!parser.isSet("no-rise")) {
        bench.run("1x (1 Mbit/s capacity)", kCapacity1Mbit, duration, true);
        bench.run("2x", 2 * kCapacity1Mbit, duration, true);
    }
    if (!parser.isSet("no-save")) {
        bench.fill(parser.value("fill").toLongLong());
        bench.save(scratch.filePath("console.txt"));
    }
    if (!parser.isSet("no-ramp")) {
        int breakPoint = 0;
        for (const QString& r : parser.value("rates").split(',')) {
            const Phase p = bench.run(QString("full console at %1").arg(r), r.toInt(), step, false);
            // Sustained: nothing lost (the window's edges may count a few of the program's own
            // sends), the bus at the rate asked, and the console caught up within 3 s of the
            // flood's end rather than carrying a growing backlog.
            const bool held = p.lost() <= 4 && p.achievedRate() >= 0.95 * p.rate && p.drain <= 3.0;
            if (!held)
                break;
            breakPoint = p.rate;
        }
        std::printf("sustained with a full console up to %d frames/s (goal at least 90000)\n",
                    breakPoint);
    }

    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    sim.quit();
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return 0;
}
