// The SLCAN adapter side, the frame and log formats, and the TCP peer lookup.
#include "sim/candumplog.h"
#include "sim/slcancodec.h"
#include "sim/slcansession.h"
#include "sim/tcppeer.h"

#include <QtTest>

// Registers CanMessage as a metatype so that it can be used as a QTest data column and fetched
// with QFETCH.
Q_DECLARE_METATYPE(CanMessage)

class TestProtocol : public QObject
{
    Q_OBJECT
private slots:
    void sessionAnswers_data();
    void sessionAnswers();
    void frameFormat_data();
    void frameFormat();
    void candumpLine();
    void tcpPeerLookup();
};

void TestProtocol::sessionAnswers_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("reply");
    // Each row gives the bytes fed in, the exact reply bytes, the frames forwarded (formatted back
    // through slcan::format), and the bitrate afterwards.
    QTest::addColumn<QStringList>("frames"); // as formatted back
    QTest::addColumn<int>("bitrate");

    const QStringList none;
    // Each accepted command answers a bare CR. The bitrate stays at the 500 kbit/s the session is
    // constructed with.
    QTest::newRow("open") << QByteArray("O\r") << QByteArray("\r") << none << 500;
    // Close, set bitrate, then open: three CRs, and S8 leaves the session at 1000 kbit/s.
    QTest::newRow("python-can open")
        << QByteArray("C\rS8\rO\r") << QByteArray("\r\r\r") << none << 1000;
    QTest::newRow("S7 is 800") << QByteArray("S7\r") << QByteArray("\r") << none << 800;
    // T, then an 8-digit identifier, a one-digit DLC, and DLC bytes as hex pairs.
    QTest::newRow("extended frame")
        << QByteArray("O\rT083000007010203040506AB\r") << QByteArray("\r\r")
        << QStringList{"T083000007010203040506AB\r"} << 500;
    // Lower-case hex is accepted but comes back in upper case.
    QTest::newRow("lower-case hex")
        << QByteArray("O\rT0830000070102030405060a\r") << QByteArray("\r\r")
        << QStringList{"T0830000070102030405060A\r"} << 500;
    QTest::newRow("no data") << QByteArray("O\rT05B000000\r") << QByteArray("\r\r")
                             << QStringList{"T05B000000\r"} << 500;
    QTest::newRow("standard frame")
        << QByteArray("O\rt1232AABB\r") << QByteArray("\r\r") << QStringList{"t1232AABB\r"} << 500;
    QTest::newRow("remote frames") << QByteArray("O\rR123456784\rr7FF0\r") << QByteArray("\r\r\r")
                                   << QStringList{"R123456784\r", "r7FF0\r"} << 500;
    // Here T00000001101FFFF reads as identifier 00000001, DLC 1 and data 01. The four hex digits
    // that remain, FFFF, are taken as a timestamp and dropped from the forwarded frame.
    QTest::newRow("with timestamp") << QByteArray("O\rT00000001101FFFF\r") << QByteArray("\r\r")
                                    << QStringList{"T00000001101\r"} << 500;
    // BEL is the error reply. A frame sent before O is refused and nothing is forwarded.
    QTest::newRow("frame before open")
        << QByteArray("T05B000000\r") << QByteArray("\a") << none << 500;
    QTest::newRow("bad hex") << QByteArray("O\rT0830000G70102030405060A\r") << QByteArray("\r\a")
                             << none << 500;
    QTest::newRow("dlc 9") << QByteArray("O\rT0000000190102030405060708\r") << QByteArray("\r\a")
                           << none << 500;
    // DLC 7 with only 2 data bytes (0102) is refused.
    QTest::newRow("short data") << QByteArray("O\rT0830000070102\r") << QByteArray("\r\a") << none
                                << 500;
    // DLC 0 followed by one extra byte, 01, is refused. Two leftover digits are too few to be read
    // as a timestamp.
    QTest::newRow("long data") << QByteArray("O\rT05B00000001\r") << QByteArray("\r\a") << none
                               << 500;
    // Identifier 20000000 is above 0x1FFFFFFF.
    QTest::newRow("id over 29 bits")
        << QByteArray("O\rT200000000\r") << QByteArray("\r\a") << none << 500;
    // A standard identifier of 0x800 is above 0x7FF.
    QTest::newRow("standard id over 11 bits")
        << QByteArray("O\rt8000\r") << QByteArray("\r\a") << none << 500;
    // X is unknown, S lacks its digit, and S66 has two digits; each one answers BEL.
    QTest::newRow("unknown command")
        << QByteArray("X\rS\rS66\r") << QByteArray("\a\a\a") << none << 500;
    // A second O, and a bitrate change while open, are both refused, and the bitrate stays at 500.
    QTest::newRow("open twice") << QByteArray("O\rO\r") << QByteArray("\r\a") << none << 500;
    QTest::newRow("bitrate while open")
        << QByteArray("O\rS4\r") << QByteArray("\r\a") << none << 500;
    QTest::newRow("close, then no frames")
        << QByteArray("O\rC\rT05B000000\r") << QByteArray("\r\r\a") << none << 500;
    // C on a closed session still answers CR.
    QTest::newRow("close when closed") << QByteArray("C\r") << QByteArray("\r") << none << 500;
    QTest::newRow("free bit timing") << QByteArray("s4E00\r") << QByteArray("\a") << none << 500;
    QTest::newRow("version and serial")
        << QByteArray("V\rN\r") << QByteArray("V1013\rNBV01\r") << none << 500;
    // F is refused while closed; once open it answers F00.
    QTest::newRow("status flags") << QByteArray("F\rO\rF\r") << QByteArray("\a\rF00\r") << none
                                  << 500;
    // Z, M and m are accepted with a CR and forward nothing.
    QTest::newRow("timestamps and filters")
        << QByteArray("Z1\rM00000000\rmFFFFFFFF\r") << QByteArray("\r\r\r") << none << 500;
    // L answers CR, but a frame sent after it is refused.
    QTest::newRow("listen only") << QByteArray("L\rT05B000000\r") << QByteArray("\r\a") << none
                                 << 500;
    // The LF after each CR produces no reply of its own.
    QTest::newRow("CR LF endings") << QByteArray("O\r\nT05B000000\r\n") << QByteArray("\r\r")
                                   << QStringList{"T05B000000\r"} << 500;
    // Empty lines produce no reply at all.
    QTest::newRow("empty lines") << QByteArray("\r\r") << QByteArray() << none << 500;
    // A 100-byte line gets one BEL, and the session still accepts O afterwards.
    QTest::newRow("over-long line")
        << QByteArray(100, 'A') + "\rO\r" << QByteArray("\a\r") << none << 500;
}

void TestProtocol::sessionAnswers()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, frames);
    QFETCH(int, bitrate);

    // The same answer whether the bytes come at once or one by one.
    for (bool byByte : {false, true}) {
        // A fresh session is built for each pass, so the two passes do not share state.
        SlcanSession s(500);
        QByteArray out;
        QStringList sent;
        const auto tx = [&](const CanMessage& m) { sent << QString::fromLatin1(slcan::format(m)); };
        if (byByte) {
            for (char c : input)
                s.feed(QByteArray(1, c), &out, tx);
        } else {
            s.feed(input, &out, tx);
        }
        QCOMPARE(out, reply);
        QCOMPARE(sent, frames);
        QCOMPARE(s.bitrateKbit(), bitrate);
    }
}

void TestProtocol::frameFormat_data()
{
    QTest::addColumn<CanMessage>("message");
    QTest::addColumn<int>("timestamp");
    QTest::addColumn<QByteArray>("line");

    CanMessage ext;
    ext.id = 0x08D00001;
    ext.length = 7;
    const uint8_t d[] = {0x3A, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01};
    std::memcpy(ext.data, d, 7);
    // A timestamp of -1 means none. 0xEA5F is appended as four upper-case hex digits before the
    // CR.
    QTest::newRow("extended") << ext << -1 << QByteArray("T08D0000173A001400000001\r");
    QTest::newRow("timestamp") << ext << 0xEA5F << QByteArray("T08D0000173A001400000001EA5F\r");
    CanMessage empty;
    // Only the identifier is set: the frame comes out as T with 8 digits and DLC 0, which relies
    // on CanMessage defaulting to extended with no data.
    empty.id = 0x5B00000;
    QTest::newRow("no data") << empty << -1 << QByteArray("T05B000000\r");
    CanMessage std11;
    std11.id = 0x123;
    // A standard frame has to be set explicitly and is written with a 3-digit identifier.
    std11.extended = false;
    std11.length = 1;
    std11.data[0] = 0xFF;
    QTest::newRow("standard") << std11 << -1 << QByteArray("t1231FF\r");
}

void TestProtocol::frameFormat()
{
    QFETCH(CanMessage, message);
    QFETCH(int, timestamp);
    QFETCH(QByteArray, line);
    QCOMPARE(slcan::format(message, timestamp), line);
    // And back.
    const slcan::Line parsed = slcan::parse(line.chopped(1));
    QCOMPARE(parsed.command, slcan::Command::Frame);
    QVERIFY(parsed.frame == message);
}

void TestProtocol::candumpLine()
{
    CanMessage m;
    m.id = 0x08300000;
    m.length = 7;
    m.data[0] = 0x01;
    m.data[1] = 0x3A;
    // The time is given in microseconds and printed as seconds with six decimals: 1700000000000123
    // becomes 1700000000.000123.
    QCOMPARE(CandumpLog::formatLine(1700000000000123LL, "pcan-usb1", m),
             QByteArray("(1700000000.000123) pcan-usb1 08300000#013A0000000000"));
    CanMessage reset;
    reset.id = 0x05B00000;
    // 5 µs prints as 0.000005, and a frame with no data leaves nothing after '#'.
    QCOMPARE(CandumpLog::formatLine(5, "tcp", reset), QByteArray("(0.000005) tcp 05B00000#"));
}

void TestProtocol::tcpPeerLookup()
{
    // The peer 127.0.0.1:40000 connected to our 127.0.0.1:29536 (0x7360), owned by uid 1000;
    // the second line is our own accepted socket, owned by us (uid 0).
    const QByteArray table = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                             "retrnsmt   uid  timeout inode\n"
                             "   0: 0100007F:7360 0100007F:9C40 01 00000000:00000000 00:00000000 "
                             "00000000     0        0 1 1 0 20 4 30 10 -1\n"
                             "   1: 0100007F:9C40 0100007F:7360 01 00000000:00000000 00:00000000 "
                             "00000000  1000        0 2 1 0 20 4 30 10 -1\n";
    const QHostAddress lo(QHostAddress::LocalHost);
    // The match is the row whose local side is the peer, 9C40 (40000), with remote side 7360
    // (29536). That row's uid, 1000, is returned; row 0, our own socket, is ignored.
    QCOMPARE(tcpPeerUid(table, lo, 40000, lo, 29536), 1000L);
    // No row has port 40001, so the answer is -1.
    QCOMPARE(tcpPeerUid(table, lo, 40001, lo, 29536), -1L);
    QVERIFY(isLoopback(QHostAddress("127.0.0.1")));
    QVERIFY(isLoopback(QHostAddress("::1")));
    // The wildcard address does not count as loopback.
    QVERIFY(!isLoopback(QHostAddress("0.0.0.0")));
    QVERIFY(!isLoopback(QHostAddress("192.168.1.2")));
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
