// The candump log line as other tools write it: what is a frame, what is refused, and that
// the program writes lines it reads back.
#include "can/candumpformat.h"

#include <QtTest>

class TestCandumpFormat : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void formatReadsBack();
};

void TestCandumpFormat::parse_data()
{
    // Each row gives a log line and whether it is a frame. For frames it also gives the time in
    // microseconds, the identifier, the extended flag, the data bytes and the direction character
    // ('\0' when the line has none).
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<qlonglong>("timeUs");
    QTest::addColumn<uint>("id");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<char>("direction");

    const QByteArray none;
    // An identifier of eight hex digits marks an extended frame and one of three digits a standard
    // frame. The seconds and six-digit fraction become one microsecond count: 1700000000.123456
    // gives 1700000000123456.
    QTest::newRow("extended, 8 bytes")
        << QByteArray("(1700000000.123456) can0 03300000#0F27FFFF0000A401\n") << true
        << 1700000000123456LL << 0x3300000u << true << QByteArray::fromHex("0f27ffff0000a401")
        << '\0';
    // Lower-case hex and a CRLF ending are both accepted.
    QTest::newRow("standard, lower case, CRLF")
        << QByteArray("(0.000001) vcan0 7ff#ab\r\n") << true << 1LL << 0x7FFu << false
        << QByteArray::fromHex("ab") << '\0';
    QTest::newRow("no data") << QByteArray("(1.000000) can0 05B00000#") << true << 1000000LL
                             << 0x5B00000u << true << none << '\0';
    QTest::newRow("direction token")
        << QByteArray("(2.500000) converter 04800000#0102 T") << true << 2500000LL << 0x4800000u
        << true << QByteArray::fromHex("0102") << 'T';
    // "#R" marks a remote frame, which has no data bytes.
    QTest::newRow("remote") << QByteArray("(1.000000) can0 123#R") << true << 1000000LL << 0x123u
                            << false << none << '\0';

    // Refused lines need only the frame column. The other columns are zero and are never read,
    // because parse returns first.
    auto bad = [&](const char* name, const QByteArray& line) {
        QTest::newRow(name) << line << false << 0LL << 0u << false << none << '\0';
    };
    bad("blank", "   \n");
    bad("comment", "# recorded on the bench");
    bad("odd number of digits", "(1.000000) can0 03300000#0F2");
    bad("nine bytes", "(1.000000) can0 03300000#000102030405060708");
    bad("CAN FD", "(1.000000) can0 03300000##10011");
    // Identifiers must have exactly 3 or 8 digits.
    bad("four-digit identifier", "(1.000000) can0 1234#00");
    // 0x800 = 2048 does not fit in 11 bits (largest 0x7FF), and 0x20000000 does not fit in 29 bits
    // (largest 0x1FFFFFFF).
    bad("standard identifier above 11 bits", "(1.000000) can0 800#00");
    bad("extended identifier above 29 bits", "(1.000000) can0 20000000#00");
    // The fraction must have six digits.
    bad("time without microseconds", "(1.5) can0 03300000#00");
    bad("no time", "can0 03300000#00");
    bad("junk after the data", "(1.000000) can0 03300000#00 X");
    // The explicit length of 30 (27 characters, the NUL and "11") keeps the NUL inside the array.
    // The parser is given that length and must refuse the line rather than stop at the NUL.
    bad("NUL inside the data", QByteArray("(1.000000) can0 03300000#00\0"
                                          "11",
                                          30));
    bad("no interface", "(1.000000) 03300000#00");
}

void TestCandumpFormat::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, frame);
    CandumpRecord r;
    // ParseLine returns 1 for a frame. The length is passed, so the line needs no terminator.
    QCOMPARE(Candump_ParseLine(line.constData(), size_t(line.size()), &r) == 1, frame);
    if (!frame)
        return;
    QFETCH(qlonglong, timeUs);
    QFETCH(uint, id);
    QFETCH(bool, extended);
    QFETCH(QByteArray, data);
    QFETCH(char, direction);
    QCOMPARE(qlonglong(r.timeUs), timeUs);
    QCOMPARE(uint(r.id), id);
    QCOMPARE(r.extended != 0, extended);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data), r.length), data);
    QCOMPARE(r.direction, direction);
}

void TestCandumpFormat::formatReadsBack()
{
    // r{} zeroes the whole record, so the memcmp below passes only if parsing writes the same
    // bytes, unused ones included.
    CandumpRecord r{};
    // 42 µs is written as a six-digit fraction, .000042.
    r.timeUs = 1700000000000042LL;
    qstrcpy(r.iface, "pcan-usb1");
    // An extended identifier is written as eight digits with a leading zero: 08D00000.
    r.id = 0x8D00000;
    r.extended = 1;
    r.length = 7;
    for (int i = 0; i < 7; ++i)
        r.data[i] = uint8_t(0xF0 + i);
    r.direction = 'R';
    char buf[CANDUMP_LINE_MAX + 1];
    const size_t n = Candump_FormatLine(&r, buf, sizeof buf);
    QCOMPARE(QByteArray(buf, int(n)),
             QByteArray("(1700000000.000042) pcan-usb1 08D00000#F0F1F2F3F4F5F6 R"));
    CandumpRecord back;
    QVERIFY(Candump_ParseLine(buf, n, &back));
    QCOMPARE(memcmp(&back, &r, sizeof r), 0);
    // A 10-byte buffer cannot hold the line, so the formatter returns 0.
    QCOMPARE(Candump_FormatLine(&r, buf, 10), size_t(0));

    // A remote frame keeps its requested length.
    const QByteArray remote("(0.000001) vcan0 7FF#R1 T");
    QVERIFY(Candump_ParseLine(remote.constData(), size_t(remote.size()), &r));
    QCOMPARE(int(r.length), 1);
    const size_t m = Candump_FormatLine(&r, buf, sizeof buf);
    QCOMPARE(QByteArray(buf, int(m)), remote);
}

QTEST_GUILESS_MAIN(TestCandumpFormat)
#include "test_candumpformat.moc"
