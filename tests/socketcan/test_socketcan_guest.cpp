// The SocketCAN path of the PCAN-Basic stand-in on a kernel CAN interface, against can-utils
// as independent peers: frames both ways, bursts without loss, the interface going down and
// coming back, and the interface removed. Runs as root in a virtual machine where vcan0
// exists (tests/socketcan/run-in-vm.sh); nothing here runs on the build machine itself.
#include "can/canadapter.h"
#include "can/canstack.h"
#include "platform/pcanbasic.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Used both as the tools' interface argument and to pick out candump lines that belong to it.
const char* const kInterface = "vcan0";
// The highest extended identifier is used only as candump's sync marker, and parse never counts it
// as a frame.
constexpr uint32_t kSyncId = 0x1FFFFFFF;
// Number of frames in each burst test.
constexpr int kBurst = 20000;

// One frame as candump reported it; extended is inferred from the identifier's digit count.
struct Frame
{
    uint32_t id = 0;
    bool extended = true;
    QByteArray data;
};

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

// can-utils' compact frame notation: 8 hex digits for an extended identifier, 3 for a
// standard one, then '#' and the data in hex.
QString frameText(const Frame& f)
{
    // For example, extended 0x5 with no data gives "00000005#".
    const QString id = f.extended ? QString("%1").arg(f.id, 8, 16, QChar('0'))
                                  : QString("%1").arg(f.id, 3, 16, QChar('0'));
    return id.toUpper() + "#" + QString::fromLatin1(hex(f.data));
}

bool run(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    // Merged channels let the warning below show both output streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A 60 s timeout returns false and leaves output untouched.
    if (!p.waitForFinished(60000))
        return false;
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = text;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(args.join(' ')), qPrintable(text));
        return false;
    }
    return true;
}

bool ip(const QString& args)
{
    // Split on single spaces, so arguments can contain no spaces.
    return run("ip", args.split(' '));
}

// candump in log format, started and known to be listening before a test sends: it is fed
// sync frames until it prints one.
class Candump
{
public:
    bool start()
    {
        // A large socket buffer (it runs as root) so that candump, not the sender, sets
        // the pace; -d reports any frame the kernel still had to drop.
        process.start("candump", {"-L", "-d", "-r", "33554432", kInterface});
        if (!process.waitForStarted(10000))
            return false;
        // Up to 200 sync frames are sent through the channel under test, each followed by a 100 ms
        // wait, which allows about 20 s in all. Syncs sent before candump is bound may be lost.
        // Once one is seen, frames is cleared so that only later frames count.
        for (int i = 0; i < 200; ++i) {
            TPCANMsg sync{};
            sync.ID = kSyncId;
            sync.MSGTYPE = PCAN_MESSAGE_EXTENDED;
            if (CAN_Write(PCAN_USBBUS1, &sync) != PCAN_ERROR_OK)
                return false;
            if (readUntil(100, [this] { return synced; })) {
                frames.clear();
                return true;
            }
        }
        return false;
    }

    bool waitFor(int count, int timeoutMs)
    {
        // count covers only non-sync frames.
        return readUntil(timeoutMs, [&] { return frames.size() >= count; });
    }

    ~Candump()
    {
        process.terminate();
        // A candump that ignores SIGTERM for 5 s is killed.
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    QVector<Frame> frames; // without sync frames
    QStringList drops;     // candump's own reports of frames the kernel dropped

private:
    template <typename Done> bool readUntil(int timeoutMs, Done done)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // All complete lines are parsed before done is checked, so a frame that arrives
            // together with the sync is not left unread.
            while (process.canReadLine())
                parse(process.readLine().trimmed());
            if (done())
                return true;
            // Also gives up as soon as candump has exited.
            if (timer.elapsed() > timeoutMs || process.state() != QProcess::Running)
                return false;
            process.waitForReadyRead(50);
        }
    }

    void parse(const QByteArray& line)
    {
        // "(1700000000.123456) vcan0 12345678#DEADBEEF"
        const QList<QByteArray> parts = line.split(' ');
        // Any other non-empty line, including candump's -d drop reports, is kept in drops.
        if (parts.size() != 3 || parts[1] != kInterface) {
            if (!line.isEmpty())
                drops.append(QString::fromLatin1(line));
            return;
        }
        const QList<QByteArray> idAndData = parts[2].split('#');
        Frame f;
        f.extended = idAndData[0].size() == 8;
        f.id = idAndData[0].toUInt(nullptr, 16);
        // value(1) gives empty data when a line has no '#'.
        f.data = QByteArray::fromHex(idAndData.value(1));
        // Late sync frames keep arriving after start; they only set synced and are never counted.
        if (f.id == kSyncId)
            synced = true;
        else
            frames.append(f);
    }

    QProcess process;
    bool synced = false;
};

} // namespace

class TestSocketCanGuest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void receivesFromCansend_data();
    void receivesFromCansend();
    void sendsToCandump_data();
    void sendsToCandump();
    void burstFromCangen();
    void burstToCandump();
    void interfaceDownAndUp();
    void interfaceRemoved();
    void adapterLayerOverSocketCan();

private:
    bool open();
    bool readFrame(TPCANMsg* out, int timeoutMs = 10000);
    bool waitForEvent(int timeoutMs);
    void drainEvent();

    // An eventfd registered with the driver as the receive event; it stays -1 until initTestCase
    // creates it.
    int event = -1;
};

bool TestSocketCanGuest::open()
{
    if (CAN_Initialize(PCAN_USBBUS1, PCAN_BAUD_500K, 1, 4, 3) != PCAN_ERROR_OK)
        return false;
    // Registers the eventfd so that waitForEvent can block until the driver signals the channel.
    return CAN_SetValue(PCAN_USBBUS1, PCAN_RECEIVE_EVENT, &event, sizeof event) == PCAN_ERROR_OK;
}

void TestSocketCanGuest::initTestCase()
{
    QVERIFY2(QFile::exists(QString("/sys/class/net/") + kInterface), "vcan0 must exist");
    // Non-blocking, so drainEvent returns at once when nothing is pending.
    event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    QVERIFY(event >= 0);
    // No virtual adapter "pcan-usb1" exists here, so the channel is the first CAN interface.
    QVERIFY(open());
}

void TestSocketCanGuest::cleanupTestCase()
{
    CAN_Uninitialize(PCAN_USBBUS1);
    ::close(event);
}

bool TestSocketCanGuest::waitForEvent(int timeoutMs)
{
    pollfd p{event, POLLIN, 0};
    // Returns false on a timeout or error. On success the counter is reset, so the next wait needs
    // a fresh signal.
    if (::poll(&p, 1, timeoutMs) != 1)
        return false;
    drainEvent();
    return true;
}

void TestSocketCanGuest::drainEvent()
{
    uint64_t count;
    // Reading an eventfd resets its counter. A failed read on an unsignalled descriptor is
    // harmless and ignored.
    if (::read(event, &count, sizeof count) < 0) {
        // Not signalled.
    }
}

bool TestSocketCanGuest::readFrame(TPCANMsg* out, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        TPCANTimestamp ts;
        const TPCANStatus status = CAN_Read(PCAN_USBBUS1, out, &ts);
        if (status == PCAN_ERROR_OK)
            return true;
        // Any status other than an empty queue fails at once. An empty queue waits up to 100 ms
        // for the event and then tries again, until timeoutMs has passed.
        if (status != PCAN_ERROR_QRCVEMPTY || timer.elapsed() > timeoutMs)
            return false;
        waitForEvent(100);
    }
}

void TestSocketCanGuest::receivesFromCansend_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("id");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("extended, 8 bytes") << "1ABCDEF0#0102030405060708" << 0x1ABCDEF0u << true
                                       << QByteArray::fromHex("0102030405060708");
    QTest::newRow("extended, highest identifier, 1 byte")
        << "1FFFFFFE#FF" << 0x1FFFFFFEu << true << QByteArray::fromHex("FF");
    QTest::newRow("extended, no data") << "00000001#" << 0x1u << true << QByteArray();
    // A 3-digit identifier reaches the channel as a standard frame.
    QTest::newRow("standard identifier")
        << "123#CAFE" << 0x123u << false << QByteArray::fromHex("CAFE");
}

void TestSocketCanGuest::receivesFromCansend()
{
    QFETCH(QString, text);
    QFETCH(uint, id);
    QFETCH(bool, extended);
    QFETCH(QByteArray, data);
    QVERIFY(run("cansend", {kInterface, text}));
    TPCANMsg m{};
    QVERIFY(readFrame(&m));
    QCOMPARE(uint(m.ID), id);
    QCOMPARE(m.MSGTYPE, extended ? uint8_t(PCAN_MESSAGE_EXTENDED) : uint8_t(PCAN_MESSAGE_STANDARD));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m.DATA), m.LEN), data);
}

void TestSocketCanGuest::sendsToCandump_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("8 bytes") << 0x18FF50E5u << QByteArray::fromHex("1122334455667788");
    QTest::newRow("identifier with bit 28 set, 3 bytes")
        << 0x10000001u << QByteArray::fromHex("A5005A");
    // Sent as extended, 0x5 must reach candump with 8 digits, 00000005.
    QTest::newRow("small identifier stays extended") << 0x5u << QByteArray();
}

void TestSocketCanGuest::sendsToCandump()
{
    QFETCH(uint, id);
    QFETCH(QByteArray, data);
    Candump dump;
    QVERIFY(dump.start());
    TPCANMsg m{};
    m.ID = id;
    m.MSGTYPE = PCAN_MESSAGE_EXTENDED;
    m.LEN = uint8_t(data.size());
    std::memcpy(m.DATA, data.constData(), size_t(data.size()));
    QCOMPARE(CAN_Write(PCAN_USBBUS1, &m), TPCANStatus(PCAN_ERROR_OK));
    QVERIFY(dump.waitFor(1, 10000));
    QCOMPARE(dump.frames.size(), 1);
    QCOMPARE(frameText(dump.frames[0]), frameText(Frame{id, true, data}));
}

void TestSocketCanGuest::burstFromCangen()
{
    // A fully loaded 1 Mbit/s bus: 16 frames every 2 ms (8000 frames/s), extended identifiers
    // counting up, 8 counting data bytes.
    QProcess gen;
    gen.start("cangen", {kInterface, "-e", "-I", "i", "-L", "8", "-D", "i", "-g", "2", "-c", "16",
                         "-n", QString::number(kBurst)});
    QVERIFY(gen.waitForStarted(10000));
    int received = 0;
    uint32_t expectedId = 0;
    TPCANMsg m{};
    while (received < kBurst && readFrame(&m)) {
        QCOMPARE(m.MSGTYPE, uint8_t(PCAN_MESSAGE_EXTENDED));
        // The first identifier is whatever cangen starts from. Each later one must be one higher,
        // wrapping at CAN_ID_MASK, so any loss or reordering fails at that frame.
        if (received == 0)
            expectedId = m.ID;
        QVERIFY2(m.ID == expectedId,
                 qPrintable(QString("frame %1: identifier %2 after %3 frames in order")
                                .arg(received)
                                .arg(m.ID, 0, 16)
                                .arg(received)));
        QCOMPARE(int(m.LEN), 8);
        expectedId = (expectedId + 1) & CAN_ID_MASK;
        ++received;
    }
    QVERIFY(gen.waitForFinished(60000));
    QCOMPARE(gen.exitCode(), 0);
    QCOMPARE(received, kBurst);
    TPCANTimestamp ts;
    // Once the burst is read the queue must be empty, which rules out extra or duplicated frames.
    QCOMPARE(CAN_Read(PCAN_USBBUS1, &m, &ts), TPCANStatus(PCAN_ERROR_QRCVEMPTY));
}

void TestSocketCanGuest::burstToCandump()
{
    Candump dump;
    QVERIFY(dump.start());
    for (int i = 0; i < kBurst; ++i) {
        TPCANMsg m{};
        // Identifier and data both carry i; the data is i's four bytes in memory order.
        m.ID = 0x100000u + uint32_t(i);
        m.MSGTYPE = PCAN_MESSAGE_EXTENDED;
        m.LEN = 4;
        std::memcpy(m.DATA, &i, 4);
        QCOMPARE(CAN_Write(PCAN_USBBUS1, &m), TPCANStatus(PCAN_ERROR_OK));
    }
    // Up to 120 s. On failure the message gives candump's count and its drop reports.
    QVERIFY2(dump.waitFor(kBurst, 120000), qPrintable(QString("candump saw %1 frames; %2")
                                                          .arg(dump.frames.size())
                                                          .arg(dump.drops.join("; "))));
    QCOMPARE(dump.frames.size(), kBurst);
    for (int i = 0; i < kBurst; ++i) {
        const Frame& f = dump.frames[i];
        QVERIFY(f.extended);
        QCOMPARE(f.id, 0x100000u + uint32_t(i));
        QCOMPARE(f.data, QByteArray(reinterpret_cast<const char*>(&i), 4));
    }
    QVERIFY2(dump.drops.isEmpty(), qPrintable(dump.drops.join("; ")));
}

void TestSocketCanGuest::interfaceDownAndUp()
{
    // Clears any leftover signal, so the wait below reflects only the link going down.
    drainEvent();
    QVERIFY(ip("link set vcan0 down"));
    // The channel hears of it, and neither loses itself nor claims a send went out.
    QVERIFY(waitForEvent(10000));
    TPCANMsg m{};
    m.ID = 0x1234567;
    m.MSGTYPE = PCAN_MESSAGE_EXTENDED;
    m.LEN = 1;
    // While the link is down a write must fail and the queue stays empty.
    QVERIFY(CAN_Write(PCAN_USBBUS1, &m) != PCAN_ERROR_OK);
    TPCANTimestamp ts;
    QCOMPARE(CAN_Read(PCAN_USBBUS1, &m, &ts), TPCANStatus(PCAN_ERROR_QRCVEMPTY));

    // With the link up again, the same channel receives and sends without being initialized again.
    QVERIFY(ip("link set vcan0 up"));
    QVERIFY(run("cansend", {kInterface, "0ABCDEF1#0102"}));
    QVERIFY(readFrame(&m));
    QCOMPARE(uint(m.ID), 0x0ABCDEF1u);
    QCOMPARE(int(m.LEN), 2);

    Candump dump;
    QVERIFY(dump.start());
    m.ID = 0x0ABCDEF2;
    m.LEN = 1;
    m.DATA[0] = 0x42;
    QCOMPARE(CAN_Write(PCAN_USBBUS1, &m), TPCANStatus(PCAN_ERROR_OK));
    QVERIFY(dump.waitFor(1, 10000));
    QCOMPARE(frameText(dump.frames[0]), QString("0ABCDEF2#42"));
}

void TestSocketCanGuest::interfaceRemoved()
{
    drainEvent();
    // Deleting the interface makes both read and write report DEVICELOST, while uninitializing
    // still succeeds.
    QVERIFY(ip("link del vcan0"));
    QVERIFY(waitForEvent(10000));
    TPCANMsg m{};
    TPCANTimestamp ts;
    QCOMPARE(CAN_Read(PCAN_USBBUS1, &m, &ts), TPCANStatus(PCAN_ERROR_DEVICELOST));
    m.MSGTYPE = PCAN_MESSAGE_EXTENDED;
    QCOMPARE(CAN_Write(PCAN_USBBUS1, &m), TPCANStatus(PCAN_ERROR_DEVICELOST));
    QCOMPARE(CAN_Uninitialize(PCAN_USBBUS1), TPCANStatus(PCAN_ERROR_OK));
    // No CAN interface at all: nothing to open.
    QCOMPARE(CAN_Initialize(PCAN_USBBUS1, PCAN_BAUD_500K, 1, 4, 3), TPCANStatus(PCAN_ERROR_ILLHW));

    // Re-creating vcan0 and reopening re-registers the event, and the read confirms that the new
    // channel works.
    QVERIFY(ip("link add dev vcan0 type vcan"));
    QVERIFY(ip("link set vcan0 up"));
    QVERIFY(open());
    QVERIFY(run("cansend", {kInterface, "12345678#99"}));
    QVERIFY(readFrame(&m));
    QCOMPARE(uint(m.ID), 0x12345678u);
    QCOMPARE(CAN_Uninitialize(PCAN_USBBUS1), TPCANStatus(PCAN_ERROR_OK));
}

namespace {

// 0xFFFFFFFF is held until the first receive callback stores an object index.
std::atomic<uint32_t> g_lastObject{0xFFFFFFFF};

void onReceived(uint32_t, uint32_t objectIndex)
{
    g_lastObject = objectIndex;
}

} // namespace

void TestSocketCanGuest::adapterLayerOverSocketCan()
{
    // What the program does on a machine whose adapter is a SocketCAN interface.
    if (!QFile::exists(QString("/sys/class/net/") + kInterface)) {
        QVERIFY(ip("link add dev vcan0 type vcan"));
        QVERIFY(ip("link set vcan0 up"));
    }
    CanStack_SetAdapter(Can_LayerOps());
    CanStack_SetReceiveCallback(onReceived);
    CanStack_SetBitrateCode(3);
    QVERIFY(CanStack_Init());
    // The SocketCAN interface is reached through the PCAN-Basic path, so the adapter kind reads as
    // PCAN.
    QCOMPARE(adapterKind.load(), uint8_t(ADAPTER_PCAN));

    MessageObject meas{};
    // The frame is sent with ObjMeas1's own identifier, so the stack routes it to that object.
    QVERIFY(CanStack_Snapshot(ObjMeas1, &meas));
    const Frame in{meas.identifier, true, QByteArray::fromHex("0102030405060708")};
    QVERIFY(run("cansend", {kInterface, frameText(in)}));
    // The callback reports ObjMeas1's index once the frame is received.
    QTRY_COMPARE_WITH_TIMEOUT(g_lastObject.load(), uint32_t(ObjMeas1), 10000);
    QVERIFY(CanStack_Snapshot(ObjMeas1, &meas));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(meas.data), 8), in.data);

    Candump dump; // its sync frames go out through the channel the layer opened
    QVERIFY(dump.start());
    // As the last check shows, 0x12345678 lands in data bytes 1 to 4, least significant byte
    // first: 78 56 34 12.
    CanStack_WriteField(ObjControl, CanFieldLayout{1, 4, 0, 7, false}, 0x12345678);
    CanStack_SendObject(ObjControl, 0);
    // No error may be reported after the send.
    QCOMPARE(CanStack_Errors(), uint8_t(0));
    MessageObject control{};
    QVERIFY(CanStack_Snapshot(ObjControl, &control));
    // start cleared the sync frames, so the first frame counted is the control frame.
    QVERIFY(dump.waitFor(1, 10000));
    const Frame out{control.identifier, true,
                    QByteArray(reinterpret_cast<const char*>(control.data), int(control.length))};
    QCOMPARE(frameText(dump.frames[0]), frameText(out));
    QCOMPARE(dump.frames[0].data.mid(1, 4), QByteArray::fromHex("78563412"));
    // Closes the stack before the test ends; candump's destructor runs afterwards, at the end of
    // scope.
    CanStack_Close();
}

QTEST_GUILESS_MAIN(TestSocketCanGuest)
#include "test_socketcan_guest.moc"
