// The serial-line CAN reader: what a device's byte stream turns into, whichever way the reads
// split it.
#include "platform/slcan.h"

#include <QtTest>

#include <string>

using brelvik::SlcanParser;

namespace {

// Turns one event into text so that a whole stream's events compare as a single string list; a
// frame reads as its letter, the identifier in hex, the length, then each byte as two hex digits.
QString describe(const SlcanParser::Event& ev)
{
    // The three answer kinds carry no frame, so only Frame falls through to the formatting below.
    switch (ev.kind) {
    case SlcanParser::Ack:
        return QStringLiteral("ack");
    case SlcanParser::Refusal:
        return QStringLiteral("refused");
    case SlcanParser::Junk:
        return QStringLiteral("junk");
    case SlcanParser::Frame:
        break;
    }
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(ev.frame.extended ? QLatin1Char('T') : QLatin1Char('t'))
                       .arg(ev.frame.id, 0, 16)
                       .arg(ev.frame.length);
    // Printing stops at eight bytes even when the length says more: the longest-line row expects
    // length 15 with eight bytes shown.
    for (int i = 0; i < ev.frame.length && i < 8; ++i)
        text += QStringLiteral(" %1").arg(ev.frame.data[i], 2, 16, QLatin1Char('0'));
    return text;
}

// Feeds `stream` in pieces of `step` bytes (0: all at once), taking the events after each.
QStringList parse(const std::string& stream, size_t step)
{
    SlcanParser parser;
    QStringList events;
    // A step of 0 becomes the whole stream's size, so the loop makes one feed call.
    const size_t piece = step == 0 ? stream.size() : step;
    for (size_t at = 0; at < stream.size(); at += piece) {
        // std::min trims the last piece: 14 bytes fed 5 at a time go in as 5, 5 and 4.
        parser.feed(stream.data() + at, std::min(piece, stream.size() - at));
        SlcanParser::Event ev;
        // The queue is drained after every piece, so a line cut between two feeds must be held in
        // the parser until its end arrives.
        while (parser.next(&ev))
            events << describe(ev);
    }
    return events;
}

} // namespace

class TestSlcanParser : public QObject
{
    Q_OBJECT

private slots:
    void stream_data();
    void stream();
};

void TestSlcanParser::stream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("events");

    // 45 bytes is one past the longest line the parser accepts: the "longest valid line" row below
    // has 1 + 8 + 1 + 30 + 4 = 44 characters before its CR.
    const QByteArray junk45(45, 'X');
    QTest::newRow("extended frame")
        << QByteArray("T1FFFFFFF20102\r") << QStringList{"T 1fffffff 2 01 02"};
    // After the one data byte AB, the four hex digits 1234 are the time stamp and do not appear in
    // the event.
    QTest::newRow("standard frame with time stamp")
        << QByteArray("t7FF1AB1234\r") << QStringList{"t 7ff 1 ab"};
    // A bare CR, "z" and "Z" each answer as an ack, and the BEL byte as a refusal.
    QTest::newRow("answers") << QByteArray("\r\az\rZ\r")
                             << QStringList{"ack", "refused", "ack", "ack"};
    // 3FFF0000 and 20000100 both exceed 1FFFFFFF, so only the third line becomes a frame.
    QTest::newRow("identifier above 29 bits is refused")
        << QByteArray("T3FFF000020102\rT20000100100\rT1FFF00001AA\r")
        << QStringList{"junk", "junk", "T 1fff0000 1 aa"};
    QTest::newRow("standard identifier above 11 bits is refused")
        << QByteArray("t8001AA\rt7001AA\r") << QStringList{"junk", "t 700 1 aa"};
    // The LF after each CR starts no line of its own; the final empty CR LF pair gives one ack.
    QTest::newRow("CR LF line ends") << QByteArray("T0000010010A\r\nT0000010010B\r\n\r\n")
                                     << QStringList{"T 100 1 0a", "T 100 1 0b", "ack"};
    QTest::newRow("longest valid line with CR LF")
        << QByteArray("\nT00000100F") + QByteArray(30, '1') + QByteArray("1234\r")
        << QStringList{"T 100 15 11 11 11 11 11 11 11 11"};
    QTest::newRow("frame text at the end of an over-long line")
        << junk45 + QByteArray("T0000010010A\rT0000010010B\r") << QStringList{"junk", "T 100 1 0b"};
    QTest::newRow("over-long line without end, then a frame")
        << QByteArray(200, 'X') + QByteArray("T0000010010A\rT0000010010B\r")
        << QStringList{"junk", "T 100 1 0b"};
    // A BEL ends the over-long line too, and then yields a refusal instead of junk.
    QTest::newRow("over-long line ended by a refusal")
        << junk45 + QByteArray("T000001001\aT0000010010B\r")
        << QStringList{"refused", "T 100 1 0b"};
    // G is not a hex digit, the second line declares 2 bytes but holds 1, and the third declares 1
    // byte but holds none.
    QTest::newRow("bad hex and bad lengths")
        << QByteArray("T0000010G10A\rT00000100200\rT000001001\r")
        << QStringList{"junk", "junk", "junk"};
}

void TestSlcanParser::stream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, events);
    const std::string stream(bytes.constData(), size_t(bytes.size()));
    // The same events are expected whether the bytes arrive at once, one by one, or in pieces of 2
    // to 15 bytes, so every line gets cut at many positions.
    QCOMPARE(parse(stream, 0), events);
    QCOMPARE(parse(stream, 1), events);
    for (size_t step = 2; step < 16; ++step)
        QCOMPARE(parse(stream, step), events);
}

QTEST_GUILESS_MAIN(TestSlcanParser)
#include "test_slcanparser.moc"
