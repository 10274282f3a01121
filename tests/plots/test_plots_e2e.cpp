// The "Courbes" tab of the real window against converter-sim: V High driven along a ramp is
// stored sample for sample as it crossed the bus, and the drawn curve follows it without a
// jump larger than the ramp makes in one display step.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "plots/plotscontroller.h"
#include "plots/plotswidget.h"
#include "plots/plotview.h"
#include "recordingwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kFrom = 100.0;
constexpr double kTo = 400.0;
constexpr double kSeconds = 3.0;

double newestValue(const SampleStore& store)
{
    return store.count(0) > 0 ? store.valueAt(0, store.count(0) - 1) : -1.0;
}

} // namespace

class TestPlotsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rampIsStoredAndDrawn();

private:
    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<ExpertRecordingWindow> window;
    LangInfo lang;
};

void TestPlotsEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath("bus.log"), {"--period-ms", "10"}));
    window = std::make_unique<ExpertRecordingWindow>(&lang);
    window->resize(1024, 768);
    window->show();
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    QVERIFY(window->messages.isEmpty());
}

void TestPlotsEndToEnd::cleanupTestCase()
{
    window.reset();
    CanStack_Close();
    sim.reset();
}

void TestPlotsEndToEnd::rampIsStoredAndDrawn()
{
    PlotsController* plots = window->plotsController();
    PlotsWidget* widget = plots->plotsWidget();
    const PlotRecorder* recorder = plots->recorder();
    Frame* meas4 = catalogueFrame(ObjMeas4);

    // The user ticks meas4 > vHigh1 and shows ten seconds.
    auto* tree = widget->findChild<QTreeWidget*>("fieldTree");
    const auto items = tree->findItems("vHigh1", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->parent()->text(0), QString("meas4"));
    items[0]->setCheckState(0, Qt::Checked);
    QCOMPARE(recorder->seriesCount(), 1);
    widget->findChild<QSpinBox*>("spanBox")->setValue(10);

    // Only the shown tab redraws.
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    QVERIFY(!recorder->isDisplayed());
    tabs->setCurrentIndex(tabs->count() - 1);
    QVERIFY(recorder->isDisplayed());

    const SampleStore& store = recorder->store();
    // The converter reports its true voltage through its (uncalibrated) measurement chain: the
    // ends of the ramp are what it reports for FROM and TO.
    QVERIFY(sim->command("set vHigh1 100"));
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(newestValue(store) - kFrom) < 10.0, 15000);
    QTest::qWait(500);
    const double reportedFrom = newestValue(store);
    // From here every frame that crosses the bus is counted on both sides.
    QVERIFY(sim->command("silent"));
    QTest::qWait(300);
    const int stored = store.count(0);
    const int logged = sim->framesOf(meas4->identifier).size();

    QVERIFY(sim->command(
        QStringLiteral("ramp vHigh1 %1 %2 %3").arg(kFrom).arg(kTo).arg(kSeconds).toLatin1()));
    QVERIFY(sim->command("speak"));
    QTRY_VERIFY_WITH_TIMEOUT(newestValue(store) > reportedFrom * kTo / kFrom - 20.0, 20000);
    QTest::qWait(500);
    QVERIFY(sim->command("silent"));
    const double reportedTo = newestValue(store);

    // Every meas4 on the bus is one stored sample with its value, none thinned.
    const auto frames = sim->framesOf(meas4->identifier);
    const int sent = frames.size() - logged;
    QVERIFY2(sent > 200, qPrintable(QString::number(sent)));
    QTRY_COMPARE_WITH_TIMEOUT(store.count(0) - stored, sent, 10000);
    for (int k = 0; k < sent; ++k) {
        const QByteArray& d = frames[logged + k].data;
        const double onBus = double(uint8_t(d[0]) | (uint8_t(d[1]) << 8)) * 0.1;
        QCOMPARE(store.valueAt(0, stored + k), onBus);
    }

    // The drawn curve: from the start to the end of the ramp, no step larger than the ramp
    // climbs in one display period (the sim's 10 ms frames make far smaller ones).
    QTest::qWait(3 * PlotRecorder::kDisplayPeriodMs);
    PlotView* view = widget->view();
    const QVector<QPointF> drawn = view->curveData(0);
    QVERIFY(drawn.size() > 50);
    // From the last sample before the ramp on; the plant's own voltage came before.
    const double rampStart = double(store.timeAt(0, stored - 1)) / 1000.0;
    double lowest = 1e9, highest = -1e9, largestStep = 0;
    for (int i = 0; i < drawn.size(); ++i) {
        if (drawn[i].x() < rampStart)
            continue;
        lowest = std::min(lowest, drawn[i].y());
        highest = std::max(highest, drawn[i].y());
        if (i > 0 && drawn[i - 1].x() >= rampStart)
            largestStep = std::max(largestStep, std::fabs(drawn[i].y() - drawn[i - 1].y()));
    }
    const double slope = (reportedTo - reportedFrom) / kSeconds;
    QVERIFY2(std::fabs(lowest - reportedFrom) < 0.5, qPrintable(QString::number(lowest)));
    QVERIFY2(std::fabs(highest - reportedTo) < 0.5, qPrintable(QString::number(highest)));
    QVERIFY2(largestStep <= slope * PlotRecorder::kDisplayPeriodMs / 1000.0,
             qPrintable(QString::number(largestStep)));

    // "Enregistrer": every kept sample in the CSV, the view beside it.
    QSignalSpy saved(plots, &PlotsController::saveFinished);
    const QString csvPath = tmp.filePath("courbes.csv");
    plots->save(csvPath);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30000);
    QCOMPARE(saved[0][0].toString(), QString());
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    QCOMPARE(rows.first(), QByteArray("temps (s);meas4.vHigh1 (V)"));
    QCOMPARE(rows.size() - 2, store.count(0)); // the header and the empty end
    QCOMPARE(rows[rows.size() - 2].split(';').last().toDouble(), reportedTo);
    QVERIFY(QImage(tmp.filePath("courbes.png")).width() > 100);

    // A hidden tab keeps storing but stops redrawing.
    tabs->setCurrentIndex(0);
    QVERIFY(!recorder->isDisplayed());
    QVERIFY(sim->command("speak"));
    const int before = store.count(0);
    QTRY_VERIFY_WITH_TIMEOUT(store.count(0) > before + 20, 10000);
    QVERIFY(window->messages.isEmpty());
}

QTEST_MAIN(TestPlotsEndToEnd)
#include "test_plots_e2e.moc"
