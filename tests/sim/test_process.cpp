// converter-sim as a process: ready line, options, commands on standard input, the status
// file, and a third-party SLCAN client (python-can) on the TCP endpoint.
#include "platform/runtimedir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The binary's directory is read from BRELVIK_BIN_DIR on every call, so each test starts the same
// file whose existence initTestCase checked.
QString simPath()
{
    return QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR")) + "/converter-sim";
}

// Starts the simulator and waits for its ready line; the lines before it are kept.
bool startSim(QProcess* p, const QStringList& args, QStringList* banner)
{
    p->setProgram(simPath());
    p->setArguments(args);
    p->start();
    // Starting has its own 10 s limit, separate from the 20 s allowed for the ready line.
    if (!p->waitForStarted(10000))
        return false;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // Output is gathered in 200 ms slices for up to 20 s. The ready line may arrive split across
    // reads, so it is searched for in the whole accumulated buffer rather than in the latest
    // chunk.
    while (t.elapsed() < 20000) {
        p->waitForReadyRead(200);
        out += p->readAllStandardOutput();
        if (out.contains("converter-sim: ready\n")) {
            *banner = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
            return true;
        }
        // A simulator that exits before printing the ready line, for example on a refused option,
        // ends the wait at once instead of running out the 20 s.
        if (p->state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

// Sends one command and returns its one-line answer.
QString ask(QProcess* p, const QByteArray& command)
{
    // The loop stops at the first buffered newline, so the answer must be a single line. Any
    // earlier output that was left unread would be taken as part of the answer.
    p->write(command + '\n');
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains('\n') && t.elapsed() < 10000) {
        p->waitForReadyRead(200);
        out += p->readAllStandardOutput();
    }
    // Trimming removes the newline. On a timeout the partial or empty text is returned, and the
    // caller's comparison then fails.
    return QString::fromUtf8(out).trimmed();
}

} // namespace

class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void helpListsEverything();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
    void commandsStatusAndExit();
    void pythonCanReadsAParameter();
};

void TestProcess::initTestCase()
{
    // The runtime directory must be named in the environment. It is created and limited to its
    // owner before any simulator is started.
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    QVERIFY(!run.isEmpty());
    QDir().mkpath(QString::fromLocal8Bit(run));
    ::chmod(run.constData(), 0700);
    // Fails once, with the path as the message, instead of every later test timing out on a
    // missing binary.
    QVERIFY2(QFile::exists(simPath()), qPrintable(simPath()));
}

void TestProcess::helpListsEverything()
{
    QProcess p;
    // --help runs without the ready-line loop; the test only needs the process to end within 10 s.
    p.start(simPath(), {"--help"});
    QVERIFY(p.waitForFinished(10000));
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    // Each option, each standard-input command and the ready line's wording must appear verbatim
    // in the help text. A renamed one fails here, with that word as the message.
    for (const char* word : {"--bitrate",
                             "--adapter",
                             "--slcan-tcp",
                             "--log",
                             "--no-converter",
                             "--address",
                             "--period-ms",
                             "--double",
                             "--hw-version",
                             "--param-fail-from",
                             "--no-buck-params",
                             "--params",
                             "--maintenance-key",
                             "--status",
                             "--flood",
                             "--flood-copies",
                             "--client-buffer-kib",
                             "raise NAME",
                             "clear NAME",
                             "set QUANTITY",
                             "ramp QUANTITY FROM TO SECONDS",
                             "release",
                             "source",
                             "silent",
                             "speak",
                             "flood on|off",
                             "unplug",
                             "plug",
                             "status",
                             "quit",
                             "converter-sim: ready"})
        QVERIFY2(help.contains(QLatin1String(word)), word);
}

void TestProcess::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is an invocation that must be refused: a bitrate of 300, can0 as an adapter name,
    // an address of 256, and TCP bound to every interface or to a non-loopback address.
    QTest::newRow("bitrate") << QStringList{"--bitrate", "300"};
    QTest::newRow("adapter") << QStringList{"--adapter", "can0"};
    QTest::newRow("tcp on every interface") << QStringList{"--slcan-tcp", "0.0.0.0:0"};
    QTest::newRow("tcp on a public address") << QStringList{"--slcan-tcp", "8.8.8.8:5000"};
    QTest::newRow("address") << QStringList{"--address", "256"};
}

void TestProcess::badOptionsAreRefused()
{
    QFETCH(QStringList, args);
    QProcess p;
    p.start(simPath(), args);
    QVERIFY(p.waitForFinished(10000));
    // Refusal means three things together: a nonzero exit code, standard error starting with the
    // program's prefix, and no ready line on standard output.
    QVERIFY(p.exitCode() != 0);
    QVERIFY(p.readAllStandardError().startsWith("converter-sim: "));
    QVERIFY(!p.readAllStandardOutput().contains("ready"));
}

void TestProcess::commandsStatusAndExit()
{
    QTemporaryDir dir;
    const QString status = dir.filePath("status.json");
    // The socket path comes from the same runtimedir function that is included above. Its presence
    // after start and its absence after exit show that the adapter was set up and then removed.
    const QString socket = QString::fromStdString(brelvik::adapterSocketPath("nican-CAN3"));
    QProcess p;
    QStringList banner;
    // --double is confirmed later through the status command's doubleProduct field.
    QVERIFY(startSim(&p, {"--adapter", "nican-CAN3", "--status", status, "--double"}, &banner));
    QVERIFY(QFile::exists(socket));

    // Raising hvilError is what later drives the status file's state to emergency.
    QCOMPARE(ask(&p, "raise hvilError"), QString("ok"));
    QCOMPARE(ask(&p, "set vLow1 52.5"), QString("ok"));
    // ramp needs a quantity, a start, an end and a duration. A duration of 0 and a missing
    // duration both answer error:, and only the full form answers ok.
    QVERIFY(ask(&p, "ramp vHigh1 100 200 0").startsWith("error:"));
    QVERIFY(ask(&p, "ramp vHigh1 100 200").startsWith("error:"));
    QCOMPARE(ask(&p, "ramp vHigh1 100 200 5"), QString("ok"));
    QVERIFY(ask(&p, "raise noSuchAlarm").startsWith("error:"));
    QVERIFY(ask(&p, "frobnicate").startsWith("error:"));
    // The status file follows within its 100 ms period.
    QJsonObject o;
    // The file is re-read and parsed on each try until its state is emergency. A missing or
    // half-written file parses to an empty object, so the loop simply retries. o keeps the last
    // object for the checks below.
    QTRY_VERIFY_WITH_TIMEOUT((o =
                                  [&] {
                                      QFile f(status);
                                      f.open(QIODevice::ReadOnly);
                                      return QJsonDocument::fromJson(f.readAll()).object();
                                  }())
                                     .value("state")
                                     .toString() == "emergency",
                             10000);
    // The alarm raised above must be the first name listed in errors1Names.
    QCOMPARE(o.value("errors1Names").toArray().first().toString(), QString("hvilError"));
    const QJsonObject vLow = o.value("measurements").toObject().value("vLow1").toObject();
    // "true" holds exactly the value given to set.
    QCOMPARE(vLow.value("true").toDouble(), 52.5);
    QVERIFY(std::abs(vLow.value("reported").toDouble() - 52.5) > 0.5); // uncalibrated
    // The status command answers with one JSON object on a single line.
    const QJsonObject line = QJsonDocument::fromJson(ask(&p, "status").toUtf8()).object();
    QCOMPARE(line.value("doubleProduct").toBool(), true);

    // The end of standard input does not stop the simulator; SIGTERM does, cleanly.
    p.closeWriteChannel();
    // 300 ms gives the simulator time to see the end of its input; it must still be running
    // afterwards.
    QTest::qWait(300);
    QCOMPARE(p.state(), QProcess::Running);
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // A clean exit removes the adapter socket.
    QVERIFY(!QFile::exists(socket));

    // "quit" as well.
    QVERIFY(startSim(&p, {"--adapter", "nican-CAN3"}, &banner));
    // quit answers ok before the process exits with code 0, and it removes the socket as SIGTERM
    // does.
    QCOMPARE(ask(&p, "quit"), QString("ok"));
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFile::exists(socket));
}

void TestProcess::pythonCanReadsAParameter()
{
    QProcess probe;
    // Both modules must import. A crash, a timeout or a nonzero exit skips the test instead of
    // failing it.
    probe.start("/usr/bin/python3", {"-c", "import can, serial"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        QSKIP("python3-can is not installed");

    QTemporaryDir dir;
    const QString log = dir.filePath("bus.log");
    QProcess sim;
    QStringList banner;
    QVERIFY(
        startSim(&sim, {"--slcan-tcp", "127.0.0.1:0", "--address", "5", "--log", log}, &banner));
    // Exactly two banner lines: the TCP endpoint line, then the ready line.
    QCOMPARE(banner.size(), 2);
    QVERIFY(banner[0].startsWith("converter-sim: tcp 127.0.0.1:"));
    // The port is the text after the last colon of the endpoint line.
    const QString port = banner[0].section(':', -1);

    QProcess py;
    py.start("/usr/bin/python3",
             {QStringLiteral(SIM_TEST_DIR) + "/pythoncan_paramread.py", port, "5", "58"});
    QVERIFY(py.waitForFinished(60000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    // On failure the message shows both the script's standard output and its standard error.
    QVERIFY2(py.exitCode() == 0, qPrintable(out + py.readAllStandardError()));
    QCOMPARE(out, QString("paramVal 58 20 1"));

    // The log shows the request coming from the TCP client and the converter's answer.
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(10000));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The leading space and trailing newline tie each match to a whole log line: the source name
    // "tcp" for the client's request and "converter" for the answer.
    QVERIFY(text.contains(" tcp 08300005#013A0000000000\n"));
    QVERIFY(text.contains(" converter 08D00005#3A001400000001\n"));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
