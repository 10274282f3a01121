// brelvik-cli as a production bench runs it, against converter-sim: export and verify, an
// edited file reviewed with --dry-run, imported with --yes and verified, refused files,
// a silent converter, the JSON report read by Python, and the record of --log.
#include "sim/simparameters.h"
#include "simprocess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

// Identifiers of control, paramReq, settingsModeRequest and setpointInfos, the frames these tests
// look for in the bus log, as listed in the frame catalogue.
const uint32_t kControlId = 0x100000;
const uint32_t kParamReqId = 0x8300000;
const uint32_t kSettingsModeRequestId = 0x9700000;
const uint32_t kSetpointInfosId = 0x6F00000;
// Node name the simulator's log gives to frames sent by brelvik-cli.
const QString kCliNode = QStringLiteral("pcan-usb1");
// Parameter 65, which the dry run prints as PAR_PARAM_STOP_TIME.
const int kStopTimeId = 65;

struct CliRun
{
    // Stays -1 when the program does not start, runs past the timeout or ends on a signal.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Seconds since the epoch as a double, the scale of BusLogLine::seconds it is compared with.
double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

class TestCliEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportThenVerify();
    void editedFileDryRunWritesNothing();
    void importYesThenVerifyAndLog();
    void refusedFile_data();
    void refusedFile();
    void converterFault_data();
    void converterFault();
    void interruptedImport();
    void lostCommunicationNeedsReset();
    void jsonReadByPython();
    void usageErrors_data();
    void usageErrors();

private:
    CliRun cli(const QStringList& args, const QByteArray& input = QByteArray());
    QString writeFile(const QString& name, const QVector<uint32_t>& values);
    // Values the simulator starts with under a default setup, used as the file contents of an
    // unchanged converter.
    QVector<uint32_t> defaults() const { return simparams::defaults(simparams::Setup{}); }
    // The parameter requests the bench sent with `action` (1 read, 2 update, 3 save).
    int requestsWithAction(uint8_t action);
    uint32_t converterValue(int id);

    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
};

void TestCliEndToEnd::initTestCase()
{
    QVERIFY(SimProcess::prepareRuntimeDir());
    // French texts, the source language, whatever this machine's settings say.
    const QString dir = QDir::homePath() + QStringLiteral("/.DORIzoriVIZ");
    QVERIFY(QDir().mkpath(dir));
    QFile settings(dir + QStringLiteral("/persistentItems.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncating replaces any settings file already there; lang=1 selects the French texts the
    // assertions look for.
    settings.write("[Lang]\nlang=1\n[CanInfos]\nCanAddr=0\nCanBR=3\n");
}

void TestCliEndToEnd::init()
{
    // Each test gets its own simulator and a bus log named after the test function, so frame
    // counts never mix between tests.
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath(QTest::currentTestFunction() + QStringLiteral(".log"))));
}

void TestCliEndToEnd::cleanup()
{
    // Destroying the simulator ends it before the next init starts another.
    sim.reset();
}

CliRun TestCliEndToEnd::cli(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    // The binary is found through BRELVIK_BIN_DIR; with the variable unset the path is
    // "/brelvik-cli", which fails to start.
    p.setProgram(QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR")) + "/brelvik-cli");
    p.setArguments(args);
    p.start();
    CliRun run;
    if (!p.waitForStarted(10000))
        return run;
    // Input is written and standard input then closed, so a prompt reading it sees end of input
    // instead of waiting.
    p.write(input);
    p.closeWriteChannel();
    // After three minutes the process is killed and the run reported with exit code -1.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(5000);
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

QString TestCliEndToEnd::writeFile(const QString& name, const QVector<uint32_t>& values)
{
    const QString path = tmp.filePath(name);
    QFile f(path);
    // If open fails, the path is still returned and the command run on it fails on the missing
    // file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("HMI version :,v00.00.02.09,\nParameter Id,Value,\n");
        // Values are written in hex; toUpper on the whole row only changes the hex letters, so id
        // 7 with value 255 gives "7,FF,".
        for (int i = 0; i < values.size(); ++i)
            f.write(QStringLiteral("%1,%2,\n").arg(i).arg(values[i], 0, 16).toUpper().toLatin1());
    }
    return path;
}

int TestCliEndToEnd::requestsWithAction(uint8_t action)
{
    sim->command("release all"); // the log then holds every frame up to the answer
    int n = 0;
    for (const BusLogLine& l : sim->framesOf(kParamReqId, kCliNode)) {
        // Byte 0 of a parameter request holds its action; empty frames are skipped.
        if (!l.data.isEmpty() && uint8_t(l.data[0]) == action)
            ++n;
    }
    return n;
}

uint32_t TestCliEndToEnd::converterValue(int id)
{
    const CliRun run = cli({"--json", "params", "get", QString::number(id)});
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    // Reads parameter.value from the JSON report of a separate CLI run.
    return uint32_t(o.value("parameter").toObject().value("value").toDouble(-1));
}

void TestCliEndToEnd::exportThenVerify()
{
    const QString exported = tmp.filePath("exported.csv");
    const double start = nowSeconds();
    const CliRun ex = cli({"params", "export", exported});
    const double end = nowSeconds();
    QVERIFY2(ex.exitCode == 0, ex.err.constData());

    QVector<uint32_t> values;
    QFile f(exported);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.value(1), QByteArray("Parameter Id,Value,"));
    for (int i = 2; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            values << lines[i].split(',').value(1).toUInt(nullptr, 16);
    }
    // An untouched converter exports exactly the simulator's defaults.
    QCOMPARE(values, defaults());

    // The converter was taken into the settings mode and back, and its "control" frame
    // never paused for longer than a loaded machine's scheduling while the bench ran.
    sim->command("release all");
    const QVector<BusLogLine> modes = sim->framesOf(kSettingsModeRequestId, kCliNode);
    // The first mode request enters the settings mode with 1, the last leaves it with 0.
    QVERIFY(modes.size() >= 2 && !modes.first().data.isEmpty() && !modes.last().data.isEmpty());
    QCOMPARE(uint8_t(modes.first().data.at(0)), uint8_t(1));
    QCOMPARE(uint8_t(modes.last().data.at(0)), uint8_t(0));
    double previous = -1;
    double longest = 0;
    int controls = 0;
    for (const BusLogLine& l : sim->framesOf(kControlId, kCliNode)) {
        // Only control frames sent while the export ran are counted.
        if (l.seconds < start || l.seconds > end)
            continue;
        // previous starts at -1, so the first frame only sets it.
        if (previous > 0)
            longest = qMax(longest, l.seconds - previous);
        previous = l.seconds;
        ++controls;
    }
    // More than half of the frames a 20 ms period would give: a 10 s export spans 500 periods, so
    // over 250 frames.
    QVERIFY2(controls > int((end - start) / 0.020) / 2, qPrintable(QString::number(controls)));
    QVERIFY2(longest < 0.5, qPrintable(QString::number(longest)));

    const CliRun verify = cli({"params", "verify", exported});
    QVERIFY2(verify.exitCode == 0, verify.err.constData());
    QVERIFY(verify.out.contains("129"));
}

void TestCliEndToEnd::editedFileDryRunWritesNothing()
{
    QVector<uint32_t> values = defaults();
    const uint32_t before = values[kStopTimeId];
    values[kStopTimeId] = before + 7;
    const QString edited = writeFile("edited.csv", values);

    const CliRun run = cli({"params", "import", "--dry-run", edited});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QList<QByteArray> changes;
    for (const QByteArray& line : run.out.split('\n')) {
        // Only lines naming a parameter count as listed changes.
        if (line.contains("PAR_PARAM_"))
            changes << line;
    }
    QCOMPARE(changes.size(), 1);
    // The change line shows the id, the name and the new value in upper-case hex, the way the file
    // writes it.
    QVERIFY2(changes[0].contains("65 - PAR_PARAM_STOP_TIME") &&
                 changes[0].contains(QByteArray::number(before + 7, 16).toUpper()),
             changes[0].constData());
    // The French notice that nothing was written.
    QVERIFY(run.out.contains("rien n'a été écrit"));
    QCOMPARE(requestsWithAction(2), 0); // no update
    QCOMPARE(requestsWithAction(3), 0); // no save
    // Reading back through a separate run shows the converter still holds the old value.
    QCOMPARE(converterValue(kStopTimeId), before);
}

void TestCliEndToEnd::importYesThenVerifyAndLog()
{
    QVector<uint32_t> values = defaults();
    values[kStopTimeId] += 7;
    const QString edited = writeFile("edited.csv", values);
    const QString log = tmp.filePath("bench.log");
    // A line already in the log checks that --log appends instead of overwriting.
    QFile old(log);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("earlier line kept as it is\n");
    old.close();

    const CliRun run = cli({"--log", log, "params", "import", "--yes", edited});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(requestsWithAction(2), 1); // the one changed value, nothing else
    QCOMPARE(converterValue(kStopTimeId), values[kStopTimeId]);
    const CliRun verify = cli({"--log", log, "params", "verify", edited});
    QVERIFY2(verify.exitCode == 0, verify.err.constData());
    // Taken out of the settings mode it entered: the converter reported standby after the
    // bench's last request.
    sim->command("release all");
    const QVector<BusLogLine> modes = sim->framesOf(kSettingsModeRequestId, kCliNode);
    // The last settings-mode request is a single zero byte, the request to leave.
    QVERIFY(!modes.isEmpty() && modes.last().data == QByteArray(1, '\0'));
    int after = -1; // the first state other than settings after that request
    for (const BusLogLine& l : sim->framesOf(kSetpointInfosId, "converter")) {
        // Going by the comments above, state 4 is the settings mode; the first other state after
        // the leave request must be 1.
        if (l.seconds > modes.last().seconds && !l.data.isEmpty() && l.data.at(0) != 4) {
            after = l.data.at(0);
            break;
        }
    }
    QCOMPARE(after, 1);

    QFile file(edited);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sha =
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    QFile record(log);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    // Four pieces: the earlier line, one record per run, and the empty piece after the final line
    // break.
    QCOMPARE(lines.size(), 4); // two runs and the final line break
    QCOMPARE(lines[0], QByteArray("earlier line kept as it is"));
    // Parameter 2's default is the serial number each record must carry.
    const QString serial = QString::number(defaults()[2]);
    for (int i = 1; i <= 2; ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        // Six tab-separated fields: ISO timestamp, serial number, command, SHA-256 of the file,
        // result and exit code.
        QCOMPARE(f.size(), 6);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODate).isValid());
        QCOMPARE(QString::fromLatin1(f[1]), serial);
        QVERIFY(f[2].contains(i == 1 ? "params import" : "params verify"));
        QCOMPARE(f[3], sha);
        QCOMPARE(f[4], QByteArray("ok"));
        QCOMPARE(f[5], QByteArray("0"));
    }
}

void TestCliEndToEnd::refusedFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("named");
    // Row 2 missing: every later value would land one identifier too low.
    QTest::newRow("shifted") << QByteArray("0,1,\n1,2,\n3,4,\n") << QByteArray("ligne 5");
    QTest::newRow("no final comma") << QByteArray("0,1,\n1,2\n") << QByteArray("ligne 4");
    QTest::newRow("beyond the table") << QByteArray() << QByteArray("ligne 132");
}

void TestCliEndToEnd::refusedFile()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, named);
    QByteArray text = "HMI version :,v00.00.02.09,\nParameter Id,Value,\n" + body;
    if (body.isEmpty()) {
        for (int i = 0; i <= 129; ++i)
            text += QByteArray::number(i) + ",0,\n";
    }
    const QString path = tmp.filePath("refused.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();

    // Import and verify must both refuse the file with exit code 6 before any transfer.
    for (const QStringList& command : {QStringList{"import", "--yes"}, QStringList{"verify"}}) {
        const CliRun run = cli(QStringList{"params"} + command + QStringList{path});
        QCOMPARE(run.exitCode, 6);
        QVERIFY2(run.err.contains(named), run.err.constData());
    }
    sim->command("release all");
    QVERIFY(sim->framesOf(kControlId, kCliNode).isEmpty()); // the bus was never opened
}

void TestCliEndToEnd::converterFault_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("silent, status") << QByteArray("silent") << QStringList{"status"} << 4;
    // Exit code 4 for a silent converter, 3 when there is no adapter, 5 when the converter refuses
    // a write.
    QTest::newRow("silent, export")
        << QByteArray("silent") << QStringList{"params", "export", "x.csv"} << 4;
    QTest::newRow("no adapter") << QByteArray("unplug") << QStringList{"status"} << 3;
    QTest::newRow("write refused")
        << QByteArray("refuse write 65") << QStringList{"params", "set", "--yes", "65", "9"} << 5;
}

void TestCliEndToEnd::converterFault()
{
    QFETCH(QByteArray, fault);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QVERIFY(sim->command(fault));
    const QString file = tmp.filePath("x.csv");
    QFile::remove(file);
    // The row's "x.csv" is replaced by a path in the temporary folder.
    const CliRun run = cli(args.replaceInStrings(QStringLiteral("x.csv"), file));
    QCOMPARE(run.exitCode, exitCode);
    // A failed export must leave no file behind.
    QVERIFY(!QFile::exists(file));
}

// Ctrl+C in the middle of a write: the write stops after the parameter under way, the
// converter leaves the settings mode, and the exit code says it was interrupted.
void TestCliEndToEnd::interruptedImport()
{
    QVector<uint32_t> values = defaults();
    // Ids 60 to 128: 69 changed values, the count the written total is checked against.
    for (int id = 60; id < 129; ++id)
        values[id] += 1;
    const QString file = writeFile("many.csv", values);
    QProcess p;
    p.start(QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR")) + "/brelvik-cli",
            {"params", "import", "--yes", file});
    QVERIFY(p.waitForStarted(10000));
    // Waits until three updates have gone out, so the signal arrives in the middle of the import.
    QTRY_VERIFY_WITH_TIMEOUT(requestsWithAction(2) >= 3, 60000);
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(60000));
    // Exit code 8 reports the interruption.
    QCOMPARE(p.exitCode(), 8);
    const QByteArray err = p.readAllStandardError();
    // Standard error reports the parameters written so far.
    QVERIFY2(err.contains("Paramètres écrits"), err.constData());
    const int written = requestsWithAction(2);
    // Fewer than all 69 changed parameters were written.
    QVERIFY(written < 69);
    sim->command("release all");
    const QVector<BusLogLine> modes = sim->framesOf(kSettingsModeRequestId, kCliNode);
    // Even when interrupted, the last mode request leaves the settings mode.
    QVERIFY(!modes.isEmpty() && modes.last().data == QByteArray(1, '\0'));
}

// Between two commands nobody sends "control": past its CAN time-out the converter raises
// comIsLost and stops in emergency, where a transfer is refused until the alarm is reset.
void TestCliEndToEnd::lostCommunicationNeedsReset()
{
    // One status run, after which no program sends control, so the converter's CAN time-out runs
    // out.
    QCOMPARE(cli({"status"}).exitCode, 0);
    const auto emergency = [this] {
        sim->command("release all");
        const QVector<BusLogLine> states = sim->framesOf(kSetpointInfosId, "converter");
        // State byte 0 in the converter's latest setpointInfos frame marks the emergency stop.
        return !states.isEmpty() && !states.last().data.isEmpty() && states.last().data.at(0) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(emergency(), 30000);
    const CliRun refused = cli({"params", "set", "--yes", "65", "9"});
    QCOMPARE(refused.exitCode, 5);
    QVERIFY2(refused.err.contains("comIsLost"), refused.err.constData());
    // The refused transfer sent no update request.
    QCOMPARE(requestsWithAction(2), 0);

    // --reset-alarms clears the alarm in the same run, before the write.
    const CliRun reset = cli({"--reset-alarms", "params", "set", "--yes", "65", "9"});
    QVERIFY2(reset.exitCode == 0, reset.err.constData());
    QCOMPARE(converterValue(kStopTimeId), 9u);
}

void TestCliEndToEnd::jsonReadByPython()
{
    QVector<uint32_t> values = defaults();
    values[kStopTimeId] += 1;
    const QString edited = writeFile("edited.csv", values);
    const QString script = tmp.filePath("read.py");
    QFile py(script);
    QVERIFY(py.open(QIODevice::WriteOnly));
    py.write("import json, sys\n"
             "status = json.load(open(sys.argv[1]))\n"
             "verify = json.load(open(sys.argv[2]))\n"
             "assert status['exitCode'] == 0 and status['result'] == 'ok', status\n"
             "assert status['state'] == 'standby', status\n"
             "assert status['serialNumber'] > 0 and 'vHighV' in status['measurements']\n"
             "assert verify['exitCode'] == 1 and verify['result'] == 'differences'\n"
             "assert [d['id'] for d in verify['differences']] == [65], verify\n"
             "assert len(verify['fileSha256']) == 64\n"
             "print('read')\n");
    py.close();

    const CliRun status = cli({"--json", "status"});
    QCOMPARE(status.exitCode, 0);
    const CliRun verify = cli({"params", "verify", "--json", edited});
    // verify exits 1 when the file differs from the converter, here in parameter 65 only.
    QCOMPARE(verify.exitCode, 1);
    // Each pair is a file name and a run whose standard output is its JSON report, saved for the
    // script.
    for (const auto& [name, run] :
         {std::make_pair("status.json", &status), std::make_pair("verify.json", &verify)}) {
        QFile out(tmp.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(run->out);
    }
    QProcess python;
    python.start("/usr/bin/python3",
                 {script, tmp.filePath("status.json"), tmp.filePath("verify.json")});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // The script prints "read" only once every assertion has passed.
    QCOMPARE(python.readAllStandardOutput(), QByteArray("read\n"));
}

void TestCliEndToEnd::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--fast", "status"};
    QTest::newRow("bitrate") << QStringList{"--bitrate", "600", "status"};
    QTest::newRow("unknown parameter") << QStringList{"params", "get", "PAR_PARAM_NOPE"};
    QTest::newRow("value") << QStringList{"params", "set", "--yes", "65", "12x"};
    // Standard input is a closed pipe, not a terminal, and neither --yes nor --dry-run is given.
    QTest::newRow("import without terminal") << QStringList{"params", "import", "f.csv"};
    QTest::newRow("log is a folder") << QStringList{"--log", "/tmp", "status"};
}

void TestCliEndToEnd::usageErrors()
{
    QFETCH(QStringList, args);
    const CliRun run = cli(args);
    // Every usage error exits with code 2 and a message on standard error.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    sim->command("release all");
    // No control frame from the CLI: each error is caught before the bus is opened.
    QVERIFY(sim->framesOf(kControlId, kCliNode).isEmpty()); // nothing was sent
}

QTEST_GUILESS_MAIN(TestCliEndToEnd)
#include "test_cli_e2e.moc"
