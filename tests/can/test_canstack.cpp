// The CAN stack over a test double of the adapter layer.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "fakeadapter.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// These are atomic because the concurrency test calls the callback from the receive thread while
// the main thread reads them.
std::atomic<int> g_callbacks{0};
std::atomic<uint32_t> g_lastIndex{0};

// Records the index of the object each delivered frame updated and counts the calls; the first
// argument is not used.
void countingCallback(uint32_t, uint32_t index)
{
    g_lastIndex = index;
    ++g_callbacks;
}

} // namespace

class TestCanStack : public QObject
{
    Q_OBJECT

private slots:
    // The fake adapter is installed once, while init runs CanStack_Init before every test
    // function.
    void initTestCase() { FakeAdapter::install(); }
    void init() { QVERIFY(CanStack_Init()); }

    // Runs first: no callback has ever been registered in this process.
    void receptionWithoutCallback();

    void handleAllocation();
    void matching_data();
    void matching();
    void shortFrameLeavesOtherBytes();
    void oversizedFrameIsDropped();
    void entryErrors_data();
    void entryErrors();
    void badChannelBlocksReception();
    void nullCallbackKeepsOld();
    void failedOpen();
    void adapterErrorEndsWithATakenSend();
    void initRestoresBaseIdentifiers();
    void silence();
    void concurrentReceiveAndAccess();
};

// With no callback ever set, a frame is still stored and its object index returned, but
// NoReceiveCallback is raised.
void TestCanStack::receptionWithoutCallback()
{
    FakeAdapter::push(0x5500000, {1, 2, 3, 4});
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjWarnings));
    QVERIFY(CanStack_Errors() & NoReceiveCallback);
    // The first field reads the four bytes little-endian: 1, 2, 3, 4 give 0x04030201.
    QCOMPARE(frameCatalogue()[ObjWarnings]->fields[0].getter(), 0x04030201u);
    // The flag stays until the next initialisation.
    CanStack_SetReceiveCallback(countingCallback);
    QVERIFY(CanStack_Errors() & NoReceiveCallback);
    QVERIFY(CanStack_Init());
}

void TestCanStack::handleAllocation()
{
    // Receive objects 0 to 8 take handles 8 to 16 in order. Transmit objects 9 to 16 take handles
    // 0 to 7 in a fixed, non-sequential order.
    const uint32_t expected[CAN_OBJECT_COUNT] = {8, 9, 10, 11, 12, 13, 14, 15, 16, // receive
                                                 0, 1, 3,  5,  4,  6,  2,  7};
    for (uint32_t i = 0; i < CAN_OBJECT_COUNT; ++i)
        QCOMPARE(CanStack_HandleOf(i), expected[i]);
}

void TestCanStack::matching_data()
{
    // A result of 65534 means no object matched. Without an applied address only base identifiers
    // match. With an address applied, the low bits must carry it, and the base alone no longer
    // matches.
    QTest::addColumn<int>("nodeAddress"); // -1: none applied
    QTest::addColumn<uint>("identifier");
    QTest::addColumn<uint>("result");
    QTest::addColumn<uint>("source");

    QTest::newRow("exact base") << -1 << 0x3300000u << 0u << 0u;
    QTest::newRow("foreign address without one applied") << -1 << 0x3300005u << 65534u << 0u;
    QTest::newRow("address 5 applied") << 5 << 0x3300005u << 0u << 5u;
    QTest::newRow("base no longer matches") << 5 << 0x3300000u << 65534u << 0u;
    // Bit 29 lies above a 29-bit identifier and is masked off before matching.
    QTest::newRow("bit 29 is ignored") << 5 << (0x20000000u | 0x8D00005u) << 8u << 5u;
    // Only the low byte of address 0x1FF is used, both in the identifier and as the source address
    // 0xFF.
    QTest::newRow("address 0x1FF keeps the low byte") << 0x1FF << 0x1F000FFu << 6u << 0xFFu;
    QTest::newRow("unknown identifier") << -1 << 0x1234567u << 65534u << 0u;
    // Another node's (or an echo of our own) "alarmReset" must not become what we send.
    QTest::newRow("a transmit identifier is ignored") << -1 << 0x5B00000u << 65534u << 0u;
}

void TestCanStack::matching()
{
    QFETCH(int, nodeAddress);
    QFETCH(uint, identifier);
    QFETCH(uint, result);
    QFETCH(uint, source);

    if (nodeAddress >= 0)
        CanStack_SetNodeAddress(uint32_t(nodeAddress));
    CanStack_SetReceiveCallback(countingCallback);
    const int before = g_callbacks;
    FakeAdapter::push(identifier, {1, 2, 3});
    QCOMPARE(uint(CanStack_Receive(0)), result);
    // A matched frame calls the callback once with its index, records the source address and marks
    // the object as holding new data.
    if (result != 65534u) {
        QCOMPARE(g_callbacks.load(), before + 1);
        QCOMPARE(uint(g_lastIndex.load()), result);
        QCOMPARE(uint(CanStack_LastSourceAddress()), source);
        MessageObject o;
        QVERIFY(CanStack_Snapshot(result, &o));
        QCOMPARE(o.newData, uint8_t(1));
    } else {
        QCOMPARE(g_callbacks.load(), before);
    }
    // Whatever arrived, the transmit object alarmReset keeps its empty initial contents and no
    // error is raised.
    MessageObject alarmReset;
    QVERIFY(CanStack_Snapshot(ObjAlarmReset, &alarmReset));
    QCOMPARE(alarmReset.length, 0u);
    QCOMPARE(alarmReset.data[0], uint8_t(0));
    QCOMPARE(CanStack_Errors(), uint8_t(0));
    // The pushed frame was consumed, so a second read finds the queue empty.
    QCOMPARE(CanStack_Receive(0), uint32_t(CAN_RX_READ_FAILED)); // queue now empty
}

// A 3-byte frame replaces only bytes 0 to 2 and sets the length to 3. Bytes 3 to 7 keep the values
// 4 to 8 from the earlier 8-byte frame.
void TestCanStack::shortFrameLeavesOtherBytes()
{
    CanStack_SetReceiveCallback(countingCallback);
    FakeAdapter::push(0x3300000, {1, 2, 3, 4, 5, 6, 7, 8});
    FakeAdapter::push(0x3300000, {9, 9, 9});
    CanStack_Receive(0);
    CanStack_Receive(0);
    MessageObject o;
    QVERIFY(CanStack_Snapshot(ObjMeas1, &o));
    QCOMPARE(o.length, 3u);
    const uint8_t expected[8] = {9, 9, 9, 4, 5, 6, 7, 8};
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(o.data), 8),
             QByteArray(reinterpret_cast<const char*>(expected), 8));
}

// A frame claiming 15 bytes is counted and dropped without a callback. ObjMeas2's length, data and
// newData stay as they were.
void TestCanStack::oversizedFrameIsDropped()
{
    CanStack_SetReceiveCallback(countingCallback);
    MessageObject before;
    QVERIFY(CanStack_Snapshot(ObjMeas2, &before));
    const uint32_t dropped = CanStack_OversizedFramesDropped();
    const int calls = g_callbacks;

    RawFrame bad;
    bad.identifier = 0x3D00000;
    bad.length = 15; // a device claiming more than 8 bytes
    memset(bad.data, 0xAB, sizeof bad.data);
    FakeAdapter::push(bad);
    QCOMPARE(CanStack_Receive(0), uint32_t(CAN_RX_READ_FAILED));
    QCOMPARE(CanStack_OversizedFramesDropped(), dropped + 1);
    QCOMPARE(g_callbacks.load(), calls);
    MessageObject after;
    QVERIFY(CanStack_Snapshot(ObjMeas2, &after));
    QCOMPARE(after.length, before.length);
    QCOMPARE(after.data[0], before.data[0]);
    QCOMPARE(after.newData, uint8_t(0));
}

// call 0 tests CanStack_SendObject and 1 tests CanStack_RequestObject. Index 17 is one past the
// last object, and every channel but 0 is refused. Only the valid send reaches the adapter.
void TestCanStack::entryErrors_data()
{
    QTest::addColumn<int>("call"); // 0 send, 1 request
    QTest::addColumn<uint>("index");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<uint>("errors");
    QTest::addColumn<int>("sent");

    QTest::newRow("send 17") << 0 << 17u << 0u << uint(BadObject) << 0;
    QTest::newRow("send channel 1") << 0 << 9u << 1u << uint(BadChannel) << 0;
    QTest::newRow("send ok") << 0 << 9u << 0u << 0u << 1;
    QTest::newRow("request 17") << 1 << 17u << 0u << uint(BadObject) << 0;
    QTest::newRow("request channel 2") << 1 << 10u << 2u << uint(BadChannel) << 0;
}

void TestCanStack::entryErrors()
{
    QFETCH(int, call);
    QFETCH(uint, index);
    QFETCH(uint, channel);
    QFETCH(uint, errors);
    QFETCH(int, sent);

    // The fake's sent list is cleared so the count covers only this call.
    FakeAdapter::clearSent();
    if (call == 0)
        CanStack_SendObject(index, channel);
    else
        CanStack_RequestObject(index, channel);
    QCOMPARE(uint(CanStack_Errors()), errors);
    QCOMPARE(int(FakeAdapter::sent().size()), sent);
}

// After a bad-channel send, a received ObjMeas1 frame does not set that object's newData.
void TestCanStack::badChannelBlocksReception()
{
    CanStack_SendObject(9, 1);
    FakeAdapter::push(0x3300000, {1});
    QCOMPARE(CanStack_Receive(0), 0u);
    MessageObject o;
    QVERIFY(CanStack_Snapshot(ObjMeas1, &o));
    QCOMPARE(o.newData, uint8_t(0));
}

// A null callback raises NoReceiveCallback but does not replace the callback already set, which is
// still called.
void TestCanStack::nullCallbackKeepsOld()
{
    CanStack_SetReceiveCallback(countingCallback);
    CanStack_SetReceiveCallback(nullptr);
    QVERIFY(CanStack_Errors() & NoReceiveCallback);
    const int before = g_callbacks;
    FakeAdapter::push(0x1F00000, {});
    CanStack_Receive(0);
    QCOMPARE(g_callbacks.load(), before + 1);
}

// A failed open makes Init return false with only AdapterError raised. The bitrate code still
// reaches the adapter, and the source address reads 0.
void TestCanStack::failedOpen()
{
    FakeAdapter::setOpenFails(true);
    CanStack_SetBitrateCode(4);
    QVERIFY(!CanStack_Init());
    QCOMPARE(uint(CanStack_Errors()), uint(AdapterError));
    QCOMPARE(FakeAdapter::lastBitrateCode(), 4u);
    QCOMPARE(CanStack_LastSourceAddress(), 0u);
    // The fake's failure switch and the bitrate code outlive this function, so both are set back
    // before a fresh Init.
    FakeAdapter::setOpenFails(false);
    CanStack_SetBitrateCode(3);
    QVERIFY(CanStack_Init());
}

// A device that could not transmit for a while (a bus with no listener fills its queue) and
// then takes frames again must not leave the stack refusing sends until a reconnection; a
// device that is not open never clears the error.
void TestCanStack::adapterErrorEndsWithATakenSend()
{
    // A refused send raises AdapterError. The next send the adapter takes clears it but leaves
    // BadHandle, raised by hand, in place.
    FakeAdapter::setSendFails(true);
    CanStack_SendObject(ObjControl, 0);
    QCOMPARE(uint(CanStack_Errors()), uint(AdapterError));
    FakeAdapter::setSendFails(false);
    CanStack_RaiseErrors(BadHandle);
    CanStack_SendObject(ObjControl, 0);
    QCOMPARE(uint(CanStack_Errors()), uint(BadHandle)); // other errors stay

    // After a failed Init the device is not open, so a send raises AdapterError again instead of
    // clearing it.
    FakeAdapter::setOpenFails(true);
    QVERIFY(!CanStack_Init());
    CanStack_SendObject(ObjControl, 0);
    QCOMPARE(uint(CanStack_Errors()), uint(AdapterError));
    FakeAdapter::setOpenFails(false);
}

// Init puts ObjDisAlarms back on its base identifier 0xB500000 after address 7 was applied, and
// its handle stays 7, as in handleAllocation.
void TestCanStack::initRestoresBaseIdentifiers()
{
    CanStack_SetNodeAddress(7);
    QVERIFY(CanStack_Init());
    MessageObject o;
    QVERIFY(CanStack_Snapshot(ObjDisAlarms, &o));
    QCOMPARE(o.identifier, 0xB500000u);
    QCOMPARE(o.handle, 7u);
}

void TestCanStack::silence()
{
    // With limit 0 the stack never reports silence. With limit 2 it does so only after the third
    // tick, and any received frame ends it.
    QVERIFY(!CanStack_IsSilent()); // no limit configured
    CanStack_SetSilenceLimit(2);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!CanStack_IsSilent());
        CanStack_SilenceTick();
    }
    QVERIFY(CanStack_IsSilent());
    CanStack_SetReceiveCallback(countingCallback);
    FakeAdapter::push(0x3300000, {0});
    CanStack_Receive(0);
    QVERIFY(!CanStack_IsSilent());
    // The limit is set back to 0 so that later tests do not start silent.
    CanStack_SetSilenceLimit(0);
}

void TestCanStack::concurrentReceiveAndAccess()
{
    // The receive thread copies frames whose 8 bytes are all equal; a getter must never
    // see a half-copied object, and sends from another thread must see whole values too.
    CanStack_SetReceiveCallback(countingCallback);
    // The receive thread pushes and reads 10000 frames for ObjMeas2, each made of eight copies of
    // one byte.
    constexpr int kFrames = 10000;
    std::atomic<bool> done{false};
    std::thread rx([&] {
        for (int i = 0; i < kFrames; ++i) {
            const uint8_t b = uint8_t(i);
            FakeAdapter::push(0x3D00000, {b, b, b, b, b, b, b, b});
            CanStack_Receive(0);
        }
        done = true;
    });
    const QVector<Frame*> c = frameCatalogue();
    int torn = 0;
    uint32_t n = 0;
    while (!done) {
        // Bytes 1 and 3 of the first field must equal byte 0; bytes mixed from two frames would
        // break that.
        const uint32_t lo = c[ObjMeas2]->fields[0].getter();
        if (((lo >> 8) & 0xFF) != (lo & 0xFF) || (lo >> 24) != (lo & 0xFF))
            ++torn;
        // Every 16th pass writes one repeated-byte pattern to both DisAlarms fields and sends it.
        // Each sent DisAlarms frame must therefore have eight equal bytes.
        if (n % 16 == 0) {
            const uint32_t pattern = ((n / 16) & 0xFFu) * 0x01010101u;
            c[ObjDisAlarms]->fields[0].setter(pattern);
            c[ObjDisAlarms]->fields[1].setter(pattern);
            c[ObjDisAlarms]->sendHook();
        }
        ++n;
        std::this_thread::yield();
    }
    rx.join();
    QCOMPARE(torn, 0);
    // Only frames on DisAlarms' identifier are checked; any others are skipped.
    for (const RawFrame& f : FakeAdapter::sent()) {
        if (f.identifier != 0xB500000u)
            continue;
        for (int i = 1; i < 8; ++i)
            QCOMPARE(f.data[i], f.data[0]);
    }
    // Neither thread may have raised an error.
    QCOMPARE(CanStack_Errors(), uint8_t(0));
}

QTEST_GUILESS_MAIN(TestCanStack)
#include "test_canstack.moc"
