// Every measurement plotted in the unit and scale the control panel shows it in: the same
// frame goes to the panel and to the plots' recorder, and the numbers must agree.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidget.h"
#include "control/controlwidgetcontroller.h"
#include "fakeadapter.h"
#include "plots/plotrecorder.h"

#include <QtTest>
#include <QtWidgets>

namespace {
// Frames received are dropped; initTestCase needs only the object that CanStack_Receive returns.
void ignoreReception(uint32_t, uint32_t) {}
} // namespace

class TestPlotScaling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measurementMatchesThePanel_data();
    void measurementMatchesThePanel();
};

void TestPlotScaling::initTestCase()
{
    // The C locale keeps the spin boxes' text, whose suffix is checked at the end, independent of
    // the machine's language.
    QLocale::setDefault(QLocale::c());
    // The fake adapter is installed before CanStack_Init so that the stack reads the frames pushed
    // below.
    FakeAdapter::install();
    QVERIFY(CanStack_Init());
    CanStack_SetReceiveCallback(ignoreReception);
    // A double product's meas4, so the panel shows the second board's voltages too.
    FakeAdapter::push(0x4800000, {0, 0, 0, 0, 0, 0, 0, 0});
    // CanStack_Receive decodes the pushed frame and returns the catalogue object it matched.
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjMeas4));
    // A control type is set, so the panel shows the current limit.
    FakeAdapter::push(0x7900000, {1, 7, 0, 0, 0, 0, 0, 0});
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjControlInfos));
}

void TestPlotScaling::measurementMatchesThePanel_data()
{
    QTest::addColumn<uint>("object");
    QTest::addColumn<QVector<uint32_t>>("values");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("panelWidget");
    QTest::addColumn<QString>("unit");

    using V = QVector<uint32_t>;
    // Raw field values as the frame decoder would hand them over; each row picks one field of the
    // same vector.
    const V meas1{1234, 56, 789, 10};
    QTest::newRow("I High") << uint(ObjMeas1) << meas1 << "iHigh"
                            << "iHighDoubleSpinBox"
                            << "A";
    QTest::newRow("I Low") << uint(ObjMeas1) << meas1 << "iLow"
                           << "iLowDoubleSpinBox"
                           << "A";
    QTest::newRow("I High2") << uint(ObjMeas1) << meas1 << "iHigh2"
                             << "iHighDoubleSpinBox_2"
                             << "A";
    QTest::newRow("I Low2") << uint(ObjMeas1) << meas1 << "iLow2"
                            << "iLowDoubleSpinBox_2"
                            << "A";
    const V meas2{1500, 30000};
    QTest::newRow("P Low") << uint(ObjMeas2) << meas2 << "pLow"
                           << "pLowSpinBox"
                           << "W";
    QTest::newRow("P High") << uint(ObjMeas2) << meas2 << "pHigh"
                            << "pHighSpinBox"
                            << "W";
    // uint32_t(-5) and uint32_t(-40) wrap to large unsigned numbers, so both the panel and the
    // recorder must read these fields as signed temperatures.
    const V meas3{uint32_t(-5), 40, uint32_t(-40), 125};
    const QString degrees = QString::fromUtf8("\u00B0C");
    QTest::newRow("Temp in") << uint(ObjMeas3) << meas3 << "inCoolTemp"
                             << "tempInSpinBox" << degrees;
    QTest::newRow("Temp out") << uint(ObjMeas3) << meas3 << "outCoolTemp"
                              << "tempOutSpinBox" << degrees;
    QTest::newRow("Temp in2") << uint(ObjMeas3) << meas3 << "inCoolTemp2"
                              << "tempIn2SpinBox" << degrees;
    QTest::newRow("Temp out2") << uint(ObjMeas3) << meas3 << "outCoolTemp2"
                               << "tempOut2SpinBox" << degrees;
    const V meas4{4870, 241, 4860, 242};
    QTest::newRow("V High") << uint(ObjMeas4) << meas4 << "vHigh1"
                            << "uHighDoubleSpinBox"
                            << "V";
    QTest::newRow("V Low") << uint(ObjMeas4) << meas4 << "vLow1"
                           << "uLowDoubleSpinBox"
                           << "V";
    QTest::newRow("V High2") << uint(ObjMeas4) << meas4 << "vHigh2"
                             << "uHighDoubleSpinBox_2"
                             << "V";
    QTest::newRow("V Low2") << uint(ObjMeas4) << meas4 << "vLow2"
                            << "uLowDoubleSpinBox_2"
                            << "V";
    // The first two values repeat the 1 and 7 of the control-infos frame pushed in initTestCase;
    // 123 is the raw current limit.
    QTest::newRow("current limit") << uint(ObjControlInfos) << V{1, 7, 123, 0} << "currentLimit"
                                   << "actualCurrentLimSpinBox"
                                   << "A";
}

void TestPlotScaling::measurementMatchesThePanel()
{
    QFETCH(uint, object);
    QFETCH(QVector<uint32_t>, values);
    QFETCH(QString, field);
    QFETCH(QString, panelWidget);
    Frame* frame = catalogueFrame(object);

    QWidget page;
    ControlWidgetController panel(&page);
    // With periodic sending off, the panel writes no frames onto the fake bus during the test.
    panel.disablePeriodicTx(true);
    panel.setExpertMode(true);
    for (int i = 0; i < 6; ++i)
        panel.tick(); // the panel's next update is due
    // The panel receives the very frame and values the recorder gets below, so the two results can
    // only differ by scaling.
    panel.FrameReceived(frame, values);
    auto* shown = panel.controlWidget()->findChild<QAbstractSpinBox*>(panelWidget);
    QVERIFY(shown);
    double panelValue = 0.0;
    // Some fields show in a QDoubleSpinBox and others in a QSpinBox; the integer case is read
    // through the base value as a double.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(shown))
        panelValue = d->value();
    else
        panelValue = qobject_cast<QSpinBox*>(shown)->value();

    // A recorder knowing only this frame is enough to choose its field.
    PlotRecorder recorder({frame});
    const QString key = frame->name + '.' + field;
    // setChosen returns an empty string on success and an error text otherwise.
    QVERIFY(recorder.setChosen(key, true).isEmpty());
    recorder.FrameReceived(frame, values);
    QCOMPARE(recorder.store().count(0), 1);
    // Exact equality: one raw value must give the same number on the plot as the panel shows.
    QCOMPARE(recorder.store().valueAt(0, 0), panelValue);
    QTEST(recorder.seriesField(0).unit, "unit");
    // The panel's text ends with the recorder's unit, so a plot axis and the panel name it the
    // same way.
    QVERIFY(shown->text().endsWith(recorder.seriesField(0).unit));
}

QTEST_MAIN(TestPlotScaling)
#include "test_plotscaling.moc"
