// Received frames on both adapter paths, from the device's bytes to a controller's slot:
// values, order, a burst without loss, and a device that goes away and comes back.
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/controller.h"
#include "can/framecatalogue.h"
#include "virtualdevices.h"

#include <QtTest>

#include <ctime>
#include <memory>

namespace {

// Stands in for the messaging hub: turns each stack delivery into a frame signal on the
// receive thread, as the application's hub does.
class TestHub : public Controller
{
    Q_OBJECT

public:
    // Registering here and unregistering in the destructor bound the time in which the stack's
    // deliveries arrive here as RxFrameEvent events.
    TestHub() : Controller(nullptr) { registerFrameReceiver(this); }
    ~TestHub() override { unregisterFrameReceiver(this); }
    QWidget* GetWidget() override { return nullptr; }

    bool event(QEvent* e) override
    {
        // Other event types go to the base class, so the object still handles the rest of its
        // events as a Controller.
        if (e->type() != RxFrameEvent::registeredType())
            return Controller::event(e);
        const auto* rx = static_cast<RxFrameEvent*>(e);
        // The second element of channelAndObject() selects the catalogue frame; its readValues()
        // are the values the sink receives.
        Frame* frame = catalogueFrame(rx->channelAndObject().second);
        emit FrameReceivedEvent(frame, frame->readValues(), rx->source());
        return true;
    }

signals:
    void FrameReceivedEvent(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr);
};

// A GUI-side controller: its slots run on the test thread through queued connections.
class Sink : public Controller
{
    Q_OBJECT

public:
    Sink() : Controller(nullptr) {}
    QWidget* GetWidget() override { return nullptr; }
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override
    {
        // Each delivery appends to frames and values together, so index i in both lists describes
        // the same frame.
        frames.append(frame);
        values.append(fieldValues);
    }
    void FrameReceivedAddr(Frame*, QVector<uint32_t>, uint32_t addr) override
    {
        addresses.append(addr);
    }
    void clear()
    {
        frames.clear();
        values.clear();
        addresses.clear();
    }

    QVector<Frame*> frames;
    QVector<QVector<uint32_t>> values;
    QVector<uint32_t> addresses;
};

// Process CPU time summed over all threads. A receive thread left spinning after an unplug shows
// up even while the test thread only waits.
double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Each test runs once per adapter path, and the device column names the virtual device that open()
// creates.
void addPaths()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("NI-CAN") << "nican-CAN0";
    QTest::newRow("PCAN") << "pcan-usb1";
}

} // namespace

class TestFrameDelivery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void receiveChain_data() { addPaths(); }
    void receiveChain();
    void burstWithoutLoss_data() { addPaths(); }
    void burstWithoutLoss();
    void unplugAndReplug_data() { addPaths(); }
    void unplugAndReplug();

private:
    bool open(const QString& device);

    std::unique_ptr<VirtualDevices> devices;
    TestHub* hub = nullptr;
    Sink* sink = nullptr;
};

void TestFrameDelivery::initTestCase()
{
    // The hub's signal carries these types by their registered names. Without registration, an
    // emit from another thread could not be queued to the sink.
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<uint32_t>("uint32_t");
    hub = new TestHub;
    sink = new Sink;
    // One signal feeds both sink slots: the field values reach FrameReceived, and the source
    // address reaches FrameReceivedAddr.
    connect(hub, &TestHub::FrameReceivedEvent, sink, &Controller::FrameReceived);
    connect(hub, &TestHub::FrameReceivedEvent, sink, &Controller::FrameReceivedAddr);
    CanStack_SetReceiveCallback(onFrameReceivedFromStack);
    CanStack_SetAdapter(Can_LayerOps());
}

void TestFrameDelivery::init()
{
    QVERIFY(prepareRuntimeDir());
    devices.reset(new VirtualDevices);
}

void TestFrameDelivery::cleanup()
{
    // The adapter is closed before its devices are destroyed, and processEvents then delivers
    // anything still queued, so the sink is cleared with nothing left for the next row.
    Can_Close();
    devices.reset();
    QCoreApplication::processEvents(); // the last queued deliveries
    sink->clear();
}

bool TestFrameDelivery::open(const QString& device)
{
    if (!devices->add(device.toStdString()))
        return false;
    // The capture lasts until open() returns, so CanStack_Init's output is swallowed and discarded
    // by the destructor.
    StderrCapture err; // the NI probe's texts on the PCAN path
    return CanStack_Init();
}

void TestFrameDelivery::receiveChain()
{
    QFETCH(QString, device);
    QVERIFY(open(device));
    CanStack_SetNodeAddress(7);
    const std::string name = device.toStdString();
    devices->write(name, deviceFrame(0x3300007, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE}) +
                             deviceFrame(0x3300008, {1, 2, 3, 4, 5, 6, 7, 8}) // another node
                             + deviceFrame(0x4700007, {0xFB, 0xFF, 0x19, 0x00, 0, 0x80, 1, 0}) +
                             deviceFrame(0x5500007, {0xAA, 0xBB})); // short warnings

    // Four frames are written but only three must arrive, in writing order. The frame for node 8
    // is not delivered while the node address is 7.
    QTRY_COMPARE_WITH_TIMEOUT(sink->frames.size(), 3, 30000);
    QCOMPARE(sink->frames[0], catalogueFrame(ObjMeas1));
    // The expected values read each byte pair little-endian: bytes 0x34 and 0x12 give 0x1234.
    QCOMPARE(sink->values[0], (QVector<uint32_t>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
    QCOMPARE(sink->frames[1], catalogueFrame(ObjMeas3));
    // These fields are sign-extended: 0xFB, 0xFF gives -5, and 0x00, 0x80 gives 0xFFFF8000, while
    // 0x19, 0x00 stays 25.
    QCOMPARE(sink->values[1], (QVector<uint32_t>{uint32_t(-5), 25, 0xFFFF8000u, 1}));
    QCOMPARE(sink->frames[2], catalogueFrame(ObjWarnings));
    MessageObject warnings;
    // The warnings frame carried two data bytes, and the snapshot must keep that length, not
    // eight.
    QVERIFY(CanStack_Snapshot(ObjWarnings, &warnings));
    QCOMPARE(warnings.length, 2u);
    QCOMPARE(sink->addresses, (QVector<uint32_t>{7, 7, 7}));
}

void TestFrameDelivery::burstWithoutLoss()
{
    QFETCH(QString, device);
    QVERIFY(open(device));
    const uint32_t count = 20000;
    std::string burst;
    for (uint32_t i = 0; i < count; ++i) {
        // Frame i carries i in its first four bytes and ~i in its last four, little-endian, so
        // each frame expects {i, ~i}. For example, i = 1 sends 01 00 00 00 FE FF FF FF. Any loss
        // or reordering shifts the values away from their index.
        const uint32_t high = ~i;
        burst += deviceFrame(0x3D00000, {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16),
                                         uint8_t(i >> 24), uint8_t(high), uint8_t(high >> 8),
                                         uint8_t(high >> 16), uint8_t(high >> 24)});
    }
    // All 20000 frames go in one write; VirtualDevices queues them and sends as the adapter reads.
    devices->write(device.toStdString(), burst);

    QTRY_COMPARE_WITH_TIMEOUT(uint32_t(sink->frames.size()), count, 30000);
    for (uint32_t i = 0; i < count; ++i) {
        if (sink->values[int(i)] != QVector<uint32_t>{i, ~i})
            QFAIL(qPrintable(QString("frame %1 lost or out of order").arg(i)));
    }
    // A lossless burst must also leave the stack's error byte at zero.
    QCOMPARE(CanStack_Errors(), uint8_t(0));
}

void TestFrameDelivery::unplugAndReplug()
{
    QFETCH(QString, device);
    const std::string name = device.toStdString();
    // Counts taken before and after open() show that opening adds threads and that Can_Close
    // removes them again.
    const int idleThreads = threadCount();
    QVERIFY(open(device));
    const int openThreads = threadCount();
    QVERIFY(openThreads > idleThreads);
    devices->write(name, deviceFrame(0x3300000, {1, 0, 0, 0, 0, 0, 0, 0}));
    QTRY_COMPARE_WITH_TIMEOUT(sink->frames.size(), 1, 30000);

    // Unplugged: reads and writes fail cleanly, no thread spins, nothing hangs.
    StderrCapture err;
    // Destroying VirtualDevices joins its thread and closes every socket, which the adapter sees
    // as an unplug.
    devices.reset();
    // Only the NI-CAN path is awaited for AdapterError before the CPU measurement.
    if (name.rfind("nican", 0) == 0)
        QTRY_VERIFY_WITH_TIMEOUT(CanStack_Errors() & AdapterError, 30000);
    // Across two half-second waits and one send, the whole process must use under 0.5 s of CPU.
    const double cpuBefore = cpuSeconds();
    QTest::qWait(500);
    CanStack_SendObject(ObjControl, 0);
    QTest::qWait(500);
    QVERIFY2(cpuSeconds() - cpuBefore < 0.5, "a thread keeps running after the device left");
    QCOMPARE(threadCount(), openThreads - 1); // only the devices' own thread has gone
    QCOMPARE(sink->frames.size(), 1);
    // Ends the capture here, restoring stderr and discarding what the unplugged adapter printed.
    err.text();

    // Replugged and re-initialised, as the reconnect command does.
    devices.reset(new VirtualDevices);
    // Re-running CanStack_Init on new devices is the reconnect. The thread count must return to
    // its open level, so no old receiver remains.
    QVERIFY(open(device));
    QCOMPARE(CanStack_Errors(), uint8_t(0));
    QCOMPARE(threadCount(), openThreads);
    devices->write(name, deviceFrame(0x3300000, {2, 0, 0, 0, 0, 0, 0, 0}));
    QTRY_COMPARE_WITH_TIMEOUT(sink->frames.size(), 2, 30000);
    QCOMPARE(sink->values[1][0], 2u);
    devices->clearReceived();
    CanStack_SendObject(ObjAlarmReset, 0);
    // After clearReceived, the alarm reset must reach the replugged device as exactly this one
    // transmit line.
    QTRY_COMPARE_WITH_TIMEOUT(devices->received(name), std::string("T05B000000\r"), 30000);

    // A second re-initialisation on a healthy device (a bitrate change) keeps one receiver.
    CanStack_SetBitrateCode(5);
    // A re-initialisation while already open must replace the receive thread, not add a second
    // one.
    QVERIFY(CanStack_Init());
    CanStack_SetBitrateCode(3);
    QCOMPARE(threadCount(), openThreads);

    Can_Close();
    // After Can_Close, no thread started by open() remains.
    QCOMPARE(threadCount(), idleThreads);
}

QTEST_GUILESS_MAIN(TestFrameDelivery)
#include "test_framedelivery.moc"
