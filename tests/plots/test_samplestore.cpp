// The plots' sample store and what the tab remembers: bounded rings, decimation that keeps
// every column's extremes, the CSV record, the chosen fields and their axes.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "plots/plotrecorder.h"
#include "plots/samplestore.h"
#include "plots/timewindow.h"
#include "settings/persistencemanager.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestSampleStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void bounds_data();
    void bounds();
    void decimationKeepsEveryColumnsExtremes_data();
    void decimationKeepsEveryColumnsExtremes();
    void csvWrittenAndReadBack();
    void csvFailureIsReported();
    void recorderStoresScaledValuesOfChosenFields();
    void thirdUnitIsRefusedAndChoiceIsRemembered();
    void timeWindowZoomKeepsTheAnchor();
};

// init runs before every test function; removing the settings file stops the fields chosen in one
// case from being loaded in the next.
void TestSampleStore::init()
{
    // Each case starts without remembered fields.
    QFile::remove(PersistenceManager::instance()->filePath());
}

void TestSampleStore::bounds_data()
{
    QTest::addColumn<int>("keepMs");
    QTest::addColumn<int>("maxSamples");
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("oldestMs");

    // 10 ms apart for 50 s: the last second is kept, both ends included.
    QTest::newRow("time bound") << 1000 << 100000 << 10 << 5000 << 101 << 48990;
    // Faster than the count bound allows: the newest samples only.
    QTest::newRow("count bound") << 60000 << 1000 << 1 << 5000 << 1000 << 4000;
    // 500 samples at 10 ms span under 5 s, so every sample stays and the oldest is still at 0.
    QTest::newRow("within both bounds") << 60000 << 100000 << 10 << 500 << 500 << 0;
}

void TestSampleStore::bounds()
{
    QFETCH(int, keepMs);
    QFETCH(int, maxSamples);
    QFETCH(int, periodMs);
    QFETCH(int, samples);
    SampleStore store(keepMs, maxSamples);
    store.addSeries("a", "V");
    for (int i = 0; i < samples; ++i)
        store.append(0, int64_t(i) * periodMs, double(i));
    QTEST(store.count(0), "kept");
    QTEST(int(store.timeAt(0, 0)), "oldestMs");
    // The newest sample is the last one appended, its value with it.
    QCOMPARE(store.timeAt(0, store.count(0) - 1), int64_t(samples - 1) * periodMs);
    QCOMPARE(store.valueAt(0, store.count(0) - 1), double(samples - 1));
    // The memory held must stay within 16 bytes per sample of the count bound.
    QVERIFY(store.bytesUsed() <= qint64(maxSamples) * 16);
}

void TestSampleStore::decimationKeepsEveryColumnsExtremes_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("columns");
    QTest::newRow("many samples per column") << 20000 << 97;
    QTest::newRow("fewer samples than columns") << 50 << 300;
    QTest::newRow("one column") << 1000 << 1;
}

void TestSampleStore::decimationKeepsEveryColumnsExtremes()
{
    QFETCH(int, samples);
    QFETCH(int, columns);
    SampleStore store;
    store.addSeries("a", "A");
    // A fixed seed gives the same noise and spikes on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < samples; ++i) {
        // Noise with rare spikes, the peaks a plot must not hide.
        const double spike = random.bounded(500) == 0 ? 1000.0 * (random.bounded(2) ? 1 : -1) : 0;
        store.append(0, i * 3, random.bounded(100.0) + spike);
    }
    // With 20000 samples 3 ms apart, t0 = 15000 and t1 = 60000 - 12000 = 48000, a stretch inside
    // the stored times.
    const int64_t t0 = 3 * samples / 4;
    const int64_t t1 = 3 * samples - 3 * samples / 5;
    const QVector<QPointF> drawn = store.decimated(0, t0, t1, columns);
    // At most four points per column plus the two samples outside the edges that are checked at
    // the end.
    QVERIFY(drawn.size() <= 4 * columns + 2);
    for (int i = 1; i < drawn.size(); ++i)
        QVERIFY(drawn[i].x() >= drawn[i - 1].x());

    // For 20000 samples and 97 columns, 33000 / 97 is about 340.2 ms per column.
    const double perColumn = double(t1 - t0) / columns;
    for (int c = 0; c < columns; ++c) {
        double lo = 1e300, hi = -1e300, drawnLo = 1e300, drawnHi = -1e300;
        const auto columnOf = [&](double ms) {
            // std::min puts t == t1, which the division would place one past the end, into the
            // last column.
            return std::min(columns - 1, int((ms - t0) / perColumn));
        };
        // Brute force over every stored sample gives each column's true extremes to compare the
        // decimated ones against.
        for (int i = 0; i < store.count(0); ++i) {
            const int64_t t = store.timeAt(0, i);
            if (t >= t0 && t <= t1 && columnOf(double(t)) == c) {
                lo = std::min(lo, store.valueAt(0, i));
                hi = std::max(hi, store.valueAt(0, i));
            }
        }
        for (const QPointF& p : drawn) {
            // Decimated points carry time in seconds while the store keeps milliseconds.
            const double ms = p.x() * 1000.0;
            if (ms >= t0 && ms <= t1 && columnOf(ms) == c) {
                drawnLo = std::min(drawnLo, p.y());
                drawnHi = std::max(drawnHi, p.y());
            }
        }
        // A column with no sample keeps 1e300 on both sides, as in the 300-column case, where most
        // columns are about 0.28 ms wide and hold no sample.
        QCOMPARE(drawnLo, lo);
        QCOMPARE(drawnHi, hi);
    }
    // The line reaches both edges: a sample on each side of the stretch.
    QVERIFY(drawn.first().x() * 1000.0 < t0);
    QVERIFY(drawn.last().x() * 1000.0 > t1);
}

void TestSampleStore::csvWrittenAndReadBack()
{
    SampleStore store;
    store.addSeries("meas4.vHigh1", "V");
    store.addSeries("setpointInfos.softwareMode", "");
    // Two samples at 1000 ms share one row; at 1010 and 1500 only one series has a value, so the
    // other cell stays empty.
    store.append(0, 1000, 48.7);
    store.append(1, 1000, 2);
    store.append(0, 1010, -0.1);
    store.append(1, 1500, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("courbes.csv");
    QString error;
    QVERIFY2(store.writeCsv(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Times are written in seconds with three decimals, and a field without a unit gets no
    // parentheses in the header.
    QCOMPARE(lines, QStringList({"temps (s);meas4.vHigh1 (V);setpointInfos.softwareMode",
                                 "1.000;48.7;2", "1.010;-0.1;", "1.500;;3"}));
}

void TestSampleStore::csvFailureIsReported()
{
    QTemporaryDir dir;
    // A plain file takes the place of the directory, so creating the CSV below it must fail.
    QFile blocker(dir.filePath("notADirectory"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SampleStore store;
    store.addSeries("a", "V");
    store.append(0, 0, 1.0);
    QString error;
    // writeCsv returns false and fills in the error text instead of writing silently nowhere.
    QVERIFY(!store.writeCsv(dir.filePath("notADirectory/courbes.csv"), &error));
    QVERIFY(!error.isEmpty());
}

void TestSampleStore::recorderStoresScaledValuesOfChosenFields()
{
    PlotRecorder recorder(frameCatalogue());
    QVERIFY(recorder.setChosen("meas4.vHigh1", true).isEmpty());
    QVERIFY(recorder.setChosen("meas3.inCoolTemp", true).isEmpty());
    // meas4: vHigh1, vLow1, ...; meas3: a signed temperature.
    recorder.FrameReceived(catalogueFrame(ObjMeas4), {4870, 241, 0, 0});
    recorder.FrameReceived(catalogueFrame(ObjMeas3), {uint32_t(-5), 0, 0, 0});
    // ObjMeas1 was not chosen, so this frame must add neither a series nor a sample.
    recorder.FrameReceived(catalogueFrame(ObjMeas1), {1, 2, 3, 4}); // not chosen
    const SampleStore& store = recorder.store();
    QCOMPARE(store.seriesCount(), 2);
    QCOMPARE(store.count(0), 1);
    // The raw 4870 is stored scaled as 487.0, and the wrapped uint32_t(-5) as -5.0.
    QCOMPARE(store.valueAt(0, 0), 487.0);
    QCOMPARE(store.valueAt(1, 0), -5.0);
    // The first unit, V, takes the left axis (0); the second, °C, takes axis 1.
    QCOMPARE(recorder.axisOf(0), 0);
    QCOMPARE(recorder.axisOf(1), 1);
    QCOMPARE(recorder.axisUnit(1), QString::fromUtf8("\u00B0C"));
    // A hidden tab redraws nothing.
    QVERIFY(!recorder.isDisplayed());
}

void TestSampleStore::thirdUnitIsRefusedAndChoiceIsRemembered()
{
    {
        // The block destroys the first recorder before the second one reads the saved settings.
        PlotRecorder recorder(frameCatalogue());
        QVERIFY(recorder.setChosen("meas4.vHigh1", true).isEmpty());
        QVERIFY(recorder.setChosen("meas1.iHigh", true).isEmpty());
        QVERIFY(recorder.setChosen("meas4.vLow1", true).isEmpty()); // V again: left axis
        // V and A already hold both axes, so a third unit such as W is refused with a message.
        QVERIFY(!recorder.setChosen("meas2.pLow", true).isEmpty()); // W: no axis left
        // A field missing from the catalogue is refused as well and adds no series.
        QVERIFY(!recorder.setChosen("meas9.nothing", true).isEmpty());
        QCOMPARE(recorder.seriesCount(), 3);
        recorder.settings().spanSeconds = 120;
        QVERIFY(PersistenceManager::instance()->saveAll());
    }
    PlotRecorder again(frameCatalogue());
    // The remembered fields come back in the order they were chosen, without the refused ones.
    QCOMPARE(again.settings().fields, QStringList({"meas4.vHigh1", "meas1.iHigh", "meas4.vLow1"}));
    QCOMPARE(again.seriesCount(), 3);
    QCOMPARE(again.settings().spanSeconds, 120u);
    // Unchecking removes the field from the remembered list; the other two keep their order.
    QVERIFY(again.setChosen("meas1.iHigh", false).isEmpty());
    QCOMPARE(again.settings().fields, QStringList({"meas4.vHigh1", "meas4.vLow1"}));

    // A hand-edited entry: unreadable keys and values fall back, the rest is kept.
    PlotSettings edited;
    // The duplicate vHigh1 and the unreadable "../x" are dropped; 99999 seconds is not kept and
    // the span returns to 60.
    edited.fromMap({{"fields", "meas4.vHigh1 ../x  meas4.vHigh1 meas1.iLow"},
                    {"spanSeconds", "99999"},
                    {"leftMin", "nan"},
                    {"leftMax", "-3"}});
    QCOMPARE(edited.fields, QStringList({"meas4.vHigh1", "meas1.iLow"}));
    QCOMPARE(edited.spanSeconds, 60u);
    // Neither "nan" nor -3 is kept: the left axis comes back as 0 to 100.
    QCOMPARE(edited.axisMin[0], 0.0);
    QCOMPARE(edited.axisMax[0], 100.0);
}

void TestSampleStore::timeWindowZoomKeepsTheAnchor()
{
    TimeWindow w;
    w.setSpan(60);
    QVERIFY(w.following());
    // A window that follows ends at the current time: 100 - 60 = 40.
    QCOMPARE(w.start(100), 40.0);
    // 70 sits halfway along 40 to 100, so the 30-second window keeps it halfway and becomes 55 to
    // 85.
    w.zoom(0.5, 70.0, 100.0); // the anchor stays at the same place on screen
    QVERIFY(!w.following());
    QCOMPARE(w.span(), 30.0);
    // After zooming, the window no longer follows, so the current time of 200 leaves it at 55 to
    // 85.
    QCOMPARE(w.start(200), 55.0);
    QCOMPARE(w.end(200), 85.0);
    // Panning by -5 shifts it to 50 to 80, whatever the current time.
    w.pan(-5, 200);
    QCOMPARE(w.end(500), 80.0);
    // resume makes it follow again: the end is the current time, 500.
    w.resume();
    QCOMPARE(w.end(500), 500.0);
}

QTEST_GUILESS_MAIN(TestSampleStore)
#include "test_samplestore.moc"
