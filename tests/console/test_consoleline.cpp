// The console's line: its text for every field type, and the same frame as a candump line.
#include "console/consolerecord.h"

#include <QDateTime>
#include <QtTest>

namespace {

Field field(const char* name, uint32_t type, QMap<uint32_t, QString> labels = {},
            uint32_t firstByte = 0, uint32_t lastByte = 0)
{
    Field f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.labels = std::move(labels);
    f.firstByte = firstByte;
    f.lastByte = lastByte;
    f.lastBit = 7;
    return f;
}

// 14:03:27.045 local time on some day, in microseconds.
qint64 sampleTimeUs()
{
    // The date and time are local, so the rendered clock reads 14:03:27.045 in any time zone; the
    // extra 123 µs lie below the milliseconds a console line shows, which is why every expected
    // line still ends in .045.
    const QDateTime t(QDate(2026, 3, 4), QTime(14, 3, 27, 45));
    return t.toMSecsSinceEpoch() * 1000 + 123;
}

} // namespace

// QTest::addColumn needs a metatype for each column type, and declaring Field lets QVector<Field>
// serve as the fields column of line_data.
Q_DECLARE_METATYPE(Field)

class TestConsoleLine : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void plainLineHasNoTags();
    void candumpLine();
    void receptionKeepsWhatWasOnTheBus();
};

void TestConsoleLine::line_data()
{
    QTest::addColumn<QVector<Field>>("fields");
    QTest::addColumn<uint>("identifier");
    QTest::addColumn<QVector<uint32_t>>("values");
    QTest::addColumn<uint>("source");
    QTest::addColumn<QString>("expected");

    const QVector<Field> meas1{field("iHigh", Unsigned), field("iLow", Unsigned),
                               field("iHigh2", Unsigned), field("iLow2", Unsigned)};
    // The identifier 0x3300005 is padded to eight digits as 0x03300005, and a source of 0 adds no
    // column; compare the row with source 0xAB.
    QTest::newRow("meas1") << meas1 << 0x3300005u << QVector<uint32_t>{120, 35, 0, 0} << 0u
                           << "14:03:27.045 | f | 0x03300005 | iHigh : <i>120</i> | iLow : "
                              "<i>35</i> | iHigh2 : <i>0</i> | iLow2 : <i>0</i>";
    // With no fields the line ends after the identifier: six hex digits gain two leading zeros to
    // make 0x00100000.
    QTest::newRow("identifier padded to 8 digits")
        << QVector<Field>{} << 0x100000u << QVector<uint32_t>{} << 0u
        << "14:03:27.045 | f | 0x00100000";
    // A nonzero source becomes a fourth column in lower-case hex and is not padded, unlike the
    // identifier.
    QTest::newRow("source address in lower-case hex")
        << QVector<Field>{} << 0x100000u << QVector<uint32_t>{} << 0xABu
        << "14:03:27.045 | f | 0x00100000 | 0xab";
    // One value for four fields prints only the first field: fields without a value are left out,
    // not shown as zero.
    QTest::newRow("fewer values than fields") << meas1 << 0u << QVector<uint32_t>{7} << 0u
                                              << "14:03:27.045 | f | 0x00000000 | iHigh : <i>7</i>";
    // Values beyond the last field are dropped silently.
    QTest::newRow("more values than fields")
        << QVector<Field>{field("a", Unsigned)} << 0u << QVector<uint32_t>{1, 2, 3} << 0u
        << "14:03:27.045 | f | 0x00000000 | a : <i>1</i>";
    // Signed and Float fields are printed as the raw uint32 in decimal, so -2 stored unsigned
    // reads 4294967294.
    QTest::newRow("signed and float as unsigned decimal")
        << QVector<Field>{field("s", Signed), field("x", Float)} << 0u
        << QVector<uint32_t>{uint32_t(-2), 0x3F800000u} << 0u
        << "14:03:27.045 | f | 0x00000000 | s : <i>4294967294</i> | x : <i>1065353216</i>";
    const QMap<uint32_t, QString> modes{{1, "Buck"}, {2, "Boost"}};
    // Value 2 has a label and shows Boost; 9 has none, so it falls back to its number.
    QTest::newRow("enumeration label and unlabelled value")
        << QVector<Field>{field("m", Enumeration, modes), field("n", Enumeration, modes)} << 0u
        << QVector<uint32_t>{2, 9} << 0u
        << "14:03:27.045 | f | 0x00000000 | m : <i>Boost</i> | n : <i>9</i>";
    const QMap<uint32_t, QString> flags{{1, "A"}, {2, "B"}, {6, "C"}};
    // Each label whose key shares a bit with the value is shown, each after a space: 2 & 1 is 0,
    // so A is not shown; 2 & 2 and 2 & 6 are nonzero, so B and C are.
    QTest::newRow("bitfield: every mask sharing a bit")
        << QVector<Field>{field("b", Bitfield, flags)} << 0u << QVector<uint32_t>{2} << 0u
        << "14:03:27.045 | f | 0x00000000 | b : <i> B C</i>";
    // Zero shares no bit with any key, so nothing is printed between the tags.
    QTest::newRow("bitfield zero without a label for it")
        << QVector<Field>{field("b", Bitfield, flags)} << 0u << QVector<uint32_t>{0} << 0u
        << "14:03:27.045 | f | 0x00000000 | b : <i></i>";
    // A key of exactly 0 matches a zero value even though no bit is shared; key 1 does not.
    QTest::newRow("bitfield zero with its label")
        << QVector<Field>{field("b", Bitfield, {{0, "none"}, {1, "A"}})} << 0u
        << QVector<uint32_t>{0} << 0u << "14:03:27.045 | f | 0x00000000 | b : <i> none</i>";
    // Type 9 is none of the known types, so only its name is printed, but it still takes its
    // value: a gets 6, not 5.
    QTest::newRow("unknown type shows the name only")
        << QVector<Field>{field("u", 9), field("a", Unsigned)} << 0u << QVector<uint32_t>{5, 6}
        << 0u << "14:03:27.045 | f | 0x00000000 | u | a : <i>6</i>";
    QVector<Field> many;
    QVector<uint32_t> manyValues;
    QString manyText = "14:03:27.045 | f | 0x00000000";
    // Eleven fields with values 100 to 110 check that every field and value in a larger record
    // still reaches the line, in order.
    for (int i = 0; i < 11; ++i) {
        many << field(qPrintable(QString("v%1").arg(i)), Unsigned);
        manyValues << uint32_t(100 + i);
        manyText += QString(" | v%1 : <i>%2</i>").arg(i).arg(100 + i);
    }
    QTest::newRow("more fields than a record holds inline")
        << many << 0u << manyValues << 0u << manyText;
}

void TestConsoleLine::line()
{
    QFETCH(QVector<Field>, fields);
    QFETCH(uint, identifier);
    QFETCH(QVector<uint32_t>, values);
    QFETCH(uint, source);
    QFETCH(QString, expected);

    Frame frame;
    frame.name = "f";
    frame.identifier = identifier;
    frame.fields = fields;
    const ConsoleRecord record(sampleTimeUs(), &frame, values, source);
    // The identifier is the one of the moment the frame was traced.
    frame.identifier = 0xFFFFFFFF;
    QCOMPARE(consoleLine(record), expected);
    // The column width follows this count, taken without building the line.
    QCOMPARE(consoleLineLength(record), consolePlainLine(record).size());
}

void TestConsoleLine::plainLineHasNoTags()
{
    Frame frame;
    frame.name = "meas1";
    frame.identifier = 0x3300005;
    frame.fields = {field("iHigh", Unsigned), field("b", Bitfield, {{1, "A"}})};
    const ConsoleRecord record(sampleTimeUs(), &frame, {120, 1}, 0);
    // The plain line is the tagged one without <i> tags; the bitfield's leading space stays, hence
    // the two spaces in "b :  A".
    QCOMPARE(consolePlainLine(record),
             QString("14:03:27.045 | meas1 | 0x03300005 | iHigh : 120 | b :  A"));
}

void TestConsoleLine::candumpLine()
{
    Frame frame;
    frame.name = "setpointInfos";
    frame.identifier = 0x6F00005;
    frame.length = 7;
    Field clamp = field("clamp", Bitfield, {}, 6, 6);
    clamp.lastBit = 0;
    frame.fields = {field("mode", Enumeration, {}, 0, 0), field("setpoint", Unsigned, {}, 1, 4),
                    field("t", Signed, {}, 5, 5), clamp};
    // The time 1700000000123456 µs is written as seconds with six-digit microseconds. Each field
    // fills its own bytes with the least significant first: mode gives 02, setpoint 0x01020304
    // gives 04 03 02 01, t gives -2 as FE, and clamp gives 01, for seven bytes in all.
    const ConsoleRecord record(1700000000123456, &frame, {2, 0x01020304, uint32_t(-2), 1}, 0);
    QCOMPARE(consoleCandumpLine(record), QByteArray("(1700000000.123456) can0 06F00005#02040302"
                                                    "01FE01"));

    Frame empty;
    empty.identifier = 0x5B00000;
    const ConsoleRecord reset(1000000, &empty, {}, 0);
    // With no fields, nothing follows '#'; 1000000 µs prints as 1.000000.
    QCOMPARE(consoleCandumpLine(reset), QByteArray("(1.000000) can0 05B00000#"));
}

// A 4-byte meas4: the line shows the two fields it carries and not the two it does not; the
// candump line has its 4 bytes (not 8 rebuilt from values) and the time it was received.
void TestConsoleLine::receptionKeepsWhatWasOnTheBus()
{
    Frame meas4;
    meas4.name = "meas4";
    meas4.identifier = 0x4800005;
    meas4.length = 8;
    meas4.fields = {field("vHigh1", Unsigned, {}, 0, 1), field("vLow1", Unsigned, {}, 2, 3),
                    field("vHigh2", Unsigned, {}, 4, 5), field("vLow2", Unsigned, {}, 6, 7)};
    FrameReception reception;
    reception.frame = &meas4;
    reception.timeUs = sampleTimeUs();
    reception.source = 5;
    reception.length = 4;
    const uint8_t bytes[] = {0x11, 0x01, 0x22, 0x02};
    std::copy(bytes, bytes + 4, reception.data);
    // Only the 4 received bytes are decoded, with the least significant first: 11 01 is 0x111
    // (273) and 22 02 is 0x222 (546); the two fields in bytes 4 to 7 get 0.
    reception.values = meas4.receivedValues(reception.data, reception.length);
    QCOMPARE(reception.values, (QVector<uint32_t>{0x111, 0x222, 0, 0}));

    const ConsoleRecord record(reception);
    // The source 5 shows as 0x5, and only the two fields inside the 4 received bytes are shown,
    // although values holds four entries.
    QCOMPARE(consolePlainLine(record),
             QString("14:03:27.045 | meas4 | 0x04800005 | 0x5 | vHigh1 : 273 | vLow1 : 546"));
    QCOMPARE(consoleLineLength(record), consolePlainLine(record).size());
    // The candump text uses the reception's own bytes and time: seconds are timeUs / 1000000,
    // microseconds the remainder padded to six digits.
    QCOMPARE(consoleCandumpLine(record), QString("(%1.%2) can0 04800005#11012202")
                                             .arg(sampleTimeUs() / 1000000)
                                             .arg(sampleTimeUs() % 1000000, 6, 10, QChar('0'))
                                             .toLatin1());

    // An 8-byte one shows all four.
    reception.length = 8;
    reception.values = {1, 2, 3, 4};
    // The data bytes are still 11 01 22 02, yet the fields read 3 and 4, so the text line comes
    // from values while the candump line comes from data.
    QVERIFY(consolePlainLine(ConsoleRecord(reception)).endsWith("vHigh2 : 3 | vLow2 : 4"));
}

// No widget is built here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestConsoleLine)
#include "test_consoleline.moc"
