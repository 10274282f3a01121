// The exported DBC file read by another tool (canmatrix, as a bus monitor would) decodes the
// converter's frames to the same field values as the program's own decoding.
#include "can/canstack.h"
#include "can/dbcexport.h"
#include "can/framecatalogue.h"
#include "simprocess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Identifier and data bytes of one frame, turned into a candump log line by candumpLine.
struct LoggedFrame
{
    uint32_t identifier = 0;
    QByteArray data;
};

// canmatrix's decoding of every line of `log`, by line number; empty on failure.
QMap<int, QJsonObject> decodeWithDbc(const QString& dbc, const QString& log, QString* why)
{
    // Runs decode_dbc.py from the test source folder with the DBC and the log; the script prints
    // one JSON object per decoded line, carrying the "line", "frame" and "signals" keys read here
    // and in compareFrame.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(DBC_TEST_DIR "/decode_dbc.py"), dbc, log});
    // A two-minute timeout and a non-zero exit both give an empty map, with the script's standard
    // error as the reason the callers pass to QVERIFY2.
    if (!py.waitForFinished(120000) || py.exitCode() != 0) {
        *why = QString::fromUtf8(py.readAllStandardError());
        return {};
    }
    QMap<int, QJsonObject> out;
    for (const QByteArray& line : py.readAllStandardOutput().split('\n')) {
        // Output ends with a line break, so the last piece of the split is empty and is skipped.
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Keyed by the script's own line number: a single-line log is looked up as 1, a full bus
        // log as 1 to n.
        out.insert(o.value(QStringLiteral("line")).toInt(), o);
    }
    return out;
}

bool canmatrixPresent()
{
    // Only checks that Python can import canmatrix.formats; a crash, a timeout or a non-zero exit
    // all count as absent.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import canmatrix.formats")});
    return py.waitForFinished(60000) && py.exitStatus() == QProcess::NormalExit &&
           py.exitCode() == 0;
}

// Compares canmatrix's signals with the program's field values for one frame; the fields the
// received bytes do not cover are not compared.
void compareFrame(const Frame* frame, const QByteArray& data, const QJsonObject& decoded)
{
    QCOMPARE(decoded.value(QStringLiteral("frame")).toString(), frame->name);
    const QJsonObject signalValues = decoded.value(QStringLiteral("signals")).toObject();
    // Zero-filled to the largest frame, so a seven-byte frame has its eighth byte read as 0 and
    // the decoder never reads past the received data.
    uint8_t bytes[CAN_MAX_DATA] = {};
    memcpy(bytes, data.constData(), size_t(qMin(data.size(), int(CAN_MAX_DATA))));
    for (const Field& field : frame->fields) {
        // A field ending past the received length has nothing to decode: a four-byte frame skips
        // any field whose last byte is 4 or more.
        if (int(field.lastByte) >= data.size())
            continue;
        // Same layout the stack decodes with, so the expected value is the program's own reading
        // of these bytes.
        const CanFieldLayout layout{uint8_t(field.firstByte), uint8_t(field.lastByte),
                                    uint8_t(field.firstBit), uint8_t(field.lastBit),
                                    field.type == Signed};
        const uint32_t value = CanField_Decode(bytes, layout);
        // Reinterpreting the 32 bits as int32_t turns a sign-extended 0xFFFFFFFE into -2, the
        // number canmatrix reports for a negative signal.
        const qint64 expected = field.type == Signed ? qint64(int32_t(value)) : qint64(value);
        QVERIFY2(signalValues.contains(field.name), qPrintable(field.name));
        // The JSON number is read as a double and truncated to a whole number before it is
        // compared with the raw value.
        QCOMPARE(qint64(signalValues.value(field.name).toDouble()), expected);
        if (field.type != Bitfield)
            continue;
        for (auto it = field.labels.constBegin(); it != field.labels.constEnd(); ++it) {
            // A label on key 0 names the state with no flag set and has no bit to test.
            if (it.key() == 0)
                continue;
            // Each non-zero label key is a bit mask; its flag signal, named field, underscore,
            // label, must read 1 exactly when the decoded value shares a bit with that mask.
            const QString flag = field.name + QLatin1Char('_') + it.value();
            QVERIFY2(signalValues.contains(flag), qPrintable(flag));
            QCOMPARE(signalValues.value(flag).toInt(), (value & it.key()) ? 1 : 0);
        }
    }
}

// Makes every write past `bytes` of a file fail (EFBIG) while it lives, as a full disk does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Without ignoring SIGXFSZ, going past RLIMIT_FSIZE would kill the whole test process
        // instead of making the write fail with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit changes; lowering it and raising it back up to the unchanged hard
        // limit needs no privilege.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit covers every file the process writes, test output sent to a file included, so it
    // must not outlive the scope it guards.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

QString candumpLine(const LoggedFrame& f)
{
    // Log format candump reads: a timestamp in brackets, the interface, the identifier as eight
    // hex digits, '#', then the data in upper-case hex; the fixed timestamp plays no part in
    // decoding.
    return QStringLiteral("(1700000000.000000) can0 %1#%2\n")
        .arg(f.identifier, 8, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(f.data.toHex().toUpper()));
}

} // namespace

class TestDbcExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesLikeTheProgram_data();
    void decodesLikeTheProgram();
    void decodesTheSimulatorsBusLog();
    void describesEveryFrame();
    void failedWriteKeepsTheOldFile();

private:
    // Holds every file these tests write; it is removed with the test object.
    QTemporaryDir dir;
    // Written once in initTestCase and read by every decoding test.
    QString dbcPath;
};

void TestDbcExport::initTestCase()
{
    QVERIFY(dir.isValid());
    dbcPath = dir.filePath(QStringLiteral("brelvik.dbc"));
    QString error;
    // The DBC is written before the canmatrix check, so a failed write is reported even on a
    // machine without canmatrix.
    QVERIFY2(writeDbcFile(dbcPath, frameCatalogue(), QStringLiteral("test"), &error),
             qPrintable(error));
    // A skip in initTestCase skips every test function of the class.
    if (!canmatrixPresent())
        QSKIP("SKIPPED: python3-canmatrix is not installed; scripts/setup installs it");
}

void TestDbcExport::decodesLikeTheProgram_data()
{
    // Catalogue object number, turned back into a frame by catalogueFrame.
    QTest::addColumn<int>("object");
    QTest::addColumn<QByteArray>("data");
    // Every kind of field: multi-byte unsigned, signed (negative and positive), enumerations,
    // flag sets with the top bit, a field narrower than its byte, a frame shorter than eight.
    QTest::newRow("unsigned 16-bit currents")
        << int(ObjMeas1) << QByteArray::fromHex("0f27ffff0000a401");
    QTest::newRow("unsigned 32-bit powers")
        << int(ObjMeas2) << QByteArray::fromHex("ffffffff2a000000");
    QTest::newRow("signed temperatures")
        << int(ObjMeas3) << QByteArray::fromHex("feff190000807f7f");
    QTest::newRow("enumeration, setpoint, flags, one-bit clamp")
        << int(ObjSetpointInfos) << QByteArray::fromHex("02e803000006ff");
    QTest::newRow("enumerations and limits")
        << int(ObjControlInfos) << QByteArray::fromHex("027a2c0110270000");
    QTest::newRow("flag sets with the top bit")
        << int(ObjErrors) << QByteArray::fromHex("01000080ffffffff");
    QTest::newRow("four-byte warnings") << int(ObjWarnings) << QByteArray::fromHex("01060000");
    QTest::newRow("signed parameter value")
        << int(ObjParamVal) << QByteArray::fromHex("4200ffffffff01");
    QTest::newRow("sent: parameter request")
        << int(ObjParamReq) << QByteArray::fromHex("02ffff78563412");
    QTest::newRow("sent: control") << int(ObjControl) << QByteArray::fromHex("01d2040000e803");
    QTest::newRow("sent: alarm masks")
        << int(ObjDisAlarms) << QByteArray::fromHex("0000008001000000");
}

void TestDbcExport::decodesLikeTheProgram()
{
    QFETCH(int, object);
    QFETCH(QByteArray, data);
    const Frame* frame = catalogueFrame(uint32_t(object));
    QVERIFY(frame);
    const QString log = dir.filePath(QStringLiteral("row.log"));
    QFile f(log);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The identifier comes from the catalogue, so canmatrix finds the message the DBC declares for
    // it.
    f.write(candumpLine({frame->identifier, data}).toLatin1());
    f.close();
    QString why;
    const QMap<int, QJsonObject> decoded = decodeWithDbc(dbcPath, log, &why);
    // A missing key 1 covers both a failed script run, with `why` set, and a line the script did
    // not decode.
    QVERIFY2(decoded.contains(1), qPrintable(why));
    compareFrame(frame, data, decoded.value(1));
}

void TestDbcExport::decodesTheSimulatorsBusLog()
{
    QVERIFY(SimProcess::prepareRuntimeDir());
    SimProcess sim;
    const QString log = dir.filePath(QStringLiteral("bus.log"));
    QVERIFY(sim.start(log));
    // The raised alarms and the negative inlet temperature put set flag bits and a negative signed
    // value into the logged frames.
    QVERIFY(sim.command("raise hvilError"));
    QVERIFY(sim.command("raise highInTempWarning"));
    QVERIFY(sim.command("set inTemp -12"));
    // Every frame the converter sends, at least once, with the raised flags.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // ObjMeas1 to ObjWarnings are the first eight catalogue objects, all received from the
            // converter; each must have been logged at least twice before decoding starts.
            for (uint32_t i = ObjMeas1; i <= ObjWarnings; ++i) {
                if (sim.framesOf(catalogueFrame(i)->identifier, QStringLiteral("converter"))
                        .size() < 2)
                    return false;
            }
            return true;
        }(),
        30000);
    // The simulator is stopped before the log is decoded and read back.
    sim.quit();

    QString why;
    const QMap<int, QJsonObject> decoded = decodeWithDbc(dbcPath, log, &why);
    QVERIFY2(!decoded.isEmpty(), qPrintable(why));
    const QVector<BusLogLine> lines = sim.readLog();
    // Every logged line, whichever node sent it, must have been decoded, so the two counts must
    // match.
    QCOMPARE(decoded.size(), lines.size());
    int line = 0;
    for (const BusLogLine& l : lines) {
        // Counted from 1, matching the script's line keys.
        ++line;
        // Looked up with 1 as the second argument first, then 0; a line matching neither fails
        // with its identifier in hex.
        const Frame* frame = catalogueFrameByIdentifier(l.identifier, 1);
        if (!frame)
            frame = catalogueFrameByIdentifier(l.identifier, 0);
        QVERIFY2(frame, qPrintable(QString::number(l.identifier, 16)));
        compareFrame(frame, l.data, decoded.value(line));
        // Stops at the first failing line instead of reporting the same fault for every later
        // line.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestDbcExport::describesEveryFrame()
{
    // Builds the DBC text in memory from the same catalogue, without writing a file.
    const QByteArray text = dbcDescription(frameCatalogue(), QStringLiteral("v1"));
    for (const Frame* frame : frameCatalogue()) {
        const QByteArray head =
            QStringLiteral("BO_ %1 %2: %3 %4")
                .arg((frame->identifier | 0x80000000u))
                .arg(frame->name)
                .arg(frame->length)
                .arg(QLatin1String(frame->received ? kDbcConverterNode : kDbcProgramNode))
                .toLatin1();
        QVERIFY2(text.contains(head), head.constData());
    }
    // Scaled as the control panel shows them; the degree sign in the file's own encoding.
    QVERIFY(text.contains(" SG_ vHigh1 : 0|16@1+ (0.1,0) [0|6553.5] \"V\" BrelvikHMI"));
    // @1 is little-endian byte order, + unsigned and - signed, followed by (factor,offset),
    // [min|max], unit and receiver; vHigh1's factor 0.1 maps the raw maximum 65535 to 6553.5,
    // while inCoolTemp keeps factor 1 and the full int16 range.
    QVERIFY(text.contains(" SG_ inCoolTemp : 0|16@1- (1,0) [-32768|32767] \"\xB0"
                          "C\""));
    // Start bits count from bit 0 of byte 0: clampStatus sits at byte 6, bit 0, so its start is 6
    // × 8 + 0 = 48, one bit long.
    QVERIFY(text.contains(" SG_ clampStatus : 48|1@1+"));
    // VAL_ lists the labels of one signal of one message, here paramReq's Action field, addressed
    // by the same bit-31 identifier.
    const QByteArray actions = QStringLiteral("VAL_ %1 Action 0 \"noAction\" 1 \"read\"")
                                   .arg(catalogueFrame(ObjParamReq)->identifier | 0x80000000u)
                                   .toLatin1();
    QVERIFY2(text.contains(actions), actions.constData());
}

void TestDbcExport::failedWriteKeepsTheOldFile()
{
    const QString path = dir.filePath(QStringLiteral("old.dbc"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Known content to compare against after both failed writes.
    old.write("old");
    old.close();
    // A folder the program cannot create its temporary file in.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QString error;
    QVERIFY(!writeDbcFile(locked + QStringLiteral("/missing/x.dbc"), frameCatalogue(),
                          QStringLiteral("v1"), &error));
    QVERIFY(!error.isEmpty());
    // A disk that fills up mid-file: the process may write no more than a few bytes.
    {
        // 64 bytes is far shorter than the catalogue's DBC text, so the write fails partway
        // through.
        const FileSizeLimit full(64);
        // This target is the existing file, which must still read "old" afterwards: a failed write
        // may not leave it truncated or half written.
        QVERIFY(!writeDbcFile(path, frameCatalogue(), QStringLiteral("v1"), &error));
    }
    QVERIFY(!error.isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestDbcExport)
#include "test_dbcexport.moc"
