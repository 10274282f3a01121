// Two SLCAN nodes exchanging frames through converter-sim at the full load of a 1 Mbit/s
// bus. Prints frames sent and carried, frames lost, and the bus process's CPU time per
// frame. Usage: bench_sim_bus [--duration S] [--rate FPS] [--sim PATH]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One end of the bus as the bench sees it: `out` holds bytes queued but not yet accepted by the
// socket, `line` holds input since the last '\r', and `nextExpected` is the sequence number the
// peer's next frame should carry.
struct Node
{
    int fd = -1;
    uint32_t id = 0;
    uint32_t peerId = 0;
    quint64 sent = 0;
    quint64 received = 0;
    quint64 outOfOrder = 0;
    quint64 acks = 0;
    uint32_t nextExpected = 0;
    QByteArray out;
    QByteArray line;
};

// Connects with a blocking connect and only then switches to non-blocking, so readFrom and writeTo
// return as soon as the socket is drained or full. Returns -1 when the connect fails.
int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most sizeof sun_path - 1 bytes, so the zeroed last byte of `addr` always ends the
    // path.
    std::strncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

// Builds an SLCAN extended frame: 'T', eight hex digits of identifier, DLC 8, then the sequence
// number and its complement as data. For id 0x18FF00A1 and sent 0 it gives
// "T18FF00A1800000000FFFFFFFF\r", 26 characters before the '\r', which is the length readFrom
// accepts.
void queueFrame(Node* n)
{
    char buf[32];
    const int len = std::snprintf(buf, sizeof buf, "T%08X8%08X%08X\r", n->id, uint32_t(n->sent),
                                  ~uint32_t(n->sent));
    n->out.append(buf, len);
    ++n->sent;
}

// Reads until read returns 0 or -1, which on the non-blocking socket means nothing is left. Input
// is split at '\r': an empty line is a bare '\r' acknowledgement, and a 26-character 'T' line is a
// frame whose sequence starts at offset 10, after 'T', the identifier and the DLC.
void readFrom(Node* n)
{
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(n->fd, buf, sizeof buf);
        if (r <= 0)
            return;
        for (ssize_t i = 0; i < r; ++i) {
            const char c = buf[i];
            if (c != '\r') {
                n->line += c;
                continue;
            }
            if (n->line.isEmpty()) {
                ++n->acks;
            } else if (n->line.size() == 26 && n->line[0] == 'T') {
                const uint32_t id = n->line.mid(1, 8).toUInt(nullptr, 16);
                const uint32_t seq = n->line.mid(10, 8).toUInt(nullptr, 16);
                // Only the peer's frames are counted; other identifiers are read and dropped.
                if (id == n->peerId) {
                    // A gap or a repeat counts once and then resynchronises: expecting 5 and
                    // receiving 7 adds one and expects 8 next.
                    if (seq != n->nextExpected)
                        ++n->outOfOrder;
                    n->nextExpected = seq + 1;
                    ++n->received;
                }
            }
            n->line.clear();
        }
    }
}

// Writes until the buffer is empty or the socket takes nothing more, removing only the accepted
// prefix so a partial write resumes at the right byte on the next pass.
void writeTo(Node* n)
{
    while (!n->out.isEmpty()) {
        const ssize_t w = ::write(n->fd, n->out.constData(), size_t(n->out.size()));
        if (w <= 0)
            return;
        n->out.remove(0, int(w));
    }
}

double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // Fields after the command name, which may hold spaces, in parentheses.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("Two nodes at full 1 Mbit/s load through converter-sim.");
    p.addHelpOption();
    const QCommandLineOption duration("duration",
                                      "Seconds of traffic (default 10; 30 for the "
                                      "reference run).",
                                      "S", "10");
    const QCommandLineOption rate("rate",
                                  "Frames per second, both nodes together (default "
                                  "7633, the capacity of a 1 Mbit/s bus).",
                                  "FPS", "7633");
    const QCommandLineOption sim("sim", "converter-sim to run (default: next to this program).",
                                 "PATH");
    p.addOptions({duration, rate, sim});
    p.process(app);
    const int seconds = p.value(duration).toInt();
    const int fps = p.value(rate).toInt();
    const QString simPath =
        p.isSet(sim) ? p.value(sim) : QCoreApplication::applicationDirPath() + "/converter-sim";

    // A runtime directory of our own, so a bus already running for the user is not touched.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The simulator creates its adapter sockets under this directory, which is why they are looked
    // up in runtime/brelvik-can/ below.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess bus;
    bus.setProcessEnvironment(env);
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus.start(simPath, {"--no-converter", "--bitrate", "1000", "--adapter", "pcan-usb1",
                        "--adapter", "nican-CAN0"});
    if (!bus.waitForStarted(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simPath));
        return 1;
    }
    QByteArray banner;
    // Each wait allows up to 10 s without output; a quiet stdout ends the loop and the check below
    // fails.
    while (!banner.contains("ready") && bus.waitForReadyRead(10000))
        banner += bus.readAllStandardOutput();
    if (!banner.contains("ready")) {
        std::fprintf(stderr, "converter-sim did not get ready\n");
        return 1;
    }

    const QString dir = runtime.path() + "/brelvik-can/";
    Node a;
    Node b;
    a.fd = connectTo(dir + "pcan-usb1");
    b.fd = connectTo(dir + "nican-CAN0");
    if (a.fd < 0 || b.fd < 0) {
        std::fprintf(stderr, "cannot connect to the adapters\n");
        return 1;
    }
    a.id = 0x18FF00A1;
    b.id = 0x18FF00B2;
    a.peerId = b.id;
    b.peerId = a.id;
    // SLCAN "S8" selects 1 Mbit/s and "O" opens the channel; each is answered by a bare '\r', so
    // every node collects two acknowledgements before any frame.
    a.out = "S8\rO\r";
    b.out = "S8\rO\r";

    const double cpuBefore = cpuSeconds(bus.processId());
    QElapsedTimer clock;
    clock.start();
    const qint64 endMs = qint64(seconds) * 1000;
    // Frames each node sends in total: 7633 fps for 10 s gives 38165 per node.
    const quint64 perNode = quint64(fps) * quint64(seconds) / 2;
    for (;;) {
        const qint64 now = clock.elapsed();
        // Paces both nodes on elapsed time: at 500 ms and 7633 fps, 500 * 7633 / 2000 = 1908
        // frames are due per node, capped at perNode.
        const quint64 due = std::min<quint64>(perNode, quint64(now) * quint64(fps) / 2000u);
        while (a.sent < due)
            queueFrame(&a);
        while (b.sent < due)
            queueFrame(&b);
        writeTo(&a);
        writeTo(&b);
        // POLLOUT is asked only while output is pending, and the 1 ms timeout keeps the pacing
        // loop turning; the poll result is not needed because reads and writes are non-blocking.
        pollfd fds[2] = {{a.fd, short(POLLIN | (a.out.isEmpty() ? 0 : POLLOUT)), 0},
                         {b.fd, short(POLLIN | (b.out.isEmpty() ? 0 : POLLOUT)), 0}};
        ::poll(fds, 2, 1);
        readFrom(&a);
        readFrom(&b);
        // Stops once every frame of both nodes has reached its peer, or 5 s after the traffic
        // window as a grace period for frames still in flight.
        const bool allIn =
            a.received == b.sent && b.received == a.sent && a.sent == perNode && b.sent == perNode;
        if (allIn || now > endMs + 5000)
            break;
    }
    const double elapsed = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds(bus.processId()) - cpuBefore;

    ::close(a.fd);
    ::close(b.fd);
    bus.write("quit\n");
    bus.waitForFinished(10000);

    const quint64 sent = a.sent + b.sent;
    const quint64 carried = a.received + b.received;
    std::printf("duration            %.1f s (%d s of traffic)\n", elapsed, seconds);
    std::printf("frames sent         %llu (%.0f frames/s)\n", (unsigned long long)sent,
                sent / double(seconds));
    std::printf("frames carried      %llu\n", (unsigned long long)carried);
    std::printf("frames lost         %llu\n", (unsigned long long)(sent - carried));
    std::printf("out of order        %llu\n", (unsigned long long)(a.outOfOrder + b.outOfOrder));
    // The four acknowledgements of the two setup commands on each node are taken out.
    std::printf("acknowledged        %llu\n", (unsigned long long)(a.acks + b.acks - 4));
    std::printf("bus CPU time        %.2f s (%.0f %% of one core)\n", cpu, 100.0 * cpu / elapsed);
    std::printf("bus CPU per frame   %.1f us\n", carried ? cpu * 1e6 / double(carried) : 0.0);
    // Exit status 1 when any frame went missing.
    return sent == carried ? 0 : 1;
}
