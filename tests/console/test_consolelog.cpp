// A candump log opened in the console: decoded as a live trace would be, through the same
// filters; what the file holds beyond the catalogue or the format is counted, never lost or
// guessed; and the view's pause, filter and search over the kept lines.
#include "can/candumpformat.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolelogreader.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"
#include "console/filterwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

Frame* meas4()
{
    return catalogueFrame(ObjMeas4);
}

// The display text of a row; the tests expect it to be the untagged line, as they search it for
// plain "name : value" text.
QString plain(const ConsoleModel* model, int row)
{
    return model->data(model->index(row), Qt::DisplayRole).toString();
}

ConsoleRecord liveRecord(Frame* frame, QVector<uint32_t> values, qint64 timeUs)
{
    // Source 0 adds no source column, so these lines match the catalogue form used by the
    // assertions.
    return ConsoleRecord(timeUs, frame, values, 0);
}

} // namespace

class TestConsoleLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesOfALog_data();
    void linesOfALog();
    void decodedAsIfTracedLive();
    void openedThroughTheFilters();
    void refusedBeforeReading_data();
    void refusedBeforeReading();
    void cancelStopsAndSaysSo();

    void pauseKeepsTheViewWhileTracingGoesOn();
    void filterShowsOnlyMatchingLinesLiveToo();
    void searchJumpsToTheNextMatchAndWraps();

private:
    QString writeLog(const QByteArray& text);
    bool openAndWait(const QString& path);

    QTemporaryDir dir;
    std::unique_ptr<QWidget> parent;
    ConsoleController* controller = nullptr;
    ConsoleWidget* widget = nullptr;
};

// Runs before each test function, so each one starts with a new controller and an empty console;
// catalogue frames are split into received (rx) and sent (tx) lists.
void TestConsoleLog::init()
{
    QVector<Frame*> tx;
    QVector<Frame*> rx;
    for (Frame* f : frameCatalogue())
        (f->received ? rx : tx).append(f);
    parent = std::make_unique<QWidget>();
    controller = new ConsoleController(tx, rx, parent.get());
    widget = controller->consoleWidget();
    // Every frame shown every time, as a user opening a log would start.
    widget->findChild<QCheckBox*>("displayAllRx")->setChecked(true);
    widget->findChild<QCheckBox*>("displayAllTx")->setChecked(true);
}

void TestConsoleLog::cleanup()
{
    // The controller goes first: a deleted QObject leaves its parent's child list, so resetting
    // the parent afterwards does not delete it a second time.
    delete controller;
    parent.reset();
}

QString TestConsoleLog::writeLog(const QByteArray& text)
{
    // Every call writes the same bench.log and truncates it; an empty path is returned if it can't
    // be opened.
    const QString path = dir.filePath(QStringLiteral("bench.log"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text);
    // The QFile closes as it goes out of scope here, so the whole text is on disk before openLog
    // reads it.
    return path;
}

bool TestConsoleLog::openAndWait(const QString& path)
{
    // The spy exists before openLog, because a refused file may emit logOpened during the call
    // itself; the isEmpty check takes that case without waiting, otherwise it waits up to 60 s.
    QSignalSpy opened(controller, &ConsoleController::logOpened);
    controller->openLog(path);
    if (opened.isEmpty() && !opened.wait(60000))
        return false;
    return opened[0][0].toBool();
}

void TestConsoleLog::linesOfALog_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines"); // the expected lines without their time
    QTest::addColumn<QString>("summary");

    // 04800007 is decoded as meas4 even at another node address: E8 03 gives 0x3E8 (1000) and 0A
    // 00 gives 10. Identifiers not in the catalogue get "?" and their bytes in lower-case hex, and
    // the 11-bit 123 is not padded to eight digits.
    QTest::newRow("catalogue frames at another node address, unknown ones raw")
        << QByteArray("(1700000000.000000) can0 04800007#E8030A00\n"
                      "(1700000000.010000) can0 18F000FE#0102\n"
                      "(1700000000.020000) can0 123#FF\n")
        << QStringList{"meas4 | 0x04800007 | vHigh1 : 1000 | vLow1 : 10", "? | 0x18f000fe | 01 02",
                       "? | 0x123 | ff"}
        << "3 trames lues, 3 affichées, 2 inconnues du catalogue, 0 lignes mal formées";
    // "garbage" and the time without six decimals are the two malformed lines; the empty line is
    // not counted; meas4 with two bytes shows only vHigh1; the last line has no newline yet is
    // read.
    QTest::newRow("malformed lines skipped and counted, a last line without its break kept")
        << QByteArray("garbage\n(1.000000) can0 04800000#0100\n(1.0) can0 04800000#00\n\n"
                      "(2.000000) can0 05B00000#")
        << QStringList{"meas4 | 0x04800000 | vHigh1 : 1", "alarmReset | 0x05b00000"}
        << "2 trames lues, 2 affichées, 0 inconnues du catalogue, 2 lignes mal formées";
}

void TestConsoleLog::linesOfALog()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, summary);
    QVERIFY(openAndWait(writeLog(text)));
    const ConsoleModel* model = widget->lines();
    QCOMPARE(model->rowCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(plain(model, i).mid(15), lines[i]); // after "hh:mm:ss.zzz | "
    QVERIFY2(widget->findChild<QLabel*>("logLabel")->text().contains(summary),
             qPrintable(widget->findChild<QLabel*>("logLabel")->text()));
}

void TestConsoleLog::decodedAsIfTracedLive()
{
    // The same meas4 frame traced live and read from a log give the same line, time included.
    const qint64 t = 1700000000123000;
    FrameReception r;
    r.frame = meas4();
    r.values = {0x0102, 0x0304, 0, 0};
    r.timeUs = t;
    r.length = 4;
    const uint8_t bytes[] = {0x02, 0x01, 0x04, 0x03};
    std::copy(bytes, bytes + 4, r.data);
    const ConsoleRecord live(r);
    CandumpRecord line;
    // Round trip: the live record becomes candump text, is parsed back, and must render the same
    // line, 123000 µs included, and be marked as received.
    const QByteArray text = consoleCandumpLine(live);
    QVERIFY(Candump_ParseLine(text.constData(), size_t(text.size()), &line));
    const ConsoleRecord logged = consoleRecordFromLog(line);
    QCOMPARE(consoleLine(logged), consoleLine(live));
    QCOMPARE(consoleDirectionText(logged), QStringLiteral("Rx"));
    QCOMPARE(consoleCandumpLine(logged), text);
}

void TestConsoleLog::openedThroughTheFilters()
{
    // meas4 hidden; control only on change; the tracing button left off by the open.
    widget->rxFilter(meas4())->setDisplay(false);
    widget->txFilter(catalogueFrame(ObjControl))->setOnChange(true);
    widget->findChild<QPushButton*>("enableTraceButton")->setChecked(true);
    // The meas4 line is hidden; control is shown at 1.00 s, its identical copy at 1.02 s is held
    // back by on-change, and the changed one at 1.04 s is shown; setpointInfos is shown, three
    // rows in all.
    const QByteArray text = "(1.000000) can0 04800000#0100\n"
                            "(1.000000) can0 00100000#00000000000000\n"
                            "(1.020000) can0 00100000#00000000000000\n"
                            "(1.040000) can0 00100000#01000000000000\n"
                            "(1.050000) can0 06F00000#02\n";
    QVERIFY(openAndWait(writeLog(text)));
    const ConsoleModel* model = widget->lines();
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(plain(model, 0).contains("| control |"));
    QVERIFY(plain(model, 1).contains("startCommand : 1"));
    QVERIFY(plain(model, 2).contains("setpointInfos"));
    // The vertical header gives each row's direction: control is sent (Tx), setpointInfos received
    // (Rx).
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("Tx"));
    QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("Rx"));
    QVERIFY(!widget->tracingEnabled());
}

void TestConsoleLog::refusedBeforeReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a FIFO, which would block") << "fifo";
    QTest::newRow("larger than the bound") << "large";
}

void TestConsoleLog::refusedBeforeReading()
{
    QFETCH(QString, kind);
    QString path = dir.filePath(kind);
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "fifo") {
        // mkfifo returns 0 on success; mode 0600 limits the FIFO to the owner.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(ConsoleLogReader::kMaxBytes + 1)); // sparse: costs no disk
    }
    // A live line is added and flushed first, so the count at the end shows that the refused open
    // left the console as it was.
    widget->appendLine(liveRecord(meas4(), {1, 2, 3, 4}, 1));
    widget->lines()->flush();
    QVERIFY(!openAndWait(path));
    QVERIFY(widget->findChild<QLabel*>("logLabel")->text().contains("n'a pas pu être ouvert"));
    // Nothing of the trace was lost to a file that was never read.
    QCOMPARE(widget->lines()->lineCount(), 1);
}

void TestConsoleLog::cancelStopsAndSaysSo()
{
    QByteArray text;
    // Each line is 34 bytes, about 10 MB in all, enough for reading to still be running when
    // cancel is clicked.
    for (int i = 0; i < 300000; ++i)
        text += "(1.000000) can0 04800000#01000200\n";
    const QString path = writeLog(text);
    QSignalSpy opened(controller, &ConsoleController::logOpened);
    controller->openLog(path);
    // The click comes before the event loop runs again, so the read must stop part way, report
    // false, and leave fewer than 300000 lines.
    widget->findChild<QPushButton*>("cancelLoadButton")->click();
    QVERIFY(opened.wait(60000));
    QCOMPARE(opened[0][0].toBool(), false);
    QVERIFY(widget->findChild<QLabel*>("logLabel")->text().contains("annulée"));
    QVERIFY(widget->lines()->lineCount() < 300000);
    QVERIFY(widget->findChild<QPushButton*>("openLogButton")->isEnabled());
}

void TestConsoleLog::pauseKeepsTheViewWhileTracingGoesOn()
{
    ConsoleModel* model = widget->lines();
    // Capacity 10: the store keeps only the newest ten lines and counts the ones it drops.
    model->setCapacity(10);
    for (int i = 0; i < 10; ++i)
        widget->appendLine(liveRecord(meas4(), {uint32_t(i), 0, 0, 0}, i));
    model->flush();
    widget->findChild<QPushButton*>("pauseButton")->click();
    // The store goes on, its oldest lines go; the paused view still shows its ten.
    for (int i = 10; i < 25; ++i)
        widget->appendLine(liveRecord(meas4(), {uint32_t(i), 0, 0, 0}, i));
    model->flush();
    // The store has moved on to 15..24 and dropped 15 lines, yet the paused view still shows 0..9,
    // so pausing freezes a view of its own; the trailing space in "vHigh1 : 0 " keeps it from
    // matching 10 to 19.
    QCOMPARE(model->rowCount(), 10);
    QVERIFY(plain(model, 0).contains("vHigh1 : 0 "));
    QVERIFY(plain(model, 9).contains("vHigh1 : 9 "));
    QCOMPARE(model->lineCount(), 10);
    QCOMPARE(model->droppedCount(), qint64(15));
    // Resuming brings the view up to the store's current ten lines.
    widget->findChild<QPushButton*>("pauseButton")->click();
    QCOMPARE(model->rowCount(), 10);
    QVERIFY(plain(model, 0).contains("vHigh1 : 15 "));
    QVERIFY(plain(model, 9).contains("vHigh1 : 24 "));
}

void TestConsoleLog::filterShowsOnlyMatchingLinesLiveToo()
{
    ConsoleModel* model = widget->lines();
    for (int i = 0; i < 30000; ++i)
        widget->appendLine(liveRecord(meas4(), {uint32_t(i), 0, 0, 0}, i));
    model->flush();
    // The trailing space makes the pattern match 777 only, not 7770 to 7779.
    widget->findChild<QLineEdit*>("searchEdit")->setText("vHigh1 : 777 ");
    widget->findChild<QCheckBox*>("filterCheckBox")->setChecked(true);
    // Tested a slice at a time: the window turns meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isFiltering(), 30000);
    QCOMPARE(model->rowCount(), 1);
    // Lines that arrive while the filter is on are tested as they come: 777 is added and 778 is
    // not, so there are 2 rows, the new one last.
    widget->appendLine(liveRecord(meas4(), {777, 1, 0, 0}, 40000));
    widget->appendLine(liveRecord(meas4(), {778, 1, 0, 0}, 40001));
    model->flush();
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(plain(model, 1).contains("vLow1 : 1"));
    widget->findChild<QCheckBox*>("filterCheckBox")->setChecked(false);
    QCOMPARE(model->rowCount(), 30002);
}

void TestConsoleLog::searchJumpsToTheNextMatchAndWraps()
{
    ConsoleModel* model = widget->lines();
    for (int i = 0; i < 50000; ++i)
        widget->appendLine(liveRecord(meas4(), {uint32_t(i % 1000), 0, 0, 0}, i));
    model->flush();
    auto* view = widget->findChild<QTableView*>("console");
    // The pattern is upper case while the lines read vHigh1, so the search ignores case.
    widget->findChild<QLineEdit*>("searchEdit")->setText("VHIGH1 : 999 ");
    auto* next = widget->findChild<QPushButton*>("findNextButton");
    next->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->currentIndex().row(), 999, 10000);
    next->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->currentIndex().row(), 1999, 10000);
    // Row 49999 itself matches, but the search starts after the current row and wraps to the first
    // match, 999.
    view->setCurrentIndex(model->index(49999));
    next->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->currentIndex().row(), 999, 10000);
    widget->findChild<QLineEdit*>("searchEdit")->setText("absent");
    next->click();
    QTRY_VERIFY_WITH_TIMEOUT(widget->findChild<QLabel*>("logLabel")->text().contains("introuvable"),
                             10000);
}

QTEST_MAIN(TestConsoleLog)
#include "test_consolelog.moc"
