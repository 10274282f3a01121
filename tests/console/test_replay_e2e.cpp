// A trace taken home: the console records the converter while converter-sim runs, and
// converter-sim --replay puts that recording back on the bus, where the program shows the
// same state and measurements as when it was recorded.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolewidget.h"
#include "console/filterwidget.h"
#include "recordingwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// What the control panel shows of the converter.
struct PanelReading
{
    QString state;
    double vHigh = 0;
    int inTemp = 0;
    QString warnings;
    // vHigh comes from a double spin box and is compared with qFuzzyCompare; the other readings
    // must match exactly.
    bool operator==(const PanelReading& o) const
    {
        return state == o.state && qFuzzyCompare(vHigh, o.vHigh) && inTemp == o.inTemp &&
               warnings == o.warnings;
    }
};

PanelReading readPanel(const QWidget* window)
{
    PanelReading r;
    r.state = window->findChild<QLineEdit*>("softModeLineEdit")->text();
    r.vHigh = window->findChild<QDoubleSpinBox*>("uHighDoubleSpinBox")->value();
    r.inTemp = window->findChild<QSpinBox*>("tempInSpinBox")->value();
    r.warnings = window->findChild<QTextEdit*>("warningsTextEdit")->toPlainText();
    return r;
}

QByteArray describe(const PanelReading& r)
{
    // simplified() folds the newline-separated warnings into one line for the failure message.
    return QStringLiteral("%1, %2 V, %3 °C, [%4]")
        .arg(r.state)
        .arg(r.vHigh)
        .arg(r.inTemp)
        .arg(r.warnings.simplified())
        .toUtf8();
}

} // namespace

class TestReplayEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void replayShowsTheRecordedConverter();

private:
    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<RecordingWindow> window;
    LangInfo lang;
};

void TestReplayEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath("bus.log")));
    window = std::make_unique<RecordingWindow>(&lang);
    window->show();
}

void TestReplayEndToEnd::cleanupTestCase()
{
    window.reset();
    CanStack_Close();
    sim.reset();
}

void TestReplayEndToEnd::replayShowsTheRecordedConverter()
{
    QVERIFY(sim->command("set vHigh1 412.3"));
    QVERIFY(sim->command("set inTemp -7"));
    QVERIFY(sim->command("raise highInTempWarning"));
    // Waits until the panel shows the simulated state, so what is recorded already holds it.
    QTRY_VERIFY_WITH_TIMEOUT(readPanel(window.get()).inTemp == -7 &&
                                 readPanel(window.get()).warnings.contains("highInTempWarning"),
                             15000);

    // Record every frame the converter sends.
    ConsoleWidget* console = window->consoleController()->consoleWidget();
    // Walks every object number from ObjMeas1 to ObjWarnings; click toggles, so only unchecked
    // boxes are clicked and every frame ends up displayed.
    for (int i = ObjMeas1; i <= int(ObjWarnings); ++i) {
        auto* display = console->rxFilter(catalogueFrame(uint32_t(i)))
                            ->findChild<QCheckBox*>("displayCheckbox");
        if (!display->isChecked())
            display->click();
    }
    console->findChild<QPushButton*>("enableTraceButton")->click();
    QTest::qWait(2000);
    const PanelReading recorded = readPanel(window.get());
    const QString trace = tmp.filePath("field.log");
    QSignalSpy saved(console, &ConsoleWidget::saveFinished);
    console->saveTo(trace, true);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30000);
    QCOMPARE(saved[0][0].toBool(), true);

    // Another converter state, then the recording takes the bus instead of the converter.
    QVERIFY(sim->command("set vHigh1 100"));
    QVERIFY(sim->command("clear all"));
    // The panel must first differ from the recording, so matching it after the replay can only
    // come from the replayed frames.
    QTRY_VERIFY_WITH_TIMEOUT(!(readPanel(window.get()) == recorded), 15000);
    // The live simulator is stopped before the replaying one starts, so only the recording is on
    // the bus; --loop repeats it until the panel has caught up.
    sim.reset();
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath("replay-bus.log"), {"--replay", trace, "--loop"}));
    window->reconnect();
    QTRY_VERIFY2_WITH_TIMEOUT(
        readPanel(window.get()) == recorded,
        describe(readPanel(window.get())) + " instead of " + describe(recorded), 20000);
    // The recording, and nothing of the program's own frames, came back.
    int replayed = 0;
    for (const BusLogLine& l : sim->readLog()) {
        if (l.node == QLatin1String("replay")) {
            ++replayed;
            QVERIFY(catalogueFrameByIdentifier(l.identifier, 1));
        }
    }
    // Requiring at least one replayed frame keeps the catalogue check above from passing on an
    // empty log.
    QVERIFY(replayed > 0);
}

QTEST_MAIN(TestReplayEndToEnd)
#include "test_replay_e2e.moc"
