// Catalogue facts that catch transcription faults, and the wiring to the stack.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "fakeadapter.h"

#include <QtTest>

// Every test shares the stack initialised once in initTestCase, so values one test sets are still
// there for the next.
class TestFrameCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stablePointers();
    void frames_data();
    void frames();
    void fieldsFitTheirFrame();
    void fieldRanges_data();
    void fieldRanges();
    void labels();
    void sharedNamesAreDistinctFields();
    void settersAndSendReachTheBus();
    void receivedBytesReachGetters();
};

void TestFrameCatalogue::initTestCase()
{
    // The fake adapter is installed before CanStack_Init so the stack sends into it and receives
    // from it.
    FakeAdapter::install();
    QVERIFY(CanStack_Init());
}

void TestFrameCatalogue::stablePointers()
{
    // frameCatalogue hands out pointers to the same Frame objects on each call, so comparing the
    // two vectors compares those pointers and edits made through one call are seen through the
    // next.
    const QVector<Frame*> a = frameCatalogue();
    const QVector<Frame*> b = frameCatalogue();
    QCOMPARE(a.size(), 17);
    QCOMPARE(a, b);
}

void TestFrameCatalogue::frames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("identifier");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("received");
    QTest::addColumn<int>("fieldCount");

    // Rows follow catalogue order: a row's position is the frame's index both in frameCatalogue()
    // and in the stack.
    const struct
    {
        const char* name;
        uint id;
        uint len;
        bool rx;
        int fields;
    } rows[] = {
        {"meas1", 0x3300000, 8, true, 4},
        {"meas2", 0x3D00000, 8, true, 2},
        {"meas3", 0x4700000, 8, true, 4},
        {"meas4", 0x4800000, 8, true, 4},
        {"setpointInfos", 0x6F00000, 7, true, 4},
        {"controlInfos", 0x7900000, 8, true, 4},
        {"errors", 0x1F00000, 8, true, 2},
        {"warnings", 0x5500000, 4, true, 1},
        {"paramVal", 0x8D00000, 7, true, 3},
        {"control", 0x100000, 7, false, 3},
        {"modeRequest", 0x500000, 2, false, 2},
        {"infoRequest", 0x2900000, 1, false, 1},
        {"paramReq", 0x8300000, 7, false, 3},
        {"alarmReset", 0x5B00000, 0, false, 0},
        {"settingsModeRequest", 0x9700000, 1, false, 1},
        {"maintenanceMode", 0xB00000, 5, false, 2},
        {"disAlarms", 0xB500000, 8, false, 2},
    };
    int i = 0;
    for (const auto& r : rows) {
        QTest::newRow(r.name) << i << QString(r.name) << r.id << r.len << r.rx << r.fields;
        ++i;
    }
}

void TestFrameCatalogue::frames()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(uint, identifier);
    QFETCH(uint, length);
    QFETCH(bool, received);
    QFETCH(int, fieldCount);

    const Frame* f = frameCatalogue().at(index);
    QCOMPARE(f->name, name);
    QCOMPARE(f->identifier, identifier);
    QCOMPARE(f->length, length);
    // received is stored as an unsigned number, 1 or 0.
    QCOMPARE(f->received, received ? 1u : 0u);
    QCOMPARE(f->addressed, uint8_t(1));
    QCOMPARE(f->fields.size(), fieldCount);
    // Every frame can be cleared; only sent frames have a send hook and a request hook.
    QVERIFY(bool(f->clearHook));
    QCOMPARE(bool(f->sendHook), !received);
    QCOMPARE(bool(f->requestHook), !received);

    MessageObject o;
    // The stack object with the same index must describe the same frame: same identifier and
    // length, direction 0 when received and 1 when sent.
    QVERIFY(CanStack_Snapshot(uint32_t(index), &o));
    QCOMPARE(o.identifier, identifier);
    QCOMPARE(o.length, length);
    QCOMPARE(o.direction, received ? 0u : 1u);
}

void TestFrameCatalogue::fieldsFitTheirFrame()
{
    for (const Frame* f : frameCatalogue()) {
        for (const Field& field : f->fields) {
            // Frame and field name, printed when a check fails.
            const QByteArray where = (f->name + "." + field.name).toUtf8();
            QVERIFY2(field.firstByte <= field.lastByte, where);
            // A field must end inside its frame's length: warnings is four bytes long, so its
            // fields can end at byte 3 at most.
            QVERIFY2(field.lastByte < f->length, where);
            // Bits are numbered 0 to 7 within one byte.
            QVERIFY2(field.firstBit <= field.lastBit && field.lastBit <= 7, where);
            QVERIFY2(bool(field.getter), where);
            // Only fields of sent frames have a setter; received fields are read-only.
            QVERIFY2(bool(field.setter) == (f->received == 0), where);
            // Bitfield is the highest type value.
            QVERIFY2(field.type <= Bitfield, where);
            // Only enumerations and flag sets may carry labels.
            QVERIFY2((field.type == Enumeration || field.type == Bitfield) ||
                         field.labels.isEmpty(),
                     where);
        }
    }
}

void TestFrameCatalogue::fieldRanges_data()
{
    // frame and field are indexes into frameCatalogue() and into that frame's fields.
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("range"); // "firstByte-lastByte/firstBit-lastBit type"

    // Row iLow2: frame 0 (meas1), field 3, bytes 6 to 7 with every bit, type 0.
    QTest::newRow("iLow2") << 0 << 3 << "iLow2"
                           << "6-7/0-7 0";
    QTest::newRow("pHigh") << 1 << 1 << "pHigh"
                           << "4-7/0-7 0";
    QTest::newRow("outCoolTemp") << 2 << 1 << "outCoolTemp"
                                 << "2-3/0-7 1";
    QTest::newRow("vLow2") << 3 << 3 << "vLow2"
                           << "6-7/0-7 0";
    QTest::newRow("setpoint rx") << 4 << 1 << "setpoint"
                                 << "1-4/0-7 0";
    QTest::newRow("limitationType") << 4 << 2 << "limitationType"
                                    << "5-5/0-7 4";
    // Unlike the whole-byte rows, clampStatus is a single bit: bit 0 of byte 6.
    QTest::newRow("clampStatus") << 4 << 3 << "clampStatus"
                                 << "6-6/0-0 4";
    QTest::newRow("powerMax") << 5 << 3 << "powerMax"
                              << "4-7/0-7 0";
    QTest::newRow("errors2") << 6 << 1 << "errors2"
                             << "4-7/0-7 4";
    QTest::newRow("paramVal.paramValue") << 8 << 1 << "paramValue"
                                         << "2-5/0-7 1";
    QTest::newRow("paramVal.status") << 8 << 2 << "status"
                                     << "6-6/0-7 3";
    QTest::newRow("control.currentLimit") << 9 << 2 << "currentLimit"
                                          << "5-6/0-7 0";
    QTest::newRow("paramReq.paramId") << 12 << 1 << "paramId"
                                      << "1-2/0-7 0";
    QTest::newRow("paramReq.paramValue") << 12 << 2 << "paramValue"
                                         << "3-6/0-7 1";
    QTest::newRow("maintenanceKey1") << 15 << 1 << "maintenanceKey1"
                                     << "1-4/0-7 0";
    QTest::newRow("alarms2") << 16 << 1 << "alarms2"
                             << "4-7/0-7 4";
}

void TestFrameCatalogue::fieldRanges()
{
    QFETCH(int, frame);
    QFETCH(int, field);
    QFETCH(QString, name);
    QFETCH(QString, range);
    const Field& f = frameCatalogue().at(frame)->fields.at(field);
    QCOMPARE(f.name, name);
    // The type enumerator is printed as its integer value.
    QCOMPARE(QString("%1-%2/%3-%4 %5")
                 .arg(f.firstByte)
                 .arg(f.lastByte)
                 .arg(f.firstBit)
                 .arg(f.lastBit)
                 .arg(f.type),
             range);
}

void TestFrameCatalogue::labels()
{
    const QVector<Frame*> c = frameCatalogue();
    // The frame vector is indexed by the Obj enumerators, which follow catalogue order.
    const Field& controlType = c[ObjControlInfos]->fields[1];
    QCOMPARE(controlType.labels.value(122), QString("OpenLoop"));
    QCOMPARE(controlType.labels.value(0), QString("NotSet"));
    // Twelve labels, the NotSet entry on 0 included.
    QCOMPARE(controlType.labels.size(), 12);
    QCOMPARE(c[ObjModeRequest]->fields[1].labels.value(0), QString("NoType"));

    const Field& errors2 = c[ObjErrors]->fields[1];
    // Flag-set labels are keyed by bit mask, not by value.
    QCOMPARE(errors2.labels.value(0x40000000), QString("illegalModeChangeReq"));
    QCOMPARE(errors2.labels.value(0x80000), QString("temperatureDeltaCritMax"));
    // A bit may have no label: 0x100000 has none in errors2.
    QVERIFY(!errors2.labels.contains(0x100000));
    // errors' first field has 24 labels, one more than the matching disAlarms field.
    QCOMPARE(c[ObjErrors]->fields[0].labels.size(), 24);
    QCOMPARE(c[ObjDisAlarms]->fields[0].labels.size(), 23); // no "noError" entry
    QVERIFY(!c[ObjDisAlarms]->fields[1].labels.contains(0x40000000));
    QCOMPARE(c[ObjWarnings]->fields[0].labels.value(0x400), QString("regTypeChangeNotAllowed"));
    QCOMPARE(c[ObjInfoRequest]->fields[0].labels.value(8), QString("control"));
    QCOMPARE(c[ObjParamReq]->fields[0].labels.value(6), QString("enableCal"));
    // Descriptions keep the French text and its accented characters, decoded from UTF-8.
    QVERIFY(c[ObjMeas1]->fields[0].description.startsWith("Courant Total"));
    QCOMPARE(c[ObjMeas1]->fields[2].description,
             QString::fromUtf8("Courant de la 2ème carte de puissance dans le cas d'un produit "
                               "double, nul si simple"));
}

void TestFrameCatalogue::sharedNamesAreDistinctFields()
{
    // "setpoint" lives in setpointInfos (received) and control (sent): writing the sent one
    // must not change what the received one reads.
    const QVector<Frame*> c = frameCatalogue();
    // Clearing first makes the expected 0 independent of what earlier tests left in setpointInfos.
    c[ObjSetpointInfos]->clearHook();
    c[ObjControl]->fields[1].setter(1234);
    QCOMPARE(c[ObjControl]->fields[1].getter(), 1234u);
    QCOMPARE(c[ObjSetpointInfos]->fields[1].getter(), 0u);
    // maintenanceMode's field 0 and settingsModeRequest's field 0 are separate storage too.
    c[ObjMaintenanceMode]->fields[0].setter(2);
    QCOMPARE(c[ObjSettingsModeRequest]->fields[0].getter(), 0u);
}

void TestFrameCatalogue::settersAndSendReachTheBus()
{
    const QVector<Frame*> c = frameCatalogue();
    // Forgets frames sent by earlier tests, so only these two sends are counted.
    FakeAdapter::clearSent();
    Frame* control = c[ObjControl];
    control->fields[0].setter(1);
    // The 32-bit value goes little-endian into bytes 1 to 4, so 0x01020304 becomes 04 03 02 01;
    // 0x0506 then fills bytes 5 and 6 as 06 05.
    control->fields[1].setter(0x01020304);
    control->fields[2].setter(0x0506);
    control->sendHook();
    // alarmReset has length 0: sending it puts a frame with no data bytes on the bus.
    c[ObjAlarmReset]->sendHook();

    const std::vector<RawFrame> sent = FakeAdapter::sent();
    // One bus frame per sendHook call, in call order.
    QCOMPARE(int(sent.size()), 2);
    QCOMPARE(sent[0].identifier, 0x100000u);
    QCOMPARE(sent[0].length, 7u);
    const uint8_t expected[7] = {1, 4, 3, 2, 1, 6, 5};
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sent[0].data), 7),
             QByteArray(reinterpret_cast<const char*>(expected), 7));
    QCOMPARE(sent[1].identifier, 0x5B00000u);
    QCOMPARE(sent[1].length, 0u);
}

void TestFrameCatalogue::receivedBytesReachGetters()
{
    // push queues a received frame in the fake adapter; CanStack_Receive returns the stack object
    // with that identifier, here meas3.
    FakeAdapter::push(0x4700000, {0xFE, 0xFF, 0x19, 0x00, 0x00, 0x80, 0x01, 0x00});
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjMeas3));
    const QVector<uint32_t> v = frameCatalogue()[ObjMeas3]->readValues();
    // Raw 32-bit values with signed fields sign-extended: FE FF reads as 0xFFFFFFFE (-2) and 00 80
    // as 0xFFFF8000, while 19 00 and 01 00 read as 25 and 1.
    QCOMPARE(v, (QVector<uint32_t>{0xFFFFFFFEu, 25u, 0xFFFF8000u, 1u}));
}

QTEST_GUILESS_MAIN(TestFrameCatalogue)
#include "test_framecatalogue.moc"
