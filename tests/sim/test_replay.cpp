// converter-sim's replay: which lines of a log it takes, what it refuses before reading, and
// that the frames come out in the file's order at a pace scaled by the speed.
#include "sim/replaynode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Records every frame the bus delivers. It always reports itself open at 500 kbit/s.
class Listener : public BusNode
{
public:
    QString nodeName() const override { return QStringLiteral("listener"); }
    bool isOpen() const override { return true; }
    int bitrateKbit() const override { return 500; }
    void deliver(const CanMessage& m) override { heard.append(m); }
    QVector<CanMessage> heard;
};

} // namespace

class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void refusesWhatIsNotALog();
    void pacedInOrder_data();
    void pacedInOrder();

private:
    QString writeLog(const QByteArray& text);
    QTemporaryDir dir;
};

QString TestReplay::writeLog(const QByteArray& text)
{
    // Always the same file name, truncated on each call, so every call replaces the previous log.
    const QString path = dir.filePath(QStringLiteral("replay.log"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text);
    return path;
}

void TestReplay::load_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("malformed");
    QTest::addColumn<int>("program");

    // A blank line counts neither as a frame nor as malformed.
    QTest::newRow("converter frames, blank lines ignored")
        << QByteArray("(1.000000) converter 03300000#0102\n\n(1.100000) converter 06F00000#01\n")
        << 2 << 0 << 0;
    // The program's "control" and "paramReq", here with node address 5.
    QTest::newRow("the program's own frames left out")
        << QByteArray("(1.000000) can0 00100005#00000000000000\n"
                      "(1.010000) can0 08300005#01000000000000\n"
                      "(1.020000) can0 03300005#0102\n")
        << 1 << 0 << 2;
    // The three malformed lines are "garbage", a timestamp without six decimals, and a
    // 400-character line. The empty-data frame at 2.000000 still counts as a frame.
    QTest::newRow("malformed lines counted, the rest kept")
        << QByteArray("(1.000000) can0 03300000#01\ngarbage\n(1.0) can0 03300000#01\n" +
                      QByteArray(400, 'x') + "\n(2.000000) can0 04800000#\n")
        << 2 << 3 << 0;
}

void TestReplay::load()
{
    QFETCH(QByteArray, text);
    QFETCH(int, frames);
    QFETCH(int, malformed);
    QFETCH(int, program);
    ReplayNode::Log log;
    QString error;
    // If load fails, its error text becomes the failure message.
    QVERIFY2(ReplayNode::load(writeLog(text), &log, &error), qPrintable(error));
    QCOMPARE(log.entries.size(), frames);
    QCOMPARE(log.malformedLines, malformed);
    QCOMPARE(log.programFrames, program);
}

void TestReplay::refusesWhatIsNotALog()
{
    ReplayNode::Log log;
    QString error;
    // A missing file is refused; its message is not checked.
    QVERIFY(!ReplayNode::load(dir.filePath(QStringLiteral("missing.log")), &log, &error));
    QVERIFY(!ReplayNode::load(dir.path(), &log, &error));
    QVERIFY(error.contains(QLatin1String("not a regular file")));
    // A FIFO would block the simulator until somebody wrote to it.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!ReplayNode::load(fifo, &log, &error));
    QVERIFY(error.contains(QLatin1String("not a regular file")));
    // A readable file with no frame line is refused with "no frame".
    QVERIFY(!ReplayNode::load(writeLog("garbage\n"), &log, &error));
    QVERIFY(error.contains(QLatin1String("no frame")));
}

void TestReplay::pacedInOrder_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("loop");
    QTest::newRow("recorded pace") << 1.0 << false;
    QTest::newRow("ten times faster, looping") << 10.0 << true;
}

void TestReplay::pacedInOrder()
{
    QFETCH(double, speed);
    QFETCH(bool, loop);
    // 20 frames over 1.9 s of log time.
    QByteArray text;
    // i / 10 gives the seconds (100 or 101), (i % 10) * 100000 the microseconds, and i itself the
    // data byte. For example, i = 13 gives "(101.300000) converter 03300000#0D". The log spans
    // 100.0 to 101.9 s.
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("(%1.%2) converter 03300000#%3\n")
                    .arg(100 + i / 10)
                    .arg((i % 10) * 100000, 6, 10, QLatin1Char('0'))
                    .arg(i, 2, 16, QLatin1Char('0'))
                    .toLatin1();
    ReplayNode::Log log;
    QString error;
    QVERIFY(ReplayNode::load(writeLog(text), &log, &error));

    // The listener is attached before the replay is built, so the first frame cannot be missed.
    VirtualBus bus(500);
    Listener listener;
    bus.attach(&listener);
    QElapsedTimer clock;
    clock.start();
    // Built after the clock starts, so the elapsed time covers the whole replay.
    ReplayNode replay(log, speed, loop, &bus);
    QSignalSpy finished(&replay, &ReplayNode::replayFinished);
    // With looping, 45 frames means two full passes plus five more frames from a third, which are
    // checked against i % 20.
    const int wanted = loop ? 45 : 20;
    QTRY_VERIFY_WITH_TIMEOUT(listener.heard.size() >= wanted, 30000);
    // Never ahead of the recorded pace (a loaded machine may only make it later).
    QVERIFY(clock.elapsed() >= qint64(1900 / speed));
    for (int i = 0; i < wanted; ++i)
        QCOMPARE(int(listener.heard[i].data[0]), i % 20);
    // Without looping, replayFinished fires exactly once; while looping it never fires.
    QCOMPARE(finished.size(), loop ? 0 : 1);
    bus.detach(&listener);
}

QTEST_GUILESS_MAIN(TestReplay)
#include "test_replay.moc"
