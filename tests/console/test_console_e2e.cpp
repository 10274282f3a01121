// The console of the operator's program against converter-sim: every frame of a traced kind
// that crossed the bus is one line, none lost, none doubled.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"
#include "console/filterwidget.h"
#include "recordingwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestWindow = RecordingWindow;

int linesOf(const ConsoleModel* model, Frame* frame)
{
    int n = 0;
    for (int i = 0; i < model->lineCount(); ++i)
        n += model->line(i).frame == frame ? 1 : 0;
    return n;
}

} // namespace

class TestConsoleEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTracedFrameIsOneLine();

private:
    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TestWindow> window;
    LangInfo lang;
};

void TestConsoleEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
    sim = std::make_unique<SimProcess>();
    // Status frames every 10 ms: a few hundred meas1 frames in the window.
    QVERIFY(sim->start(tmp.filePath("bus.log"), {"--period-ms", "10"}));
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    QVERIFY(window->messages.isEmpty());
}

void TestConsoleEndToEnd::cleanupTestCase()
{
    window.reset();
    CanStack_Close();
    sim.reset();
}

void TestConsoleEndToEnd::everyTracedFrameIsOneLine()
{
    Frame* meas1 = catalogueFrame(ObjMeas1);
    Frame* control = catalogueFrame(ObjControl);
    QTRY_VERIFY_WITH_TIMEOUT(meas1->counter() > 0, 10000);

    // The window opens and closes with the converter off the bus, so no frame is in flight
    // at either edge.
    // Frames sent just before may still be on their way on a loaded machine (the receive
    // thread may wait its turn for a while): wait until the count stands still for 2 s.
    QVERIFY(sim->command("silent"));
    int before = meas1->counter();
    for (int still = 0, i = 0; still < 4 && i < 60; ++i) {
        QTest::qWait(500);
        const int now = meas1->counter();
        still = now == before ? still + 1 : 0;
        before = now;
    }
    QCOMPARE(meas1->counter(), before);

    ConsoleWidget* console = window->consoleController()->consoleWidget();
    console->findChild<QPushButton*>("enableTraceButton")->click();
    console->rxFilter(meas1)->findChild<QCheckBox*>("displayCheckbox")->click();
    console->txFilter(control)->findChild<QCheckBox*>("onChangeCheckbox")->click();
    Frame* meas4 = catalogueFrame(ObjMeas4);
    console->rxFilter(meas4)->findChild<QCheckBox*>("displayCheckbox")->click();
    const int logged = sim->framesOf(meas1->identifier).size();
    const int logged4 = sim->framesOf(meas4->identifier).size();

    QVERIFY(sim->command("speak"));
    QTest::qWait(3000);
    QVERIFY(sim->command("silent"));
    // The simulator writes its log every 100 ms: read it once it stands still.
    int onBus = -1;
    for (int i = 0; i < 20 && sim->framesOf(meas1->identifier).size() != onBus; ++i) {
        onBus = sim->framesOf(meas1->identifier).size();
        QTest::qWait(500);
    }
    const int expected = onBus - logged;
    QVERIFY2(expected > 100, qPrintable(QString::number(expected)));

    const ConsoleModel* lines = console->lines();
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(lines, meas1), expected, 10000);
    QTest::qWait(300);
    QCOMPARE(linesOf(lines, meas1), expected);
    // The control panel's sends come through too: its unchanged 20 ms frame once.
    QCOMPARE(linesOf(lines, control), 1);
    // The lines read as their frames.
    QTRY_VERIFY_WITH_TIMEOUT(lines->rowCount() == lines->lineCount(), 5000);
    int lastMeas1 = lines->lineCount() - 1;
    while (lastMeas1 > 0 && lines->line(lastMeas1).frame != meas1)
        --lastMeas1;
    QVERIFY(consoleLine(lines->line(lastMeas1)).contains(" | meas1 | 0x03300000 | iHigh : <i>"));

    // The candump log holds what was on the bus: a single product's 4-byte meas4 with its own
    // bytes, at the time the program received it.
    const QVector<BusLogLine> bus4 = sim->framesOf(meas4->identifier).mid(logged4);
    QVERIFY(!bus4.isEmpty());
    QSignalSpy saved(console, &ConsoleWidget::saveFinished);
    const QString path = tmp.filePath("trace.log");
    console->saveTo(path, true);
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 30000);
    QVERIFY(saved.at(0).at(0).toBool());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVector<QByteArray> saved4;
    QVector<double> times4;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.contains(" can0 04800000#")) {
            saved4.append(line.mid(line.indexOf('#') + 1));
            times4.append(line.mid(1, line.indexOf(')') - 1).toDouble());
        }
    }
    QCOMPARE(saved4.size(), bus4.size());
    for (int i = 0; i < bus4.size(); ++i) {
        QCOMPARE(saved4[i], bus4[i].data.toHex().toUpper());
        QVERIFY2(times4[i] >= bus4[i].seconds - 0.01 && times4[i] < bus4[i].seconds + 5,
                 qPrintable(QString("%1 against %2")
                                .arg(times4[i], 0, 'f', 6)
                                .arg(bus4[i].seconds, 0, 'f', 6)));
    }
    QCOMPARE(bus4.first().data.size(), 4);
}

QTEST_MAIN(TestConsoleEndToEnd)
#include "test_console_e2e.moc"
