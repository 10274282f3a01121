// Value encoding in the data bytes and the reception statistics of a frame.
#include "can/canstack.h"
#include "can/frame.h"

#include <QtTest>

class TestFrameModel : public QObject
{
    Q_OBJECT

private slots:
    // disAlarms, an eight-byte object, serves as scratch storage; clearing it before each test
    // gives every row all-zero bytes to start from.
    void init() { CanStack_ClearObject(ObjDisAlarms); }

    void readsFieldFromBytes_data();
    void readsFieldFromBytes();
    void writeDropsHighBits();
    void subByteWriteKeepsOtherBits();

    void statistics_data();
    void statistics();
};

void TestFrameModel::readsFieldFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<int>("firstBit");
    QTest::addColumn<int>("lastBit");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<uint>("expected");

    const QByteArray feff("\xFE\xFF\0\0\0\0\0\0", 8);
    // FE FF read little-endian is 0xFFFE: signed it is -2, sign-extended to 0xFFFFFFFE; unsigned
    // it stays 65534.
    QTest::newRow("signed 16-bit -2") << feff << 0 << 1 << 0 << 7 << true << 0xFFFFFFFEu;
    QTest::newRow("unsigned 16-bit 65534") << feff << 0 << 1 << 0 << 7 << false << 65534u;
    QTest::newRow("little-endian 32-bit")
        << QByteArray("\0\0\0\0\x78\x56\x34\x12", 8) << 4 << 7 << 0 << 7 << false << 0x12345678u;
    // The top byte 0x80 has its sign bit set, so the 32-bit signed read returns the little-endian
    // value unchanged, with nothing to extend.
    QTest::newRow("signed 32-bit keeps its sign")
        << QByteArray("\xFF\xFF\xFF\x80\0\0\0\0", 8) << 0 << 3 << 0 << 7 << true << 0x80FFFFFFu;
    // 0x7F has its top bit clear, so the signed read adds no sign extension.
    QTest::newRow("signed positive stays positive")
        << QByteArray("\x10\x7F\0\0\0\0\0\0", 8) << 0 << 1 << 0 << 7 << true << 0x7F10u;
    QTest::newRow("bit 0 of byte 6 set")
        << QByteArray("\0\0\0\0\0\0\xFF\0", 8) << 6 << 6 << 0 << 0 << false << 1u;
    QTest::newRow("bit 0 of byte 6 clear")
        << QByteArray("\0\0\0\0\0\0\xFE\0", 8) << 6 << 6 << 0 << 0 << false << 0u;
    QTest::newRow("one byte field ignores neighbours")
        << QByteArray("\x11\x22\x33\0\0\0\0\0", 8) << 1 << 1 << 0 << 7 << false << 0x22u;
}

void TestFrameModel::readsFieldFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstByte);
    QFETCH(int, lastByte);
    QFETCH(int, firstBit);
    QFETCH(int, lastBit);
    QFETCH(bool, isSigned);
    QFETCH(uint, expected);

    // Load the bytes one at a time through byte-wide writes, then read the field.
    for (uint8_t i = 0; i < 8; ++i)
        CanStack_WriteField(ObjDisAlarms, {i, i, 0, 7, false}, uint8_t(bytes[i]));
    const CanFieldLayout field{uint8_t(firstByte), uint8_t(lastByte), uint8_t(firstBit),
                               uint8_t(lastBit), isSigned};
    // The read goes through the stack's own storage, so each row checks the byte-wide WriteField
    // calls and ReadField together.
    QCOMPARE(uint(CanStack_ReadField(ObjDisAlarms, field)), expected);
}

void TestFrameModel::writeDropsHighBits()
{
    // 65536 + 0x5678 = 0x15678; the two-byte field keeps only 0x5678, stored little-endian as 78
    // 56.
    CanStack_WriteField(ObjDisAlarms, {2, 3, 0, 7, false}, 65536u + 0x5678u);
    MessageObject o;
    QVERIFY(CanStack_Snapshot(ObjDisAlarms, &o));
    QCOMPARE(o.data[2], uint8_t(0x78));
    QCOMPARE(o.data[3], uint8_t(0x56));
    QCOMPARE(o.data[4], uint8_t(0)); // the bit of value 65536 is lost, not spilled
}

void TestFrameModel::subByteWriteKeepsOtherBits()
{
    CanStack_WriteField(ObjDisAlarms, {6, 6, 0, 7, false}, 0xF0);
    // Writing 0xFF into a one-bit field sets only bit 0 and keeps the upper four bits of 0xF0, so
    // the byte reads 0xF1.
    CanStack_WriteField(ObjDisAlarms, {6, 6, 0, 0, false}, 0xFF);
    QCOMPARE(CanStack_ReadField(ObjDisAlarms, {6, 6, 0, 7, false}), 0xF1u);
}

void TestFrameModel::statistics_data()
{
    // Reception times in ms; -1 stands for resetPeriodMeasurement().
    QTest::addColumn<QVector<int>>("events");
    QTest::addColumn<int>("counter");
    QTest::addColumn<uint>("average");
    QTest::addColumn<int>("samples");

    QTest::newRow("first reception records no interval") << QVector<int>{500} << 1 << 0u << 0;
    // Intervals 99, 100 and 100 sum to 299; 299 / 3 = 99.67, truncated to 99, while the counter
    // counts all four receptions.
    QTest::newRow("truncating average 99,100,100")
        << QVector<int>{0, 99, 199, 299} << 4 << 99u << 3;
    QVector<int> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << i * i * 10; // intervals 10, 30, 50, ... 210
    // The 10 most recent intervals are 30..210: mean 120.
    QTest::newRow("keeps the 10 most recent of 11 intervals") << twelve << 12 << 120u << 10;
    // After the reset, 150 is a first reception again and records no interval; the counter still
    // counts 0, 100 and 150.
    QTest::newRow("reset drops intervals, keeps the counter")
        << QVector<int>{0, 100, -1, 150} << 3 << 0u << 0;
    // 180 − 150 = 30 is the only interval recorded after the reset.
    QTest::newRow("reset then two receptions")
        << QVector<int>{0, 100, -1, 150, 180} << 4 << 30u << 1;
}

void TestFrameModel::statistics()
{
    QFETCH(QVector<int>, events);
    QFETCH(int, counter);
    QFETCH(uint, average);
    QFETCH(int, samples);

    // A new Frame starts with no receptions, no last reception time and an average of 0.
    Frame frame;
    QCOMPARE(frame.averagePeriod(), 0u);
    QVERIFY(!frame.hasLastReception());
    for (int t : events) {
        if (t < 0)
            frame.resetPeriodMeasurement();
        else
            frame.recordReceptionAt(t);
    }
    QCOMPARE(frame.counter(), counter);
    QCOMPARE(frame.averagePeriod(), average);
    QCOMPARE(frame.periodSamples().size(), samples);
    // resetCounter clears only the reception count checked here.
    frame.resetCounter();
    QCOMPARE(frame.counter(), 0);
}

QTEST_GUILESS_MAIN(TestFrameModel)
#include "test_framemodel.moc"
