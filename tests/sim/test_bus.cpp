// The virtual bus with real sockets, in this process: delivery between clients, bitrates,
// bad input, stalled clients, the socket files.
#include "platform/runtimedir.h"
#include "sim/adapterendpoint.h"
#include "sim/floodnode.h"
#include "sim/simulator.h"
#include "sim/slcancodec.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An SLCAN client: what it receives is split into acknowledgements, refusals and frames.
class Client
{
public:
    explicit Client(const QString& adapter)
    {
        // The connection is made asynchronously, so callers wait on connected() with QTRY_VERIFY
        // before sending anything.
        socket.connectToServer(
            QString::fromStdString(brelvik::adapterSocketPath(adapter.toStdString())));
        // Every readyRead hands all available bytes to parse(), so the counters and frames below
        // only change while the event loop runs, which the QTRY macros let happen.
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] { parse(socket.readAll()); });
    }
    bool connected() const { return socket.state() == QLocalSocket::ConnectedState; }
    void send(const QByteArray& bytes)
    {
        // flush() pushes the bytes to the socket now instead of waiting for the event loop, so
        // commands go out in the order they are sent.
        socket.write(bytes);
        socket.flush();
    }
    // Splits incoming bytes into replies: a bell counts one refusal, a carriage return after
    // nothing counts one acknowledgement, and a carriage return after text completes a frame line.
    // For example "\rT...\r\a" gives one ack, one frame and one bell. Text without its carriage
    // return stays in line for the next call, so a frame split across reads is joined again.
    void parse(const QByteArray& bytes)
    {
        for (char c : bytes) {
            if (c == '\a') {
                ++bells;
            } else if (c == '\r') {
                if (line.isEmpty())
                    ++acks;
                else
                    frames << line;
                line.clear();
            } else {
                line += c;
            }
        }
    }
    QLocalSocket socket;
    // The unfinished line carried from one read to the next.
    QByteArray line;
    QList<QByteArray> frames;
    int acks = 0;
    int bells = 0;
};

// Builds an extended SLCAN transmit line without its carriage return: "T", the id as 8 uppercase
// hex digits, length 4, then the sequence number as 8 hex digits. For example frameLine(0x0123, 7)
// gives "T00000123400000007". The data bytes are the sequence number in big-endian order, which is
// how the log lines below end in it.
QByteArray frameLine(uint32_t id, uint32_t seq)
{
    return QByteArray("T") + QByteArray::number(id, 16).toUpper().rightJustified(8, '0') + "4" +
           QByteArray::number(seq, 16).toUpper().rightJustified(8, '0');
}

// A node of the test itself, for traffic faster than a socket would carry.
class TestNode : public BusNode
{
public:
    // Attached to the bus only as a source of frames: it never refuses delivery and ignores what
    // it is given.
    QString nodeName() const override { return "test"; }
    bool isOpen() const override { return true; }
    int bitrateKbit() const override { return 500; }
    void deliver(const CanMessage&) override {}
};

} // namespace

class TestBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clientsHearEachOtherInOrder();
    void mismatchedBitrateHearsNothing();
    void badInputDisturbsNobody();
    void stalledClientIsDropped();
    void clientThatOnlyAsksIsDropped();
    void socketFiles();
    void outOfDescriptors();
    void floodPausesAndCopiesOnly();

private:
    // The converter is turned off so the only traffic on the bus is what each test sends.
    SimOptions options(const QStringList& adapters = {"pcan-usb1", "nican-CAN0"})
    {
        SimOptions o;
        o.adapters = adapters;
        o.converter = false;
        return o;
    }
    // Holds the log and the captured standard error for the tests that write them.
    QTemporaryDir tmp;
};

// Adapter sockets live under XDG_RUNTIME_DIR, so the run needs it set; it is created and made
// owner-only before any simulator starts.
void TestBus::initTestCase()
{
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    QVERIFY(!run.isEmpty());
    QDir().mkpath(QString::fromLocal8Bit(run));
    ::chmod(run.constData(), 0700);
}

void TestBus::clientsHearEachOtherInOrder()
{
    SimOptions o = options();
    o.logPath = tmp.filePath("bus.log");
    QString error;
    {
        // The simulator lives only inside this block, so the log is read below only after it has
        // been destroyed.
        Simulator sim(o);
        QVERIFY2(sim.start(&error), qPrintable(error));
        struct stat st;
        // lstat checks the runtime directory itself rather than anything a symlink might point to,
        // and it must be private to the user (0700).
        QCOMPARE(::lstat(brelvik::canRuntimeDir().c_str(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);

        Client a("pcan-usb1");
        Client b("nican-CAN0");
        QTRY_VERIFY(a.connected() && b.connected());
        // "O" opens each channel; each answer is an empty line, one acknowledgement per client.
        a.send("O\r");
        b.send("O\r");
        QTRY_COMPARE(a.acks + b.acks, 2);
        QByteArray burst;
        // All 300 frames go out in one write, so the adapter must split many frames from a single
        // read; the rising sequence numbers show whether order is kept.
        for (uint32_t i = 0; i < 300; ++i)
            burst += frameLine(0x18FF0000, i) + '\r';
        a.send(burst);
        b.send(frameLine(0x0123, 7) + '\r');
        // Each client hears only the other: b gets a's 300 frames and a gets b's single frame,
        // never its own.
        QTRY_COMPARE(b.frames.size(), 300);
        QTRY_COMPARE(a.frames.size(), 1);
        for (uint32_t i = 0; i < 300; ++i)
            QCOMPARE(b.frames[int(i)], frameLine(0x18FF0000, i));
        QCOMPARE(a.frames[0], frameLine(0x0123, 7));
        // One acknowledgement for "O" plus one for each of the 300 frames a transmitted.
        QCOMPARE(a.acks, 301);
    }
    // The log holds every frame once, with the adapter it came through.
    QFile f(o.logPath);
    // 301 frames give 301 newline-terminated lines, so splitting on '\n' yields 302 pieces.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 302); // and a final empty piece
    QVERIFY(lines[0].endsWith(" pcan-usb1 18FF0000#00000000"));
    QVERIFY(lines[299].endsWith(" pcan-usb1 18FF0000#0000012B"));
    // b's frame was sent after a's burst, so it is logged after all 300 of them.
    QVERIFY(lines[300].endsWith(" nican-CAN0 00000123#00000007"));
    // Each line starts with a timestamp in parentheses: seconds, a dot and exactly six fractional
    // digits.
    QVERIFY(QRegularExpression(R"(^\(\d+\.\d{6}\) )").match(lines[0]).hasMatch());
}

void TestBus::mismatchedBitrateHearsNothing()
{
    QString error;
    Simulator sim(options({"pcan-usb1", "nican-CAN0", "nican-CAN1"}));
    QVERIFY2(sim.start(&error), qPrintable(error));
    Client a("pcan-usb1");
    Client slow("nican-CAN0");
    Client b("nican-CAN1");
    QTRY_VERIFY(a.connected() && slow.connected() && b.connected());
    a.send("O\r");
    // In SLCAN, S4 selects 125 kbit/s and S6 selects 500 kbit/s; the five acknowledgements are one
    // for a and two each for the others.
    slow.send("S4\rO\r");
    b.send("S6\rO\r");
    QTRY_COMPARE(a.acks + slow.acks + b.acks, 5);
    // slow transmits at a bitrate that differs from the other two, so its frame must reach nobody.
    slow.send(frameLine(0x100, 1) + '\r');
    a.send(frameLine(0x100, 2) + '\r');
    QTRY_COMPARE(b.frames.size(), 1);
    QCOMPARE(b.frames[0], frameLine(0x100, 2));
    // Two acknowledgements for the setup plus one for the frame: the adapter accepts the line even
    // though the bus does not carry it.
    QTRY_COMPARE(slow.acks, 3); // its adapter took the frame, the bus never saw it
    // Gives any wrongly delivered frame time to arrive before the empty lists are checked.
    QTest::qWait(100);
    QVERIFY(slow.frames.isEmpty());
    QVERIFY(a.frames.isEmpty());
    // Only a's frame went over the bus.
    QCOMPARE(sim.bus().framesCarried(), quint64(1));
}

void TestBus::badInputDisturbsNobody()
{
    QString error;
    Simulator sim(options());
    QVERIFY2(sim.start(&error), qPrintable(error));
    Client a("pcan-usb1");
    Client b("nican-CAN0");
    QTRY_VERIFY(a.connected() && b.connected());
    a.send("O\r");
    b.send("O\r");
    QTRY_COMPARE(a.acks + b.acks, 2);
    // Too short for an extended frame line, so the adapter answers with a bell.
    a.send("T08300\r");
    QTRY_COMPARE(a.bells, 1);
    {
        // A third client leaves in the middle of a frame.
        Client c("pcan-usb1");
        // c shares a's adapter, then sends "O" and the start of a frame with no carriage return
        // before aborting.
        QTRY_VERIFY(c.connected());
        c.send("O\rT0830000070102");
        QTRY_COMPARE(c.acks, 1);
        // abort() drops the connection at once, leaving the adapter with a partial frame from a
        // client that has gone.
        c.socket.abort();
    }
    // After the refused line and the abandoned fragment, a can still reach b, and the counter
    // shows that neither of them was carried.
    a.send(frameLine(0x200, 3) + '\r');
    QTRY_COMPARE(b.frames.size(), 1);
    QCOMPARE(b.frames[0], frameLine(0x200, 3));
    QCOMPARE(sim.bus().framesCarried(), quint64(1));
}

void TestBus::stalledClientIsDropped()
{
    SimOptions o = options({"pcan-usb1"});
    // Each client may have at most 64 KiB of output waiting before it is dropped.
    o.clientBufferBytes = 64 * 1024;
    QString error;
    Simulator sim(o);
    QVERIFY2(sim.start(&error), qPrintable(error));
    Client reader("pcan-usb1");
    // The stalled client never reads: a plain socket nobody services.
    const int stalled = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A plain socket is used because a QLocalSocket would be read by the event loop; this one is
    // never read.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = brelvik::adapterSocketPath("pcan-usb1");
    // The length limit keeps the last byte of sun_path at the zero from the value initialisation,
    // so the path always ends there.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    QCOMPARE(::connect(stalled, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Opening the channel makes the stalled client a receiver of bus frames like reader.
    QCOMPARE(::write(stalled, "O\r", 2), ssize_t(2));
    QTRY_VERIFY(reader.connected());
    reader.send("O\r");
    QTRY_COMPARE(sim.adapter("pcan-usb1")->clientCount(), 2);
    QTRY_COMPARE(reader.acks, 1);

    // The test's own node feeds frames straight into the bus, faster than any socket client could
    // write them.
    TestNode source;
    sim.bus().attach(&source);
    const int total = 40000; // about 1 MB: more than the socket and our buffer hold
    for (int i = 0; i < total; ++i) {
        CanMessage m;
        m.id = 0x18FF0000;
        m.length = 4;
        // The loop counter fills the payload, so every frame is distinct and can be checked
        // against its index below.
        std::memcpy(m.data, &i, 4);
        sim.bus().transmit(&source, m);
        // Every 200 frames the event loop runs, so the adapter writes to reader and sees the
        // stalled client's output grow; without this, all 40000 frames would queue before any
        // socket work happened.
        if (i % 200 == 199)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(reader.frames.size(), total, 20000);
    // A step of 997 samples frames across the whole run and checks both content and position, so
    // lost or reordered frames show up.
    for (int i = 0; i < total; i += 997) {
        CanMessage m;
        m.id = 0x18FF0000;
        m.length = 4;
        std::memcpy(m.data, &i, 4);
        QCOMPARE(reader.frames[i] + '\r', slcan::format(m));
    }
    // The stalled client is dropped once its output passes the limit, and reader is kept and still
    // receives every frame.
    QTRY_COMPARE(sim.adapter("pcan-usb1")->clientCount(), 1);
    // The bus is given the address of the node, which is detached before the node goes out of
    // scope.
    sim.bus().detach(&source);
    ::close(stalled);
}

// The answers to its own commands count against a client's buffer as much as bus frames.
void TestBus::clientThatOnlyAsksIsDropped()
{
    SimOptions o = options({"pcan-usb1"});
    // A 16 KiB limit, so answers to requests alone fill it quickly.
    o.clientBufferBytes = 16 * 1024;
    QString error;
    Simulator sim(o);
    QVERIFY2(sim.start(&error), qPrintable(error));
    // Non-blocking, because the simulator runs on this same thread: a blocking send on a full
    // socket would stop the event loop that must read it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = brelvik::adapterSocketPath("pcan-usb1");
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Waits until the adapter has accepted the connection, before any requests are sent.
    QTRY_COMPARE(sim.adapter("pcan-usb1")->clientCount(), 1);

    // 2048 "V" requests, 4096 bytes per send; the client never reads, so every answer stays in its
    // output.
    const QByteArray asks = QByteArray("V\r").repeated(2048);
    qint64 written = 0;
    // Stops after 2000 rounds or as soon as the adapter drops the client, whichever comes first.
    for (int round = 0; round < 2000 && sim.adapter("pcan-usb1")->clientCount() == 1; ++round) {
        // MSG_NOSIGNAL turns a send on a connection the bus has closed into an error return
        // instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, asks.constData(), size_t(asks.size()), MSG_NOSIGNAL);
        // A full socket makes send fail or write only part; only bytes actually written are
        // counted.
        if (n > 0)
            written += n;
        QCoreApplication::processEvents();
    }
    // Shows that the drop came from requests that reached the bus, not from a client that sent
    // nothing.
    QVERIFY2(written > 0, "nothing could be sent");
    QTRY_COMPARE(sim.adapter("pcan-usb1")->clientCount(), 0);
    ::close(fd);
}

void TestBus::socketFiles()
{
    const QString path = QString::fromStdString(brelvik::adapterSocketPath("nican-CAN5"));
    // The directory must exist before a socket file can be bound in it.
    QVERIFY(brelvik::ensurePrivateDir(brelvik::canRuntimeDir()));
    // A socket left behind by a crashed run: bound, never unlinked, nobody listening.
    {
        // Binding without listening creates the socket file, and closing the descriptor leaves the
        // file on disk with nothing behind it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    QVERIFY(QFile::exists(path));
    QString error;
    {
        Simulator sim(options({"nican-CAN5"}));
        // Starting succeeds despite the leftover file because nothing answers on it.
        QVERIFY2(sim.start(&error), qPrintable(error));
        Client a("nican-CAN5");
        QTRY_VERIFY(a.connected());

        // A second bus does not steal a live adapter.
        Simulator other(options({"nican-CAN5"}));
        // The same path is now served by a live adapter, so a second simulator must refuse to
        // start and say why.
        QVERIFY(!other.start(&error));
        QVERIFY2(error.contains("another running bus"), qPrintable(error));

        // Unplugging disconnects the client and removes the file; plugging brings it back.
        bool quit = false;
        // "unplug" names the adapter; quit is required by command() and is not checked here.
        QCOMPARE(sim.command("unplug nican-CAN5", &quit), QString("ok"));
        QTRY_VERIFY(!a.connected());
        QVERIFY(!QFile::exists(path));
        // After "plug" the socket file is back and a new client can connect.
        QCOMPARE(sim.command("plug", &quit), QString("ok"));
        Client b("nican-CAN5");
        QTRY_VERIFY(b.connected());
        // An adapter this simulator does not have gives an answer starting with "error:".
        QVERIFY(sim.command("unplug nican-CAN9", &quit).startsWith("error:"));
    }
    // Destroying the simulator removes its socket file.
    QVERIFY(!QFile::exists(path));

    // A file that is not a socket is never removed.
    QFile plain(path);
    // An ordinary empty file now sits where the socket would go.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Simulator sim(options({"nican-CAN5"}));
    // Start fails, and the check below shows the file was left alone; it is removed afterwards so
    // later tests do not trip on it.
    QVERIFY(!sim.start(&error));
    QVERIFY(QFile::exists(path));
    QFile::remove(path);
}

// With every descriptor of the process in use a client cannot be taken: the adapter refuses
// it, says so once, keeps its socket file and goes on listening, and its status stays true.
void TestBus::outOfDescriptors()
{
    const std::string path = brelvik::adapterSocketPath("nican-CAN6");
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // Returns a connected descriptor, or -1 when either socket() or connect() fails.
    const auto connectClient = [&addr] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    // True when recv reports end of stream or an error, which is what a client sees once the bus
    // has closed its side.
    const auto refused = [](int fd) {
        char c;
        return ::recv(fd, &c, 1, 0) <= 0; // closed by the bus, not left waiting
    };

    QString error;
    Simulator sim(options({"nican-CAN6"}));
    QVERIFY2(sim.start(&error), qPrintable(error));
    bool quit = false;

    // Standard error into a file, opened before the descriptors run out.
    const QString errPath = tmp.filePath("stderr.txt");
    // Flushing before swapping descriptor 2 keeps earlier output on the real standard error.
    std::fflush(stderr);
    // The original standard error is kept so it can be restored afterwards.
    const int savedErr = ::dup(2);
    // Opened now, because once the descriptors run out no file can be opened.
    const int errFd = ::open(QFile::encodeName(errPath).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(savedErr >= 0 && errFd >= 0);
    ::dup2(errFd, 2);
    ::close(errFd);

    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit small = limit;
    // Lowering the soft limit to at most 512 keeps the loop below short; the hard limit is
    // unchanged, so the old limit can be put back.
    small.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 512);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &small), 0);
    std::vector<int> hogs;
    // Opens /dev/null until open fails, which leaves every descriptor of the process in use.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        hogs.push_back(fd);
    bool allRefused = true;
    // Three refused clients in a row show that the refusal is reported only once.
    for (int i = 0; i < 3; ++i) {
        // One descriptor for the client; none left for the bus to take it.
        ::close(hogs.back());
        // Freeing exactly one descriptor lets the test's socket() succeed; the connection then
        // waits in the kernel's queue, and the bus has no descriptor left to accept it.
        hogs.pop_back();
        const int client = connectClient();
        if (client < 0) {
            allRefused = false;
            break;
        }
        // Gives the bus time to try the accept and close the connection.
        QTest::qWait(100);
        allRefused = allRefused && refused(client);
        ::close(client);
        // The freed descriptor is taken back, so the next round starts with the table full again.
        hogs.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    // Descriptors, limit and standard error are all restored before any QVERIFY, because a failing
    // check returns from the function and would leave the process in that state.
    for (int fd : hogs)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);

    QVERIFY(allRefused);
    QFile errFile(errPath);
    QVERIFY(errFile.open(QIODevice::ReadOnly));
    const QByteArray err = errFile.readAll();
    // One line for three refused clients.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("nican-CAN6 refuses clients"), err.constData());

    // Still there, still listening, and saying so.
    QVERIFY(QFile::exists(QString::fromStdString(path)));
    // The adapter is still plugged and counts no clients.
    QVERIFY(sim.command("status", &quit)
                .contains(R"({"clients":0,"name":"nican-CAN6","plugged":true})"));
    // With descriptors free again, the same adapter accepts a client and acknowledges both of its
    // commands.
    Client a("nican-CAN6");
    QTRY_VERIFY(a.connected());
    a.send("S6\rO\r");
    QTRY_COMPARE(a.acks, 2);
    QVERIFY(sim.command("status", &quit)
                .contains(R"({"clients":1,"name":"nican-CAN6","plugged":true})"));
}

void TestBus::floodPausesAndCopiesOnly()
{
    VirtualBus bus(1000);
    CanMessage copy;
    copy.id = 0x3300000;
    copy.extended = true;
    copy.length = 8;
    int copies = 0;
    int others = 0;
    // The observer sees each frame the bus carries and counts the ones carrying the copied id
    // apart from all others.
    bus.setObserver(
        [&](const QString&, const CanMessage& m) { ++(m.id == copy.id ? copies : others); });
    FloodNode flood(2000, &bus, [&] { return QVector<CanMessage>{copy}; });
    // With copies only, the flood sends only frames with copy's id.
    flood.setCopiesOnly(true);
    QTRY_VERIFY(copies >= 200);
    QCOMPARE(others, 0);

    // Paused: nothing; resumed: frames again.
    flood.setRunning(false);
    // After the pause the count must stay where it was for the whole 300 ms.
    const int paused = copies;
    QTest::qWait(300);
    QCOMPARE(copies, paused);
    flood.setRunning(true);
    QTRY_VERIFY(copies > paused);

    // By default half the flood is foreign.
    flood.setCopiesOnly(false);
    // Once copies only is off, frames with other ids appear as well.
    QTRY_VERIFY(others >= 100);
}

QTEST_GUILESS_MAIN(TestBus)
#include "test_bus.moc"
