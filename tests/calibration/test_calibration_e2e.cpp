// Calibrations made through the program's window against converter-sim, whose measurement
// chains read a few percent off: the operator's true values go in, the converter's reading
// comes out true.
#include "app/application.h"
#include "app/mainwindow.h"
#include "calibration/calibrationwidget.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidgetcontroller.h"
#include "parameters/parametermanager.h"
#include "recordingwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// These are identifiers looked up in the simulator's bus log on channel "pcan-usb1". kControlId
// frames are the control panel's periodic commands that the tab tests count.
const uint32_t kMaintenanceId = 0xB00000;
const uint32_t kParamReqId = 0x8300000;
const uint32_t kAlarmResetId = 0x5B00000;
const uint32_t kControlId = 0x100000;
// A parameter request whose first byte is this value counts as a save.
// refusedOffsetKeepsTheOldPair reads first byte 2 as an update, with the parameter id in byte 1
// and a little-endian 32-bit value from byte 3.
const uint8_t kSaveAction = 3;
// This is the title of the box "Terminer" shows first. The box answerer clicks Cancel on it when
// declineConfirmation is set, and finish() expects it and drops it.
const char* const kConfirmation = "Confirmation de la calibration";

using TestWindow = ExpertRecordingWindow;

} // namespace

// Each test calls start(), which launches a simulator and an expert window. It then drives the
// calibration tab through widget names and checks the outcome in three places: the simulator's
// JSON status, its parameter file and its bus log. cleanup() tears all of it down again.
class TestCalibrationEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void voltageOfTheProduct();
    void currentInOpenLoop();
    void currentOfPowerBoardTwo();
    void voltageOfADoubleProductGoesToBothBoards();
    void refusedOffsetKeepsTheOldPair();
    void converterStaysOutOfMaintenance();
    void unreadOffsetStopsTheSplitCalibration();
    void leavingTheTabUndoesTheOpenLoop();
    void cancelOnPowerBoardTwoUndoesTheOpenLoop();
    void leavingTheTabDrivesNothingUnlessCalibrating();
    void failedOpenLoopResetIsNotSaved();
    void lostWriteAnswerIsPutBack();
    void failedStartUndoesTheStart();
    void modeChangeOrCloseCancels_data();
    void modeChangeOrCloseCancels();
    void currentRefusedWhileTheModeIsNotSet();
    void absurdTrueValuesAreRefused_data();
    void absurdTrueValuesAreRefused();
    void pairChangedMeanwhileIsRefused();
    void confirmationDeclinedWritesNothing();

private:
    // start() must come first in each test. It names the status, parameter and log files after the
    // running test function and waits until the converter reports STANDBY.
    void start(const QStringList& simArgs, bool sendModeRequest = true);
    QJsonObject status() const;
    double measurement(const char* chain, const char* what) const;
    int parameter(int id) const;
    QMap<int, uint32_t> savedParameters() const;
    void setTrueValue(const char* chain, double value);
    void validatePoint(int point, const char* chain);
    void chooseConverterMode(uint32_t mode);
    // "Terminer", whose first box is the confirmation; it is taken off `boxes`.
    void finish();
    // Counts every logged frame with this identifier on "pcan-usb1". Tests compare a count taken
    // before an action with one taken after it.
    int framesOnBus(uint32_t identifier) const
    {
        return sim->framesOf(identifier, "pcan-usb1").size();
    }
    int saveRequestsOnBus() const;
    // The simulator's bus log holds every frame up to the answer to a command.
    void completeBusLog() { QVERIFY(sim->command("accept read 128")); }
    void startNorelCurrent(int measure);
    // The lookup searches only inside the CalibrationWidget, so a name such as "measureComboBox"
    // resolves within that widget's children. An unknown name gives nullptr.
    template <typename T> T* cal(const char* name) const
    {
        return window->findChild<CalibrationWidget*>()->findChild<T*>(name);
    }

    // One temporary folder serves the whole run. Each test's files carry the test's name, so a
    // test that writes its .params file before start() must use exactly that name.
    QTemporaryDir tmp;
    // cleanup() resets the window first, then closes the CAN stack, and only then stops the
    // simulator.
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TestWindow> window;
    // The window is given this object's address. The window is destroyed in cleanup() after each
    // test, so lang lives longer than it.
    LangInfo lang;
    // start() sets both paths. status() and savedParameters() reopen the files on every call, so
    // they always show the simulator's latest output.
    QString statusPath;
    QString paramsPath;
    // The calibration's own boxes, answered by a timer while they wait: OK, or Cancel for
    // the confirmation when `declineConfirmation` is set.
    QStringList boxes;
    // The timer polls every 50 ms for a modal box. The calibration's boxes wait in their own event
    // loop while open, and this timer is what answers them.
    QTimer boxAnswerer;
    bool declineConfirmation = false;
    // Control frames the control panel had sent when the last box opened.
    int controlSent = 0;
    // controlSent counts "control" frames the panel has emitted since start(). controlSentAtBox
    // freezes that count when a box is answered, which shows whether the panel kept sending while
    // the calibration waited before the box.
    int controlSentAtBox = 0;
};

// This runs once before all tests. The box answerer it starts keeps running through every test and
// cleanup.
void TestCalibrationEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
    boxAnswerer.setInterval(50);
    connect(&boxAnswerer, &QTimer::timeout, this, [this] {
        // Only QMessageBox is handled; any other modal widget is left alone. Each box is recorded
        // as "title: text" before it is answered, which is the form the tests compare.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + ": " + box->text();
            controlSentAtBox = controlSent;
            // The answer is OK by default and Cancel for a declined confirmation. If the box lacks
            // the chosen button, button() gives nullptr and the box is accepted instead.
            QAbstractButton* answer = box->button(QMessageBox::Ok);
            if (declineConfirmation && box->windowTitle() == kConfirmation)
                answer = box->button(QMessageBox::Cancel);
            if (answer)
                answer->click();
            else
                box->accept();
        }
    });
    boxAnswerer.start();
}

// Teardown runs in reverse order of start(): window, then CAN stack, then simulator. Clearing
// boxes and the decline flag keeps one test's boxes out of the next.
void TestCalibrationEndToEnd::cleanup()
{
    window.reset();
    CanStack_Close();
    sim.reset();
    boxes.clear();
    declineConfirmation = false;
}

void TestCalibrationEndToEnd::start(const QStringList& simArgs, bool sendModeRequest)
{
    // currentTestFunction gives the slot name. voltageOfTheProduct, for example, uses
    // voltageOfTheProduct.json, .params and .log. Rows of a data-driven test share these names
    // inside the one temporary folder.
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    statusPath = tmp.filePath(name + ".json");
    paramsPath = tmp.filePath(name + ".params");
    {
        // A generous CAN time-out (PAR_PARAM_CAN_TIMEOUT, 0.1 s): a test machine that stalls
        // the program for a moment must not send the converter into emergency.
        QFile f(paramsPath);
        // Append keeps any lines the test wrote before start(). refusedOffsetKeepsTheOldPair ends
        // up with a file reading "5 29500", "6 120", "58 600".
        QVERIFY(f.open(QIODevice::Append));
        f.write("58 600\n");
    }
    sim = std::make_unique<SimProcess>();
    // The converter's own status period: the calibration waits for the state it reports.
    QVERIFY(sim->start(tmp.filePath(name + ".log"),
                       QStringList{"--status", statusPath, "--params", paramsPath} + simArgs));
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    // displayExpertMode toggles. Here it enters expert mode; modeChangeOrCloseCancels calls it a
    // second time to leave.
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    // Before the first tick: the converter keeps the mode it started with.
    if (!sendModeRequest)
        window->controlController()->disableTxModeRequest(true);
    // The count is reset before connecting, so it covers only this test's window. The lambda adds
    // one for each sent frame named "control" and nothing for any other frame.
    controlSent = 0;
    connect(window->controlController(), &ControlWidgetController::FrameSentEvent, this,
            [this](Frame* f) { controlSent += f->name == QLatin1String("control"); });
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    // The calibration tab is made current here because leaving it is what cancels a calibration in
    // the tab tests.
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabCalibration"));
    // The converter's own word, not the screen's initial text.
    Field& softwareMode = catalogueFrame(ObjSetpointInfos)->fields[0];
    // Both waits allow 10 s, longer than the 5 s used elsewhere, because the simulator has only
    // just started.
    QTRY_COMPARE_WITH_TIMEOUT(softwareMode.getter(), 1u, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("STANDBY"),
                              10000);
    // The simulator has now written at least one status file, and the window has raised no message
    // of its own while starting.
    QTRY_VERIFY_WITH_TIMEOUT(!status().isEmpty(), 10000);
    QVERIFY(window->messages.isEmpty());
}

// A missing or unreadable file gives an empty object, and so does text that is not valid JSON.
// start() waits until the object is no longer empty.
QJsonObject TestCalibrationEndToEnd::status() const
{
    QFile f(statusPath);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

double TestCalibrationEndToEnd::measurement(const char* chain, const char* what) const
{
    // -1e9 is returned when the chain or the field is absent from the status.
    return status()["measurements"].toObject()[chain].toObject()[what].toDouble(-1e9);
}

int TestCalibrationEndToEnd::parameter(int id) const
{
    // The result is -1 when the status has no "parameters" array or the id lies past its end. Out
    // of range, at() gives an undefined value whose toInt() returns the default.
    return status()["parameters"].toArray().at(id).toInt(-1);
}

// Lines that don't split into exactly two words after simplified() are skipped, as are lines
// starting with '#'; that includes the empty piece after the final newline. A later line for the
// same id wins. For "5 29500\n6 120\n58 600\n" the map is {5: 29500, 6: 120, 58: 600}.
QMap<int, uint32_t> TestCalibrationEndToEnd::savedParameters() const
{
    QMap<int, uint32_t> out;
    QFile f(paramsPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() == 2 && !line.startsWith('#'))
            out[w[0].toInt()] = w[1].toUInt();
    }
    return out;
}

void TestCalibrationEndToEnd::setTrueValue(const char* chain, double value)
{
    // The simulator is sent "set <chain> <value>", and the wait then lasts until its own status
    // reports that true value.
    QVERIFY(sim->command(QByteArray("set ") + chain + ' ' + QByteArray::number(value)));
    QTRY_COMPARE_WITH_TIMEOUT(measurement(chain, "true"), value, 5000);
    // A few status frames made after the change are in the CAN stack.
    Frame* meas1 = catalogueFrame(ObjMeas1);
    // The frame counter is sampled once; going from 41 to 44, for instance, satisfies the wait.
    // The reading the calibration takes next then comes from after the change.
    const int after = meas1->counter() + 3;
    QTRY_VERIFY_WITH_TIMEOUT(meas1->counter() >= after, 5000);
}

void TestCalibrationEndToEnd::validatePoint(int point, const char* chain)
{
    // The reference instrument: the simulator's true value.
    const double truth = measurement(chain, "true");
    // Point n uses "inputMeasure<n>" and "measure<n>Button". The true value is typed just as the
    // operator would type a reference reading.
    const QByteArray n = QByteArray::number(point);
    cal<QDoubleSpinBox>("inputMeasure" + n)->setValue(truth);
    cal<QPushButton>("measure" + n + "Button")->click();
}

void TestCalibrationEndToEnd::chooseConverterMode(uint32_t mode)
{
    auto* combo = window->findChild<QComboBox*>("controlModeCombo");
    combo->setCurrentIndex(combo->findData(mode));
    // Only mode 2 is expected to show as BOOST; every other mode is expected to show as BUCK.
    const QString text = mode == 2 ? "BOOST" : "BUCK";
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("controlModeLinEdit")->text(), text, 5000);
}

void TestCalibrationEndToEnd::finish()
{
    // This is the index of the first new box, so boxes from earlier in the test stay in place.
    // Once the confirmation is removed, the outcome box takes its index.
    const int before = boxes.size();
    cal<QPushButton>("finishButton")->click();
    QVERIFY2(boxes.size() > before, "no confirmation");
    QVERIFY2(boxes[before].startsWith(kConfirmation), qPrintable(boxes[before]));
    boxes.removeAt(before);
}

int TestCalibrationEndToEnd::saveRequestsOnBus() const
{
    int n = 0;
    for (const BusLogLine& line : sim->framesOf(kParamReqId, "pcan-usb1"))
        n += !line.data.isEmpty() && uint8_t(line.data[0]) == kSaveAction;
    return n;
}

// "Norel" and a current chosen in boost mode: the calibration enables the open loop.
void TestCalibrationEndToEnd::startNorelCurrent(int measure)
{
    // Mode 2 is boost, the mode in which a Norel current calibration forces the open loop.
    chooseConverterMode(2);
    cal<QComboBox>("productSelect")->setCurrentIndex(1);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(measure);
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    // Parameter 30 at 1 and control type 122 in the status are the two signs of the open loop that
    // the open-loop tests check throughout.
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);
}

// The V High chain reads more than 2 V off at 400 V before the calibration. After two points at
// 380 V and 420 V it must read within 0.1 V at 400 V, a point between the two.
void TestCalibrationEndToEnd::voltageOfTheProduct()
{
    start({});
    // Parameters 5 and 6 hold the V High pair. The test only requires that at least one of them
    // changes.
    const int gainBefore = parameter(5);
    const int offsetBefore = parameter(6);
    setTrueValue("vHigh1", 400);
    QVERIFY2(std::fabs(measurement("vHigh1", "reported") - 400) > 2.0, "the chain reads true");

    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    // The log offset is taken before the click, so indexing from it reaches only this
    // calibration's two requests.
    const int maintenanceBefore = sim->framesOf(kMaintenanceId, "pcan-usb1").size();
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    // Into maintenance to read the chain, out again for the operator: one request each, to
    // the control panel of the current mode only.
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(framesOnBus(kMaintenanceId) - maintenanceBefore, 2, 5000);
    const QVector<BusLogLine> requests = sim->framesOf(kMaintenanceId, "pcan-usb1");
    QCOMPARE(int(requests[maintenanceBefore].data[0]), 1);
    QCOMPARE(int(requests[maintenanceBefore + 1].data[0]), 2);

    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    QVERIFY(cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());

    // A second point at the first one's reading gives no slope: refused, still on point 2.
    validatePoint(2, "vHigh1");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString::fromUtf8("même lecture")), qPrintable(boxes[0]));
    QVERIFY(cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(!cal<QPushButton>("finishButton")->isEnabled());
    // The box is cleared here so the later exact comparison sees only the outcome of finish().
    boxes.clear();

    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");
    QVERIFY(!cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(cal<QPushButton>("finishButton")->isEnabled());

    finish();
    QCOMPARE(boxes, QStringList{QString::fromUtf8(
                        "Informations: La procédure de calibration s'est correctement déroulée.")});
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QPushButton>("finishButton")->isEnabled());

    // Saved, and what the converter works with.
    const QMap<int, uint32_t> saved = savedParameters();
    // If neither the gain nor the offset had changed, the test could not tell a completed
    // calibration from one that did nothing.
    QVERIFY(int(saved.value(5)) != gainBefore || int(saved.value(6)) != offsetBefore);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(5), int(saved.value(5)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(6), int(saved.value(6)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);

    setTrueValue("vHigh1", 400);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("vHigh1", "reported") - 400) <= 0.1, 5000);
}

// This is the two-point flow on I Low of a Norel product in boost. After finish() the open loop is
// off again, and 0 is saved for parameter 30 next to the new pair in 7 and 8.
void TestCalibrationEndToEnd::currentInOpenLoop()
{
    start({});
    chooseConverterMode(2); // boost: the converter reports I Low with the opposite sign
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000); // open loop enabled for the calibration
    // The control panel regulates in open loop meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);

    setTrueValue("iLow1", 20);
    validatePoint(1, "iLow1");
    setTrueValue("iLow1", 60);
    validatePoint(2, "iLow1");
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    // Turning the open loop off takes effect on the converter, and the control type leaves 122.
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    const QMap<int, uint32_t> saved = savedParameters();
    QCOMPARE(saved.value(30), 0u);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(7), int(saved.value(7)), 5000); // ILOW_GAIN_BOOST
    QTRY_COMPARE_WITH_TIMEOUT(parameter(8), int(saved.value(8)), 5000);

    setTrueValue("iLow1", 40);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("iLow1", "reported") - 40) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::currentOfPowerBoardTwo()
{
    // A double product of hardware version 3 asks for the power board in a second selection step.
    start({"--double", "--hw-version", "3"});
    chooseConverterMode(2);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(2); // I High, Pelo
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    // A double product of hardware version 3: the operator chooses the board first.
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    // Until the board is chosen, only the second select button is enabled.
    QVERIFY(cal<QPushButton>("measureSelectButton_2")->isEnabled());
    QVERIFY(!cal<QPushButton>("measureSelectButton")->isEnabled());
    cal<QComboBox>("measureComboBox_2")->setCurrentIndex(2); // Power board 2
    cal<QPushButton>("measureSelectButton_2")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    // calibrationTarget 2 in the status shows the simulator directed the calibration at board 2.
    QTRY_COMPARE_WITH_TIMEOUT(status()["calibrationTarget"].toInt(), 2, 5000);

    // The product's gain is kept so the test can show that calibrating board 2 left it alone.
    const int productGain = parameter(11);
    setTrueValue("iHigh2", 5);
    validatePoint(1, "iHigh2");
    setTrueValue("iHigh2", 15);
    validatePoint(2, "iHigh2");
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    // PAR_PARAM_IHIGH2_GAIN_BOOST / _OFFSET_BOOST, saved; the product's chain is untouched.
    const QMap<int, uint32_t> saved = savedParameters();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(13), int(saved.value(13)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(14), int(saved.value(14)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(11), productGain, 5000);
    setTrueValue("iHigh2", 10);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("iHigh2", "reported") - 10) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::voltageOfADoubleProductGoesToBothBoards()
{
    // Hardware version 2: no choice of board; both boards' V Low chains get the pair.
    start({"--double", "--hw-version", "2"});
    cal<QComboBox>("measureComboBox")->setCurrentIndex(1); // V Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    setTrueValue("vLow1", 40);
    validatePoint(1, "vLow1");
    setTrueValue("vLow1", 56);
    validatePoint(2, "vLow1");
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    const QMap<int, uint32_t> saved = savedParameters();
    // The second board's saved pair (105, 106) must equal the first board's (3, 4).
    QCOMPARE(saved.value(105), saved.value(3)); // PAR_PARAM_VLOW2_GAIN, PAR_PARAM_VLOW_GAIN
    QCOMPARE(saved.value(106), saved.value(4));
    QTRY_COMPARE_WITH_TIMEOUT(parameter(105), int(saved.value(3)), 5000);
    setTrueValue("vLow1", 48);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("vLow1", "reported") - 48) <= 0.1, 5000);
}

// The simulator refuses the write of parameter 6 after the new gain has gone in. The calibration
// must then write the old gain back, show one error box, and leave the old pair both in effect and
// saved.
void TestCalibrationEndToEnd::refusedOffsetKeepsTheOldPair()
{
    // A converter saved with its own V High pair.
    const int gainBefore = 29500;
    const int offsetBefore = 120;
    {
        // This is written before start(), which appends its CAN time-out line, so the converter
        // starts with the pair 29500 and 120.
        QFile f(tmp.filePath("refusedOffsetKeepsTheOldPair.params"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("5 29500\n6 120\n");
    }
    start({});
    QCOMPARE(parameter(5), gainBefore);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0);
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");
    // The refusal is set after both points, so only the writes made by "Terminer" meet it.
    QVERIFY(sim->command("refuse write 6"));
    // Requests logged before finish() are skipped by the scan below.
    const int requestsBefore = sim->framesOf(kParamReqId, "pcan-usb1").size();
    finish();
    completeBusLog();

    QCOMPARE(boxes, QStringList{QString::fromUtf8("Erreur: Une erreur s'est produite lors de "
                                                  "l'envoi ou la sauvegarde des paramètres.\n"
                                                  "Abandon")});
    // The new gain went in, the offset was refused, and the gain was put back.
    QVector<uint32_t> gainWrites;
    const QVector<BusLogLine> requests = sim->framesOf(kParamReqId, "pcan-usb1");
    // Each update of parameter 5 is collected in order. Exactly two entries means one new gain
    // followed by the old one put back.
    for (int i = requestsBefore; i < requests.size(); ++i) {
        const QByteArray& d = requests[i].data;
        if (uint8_t(d[0]) == 2 && uint8_t(d[1]) == 5) // update PAR_PARAM_VHIGH_GAIN
            gainWrites << qFromLittleEndian<uint32_t>(d.constData() + 3);
    }
    QCOMPARE(gainWrites.size(), 2);
    QVERIFY(int(gainWrites[0]) != gainBefore);
    QCOMPARE(int(gainWrites[1]), gainBefore);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(5), gainBefore, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(6), offsetBefore, 5000);
    // Whatever was saved is the old pair.
    const QMap<int, uint32_t> saved = savedParameters();
    QCOMPARE(saved.value(5), uint32_t(gainBefore));
    QCOMPARE(saved.value(6), uint32_t(offsetBefore));
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
}

// With --maintenance-key the converter does not enter maintenance for the calibration. The select
// click ends in one box naming maintenance mode, and the tab stays on the selection.
void TestCalibrationEndToEnd::converterStaysOutOfMaintenance()
{
    start({"--maintenance-key", "0x12345678"});
    cal<QComboBox>("measureComboBox")->setCurrentIndex(1);
    // Control frames counted from here up to the box show whether the panel kept sending during
    // the calibration's wait.
    const int sentBefore = controlSent;
    cal<QPushButton>("measureSelectButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("mode maintenance"), qPrintable(boxes[0]));
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(cal<QPushButton>("measureSelectButton")->isEnabled());
    // The control panel's 20 ms commands went on while the calibration waited for the
    // converter: about a hundred in its two seconds here, a handful on a loaded machine under
    // the sanitizers, none at all from a wait that blocks the window.
    QVERIFY2(controlSentAtBox - sentBefore >= 1,
             qPrintable(QString::number(controlSentAtBox - sentBefore)));
    // The mode list the calibration locked is given back.
    QVERIFY(window->findChild<QComboBox*>("controlModeCombo")->isEnabled());
}

void TestCalibrationEndToEnd::unreadOffsetStopsTheSplitCalibration()
{
    // A double product of hardware version 2 calibrates its current as a whole, shared
    // between the boards; neither share may start from an offset the converter did not give.
    start({"--double", "--hw-version", "2"});
    // The read is refused before the selection, so the split calibration fails at the start, while
    // it reads the offsets.
    QVERIFY(sim->command("refuse read 97"));               // PAR_PARAM_ILOW_OFFSET_BUCK
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString::fromUtf8("récupération des paramètres")),
             qPrintable(boxes[0]));
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    // The tab returns to the selection and the point groups stay disabled.
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
}

// Switching away from the calibration tab cancels an open-loop current calibration without any
// box. Afterwards, moving between two other tabs sends no maintenance request.
void TestCalibrationEndToEnd::leavingTheTabUndoesTheOpenLoop()
{
    start({});
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(2); // I High
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);

    auto* tabs = window->findChild<QTabWidget*>("tabs");
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabConsole"));
    // The open loop is undone and the converter is back in standby after the cancel by tab change.
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));

    // Between two other tabs the converter is left alone.
    const int requests = sim->framesOf(kMaintenanceId, "pcan-usb1").size();
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabMessageBox"));
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabCustom"));
    // The wait is fixed because the check is for frames that must not appear, so there is nothing
    // to poll for.
    QTest::qWait(500);
    QCOMPARE(sim->framesOf(kMaintenanceId, "pcan-usb1").size(), requests);
}

void TestCalibrationEndToEnd::cancelOnPowerBoardTwoUndoesTheOpenLoop()
{
    // The open loop is enabled when the current is chosen, before the board is.
    start({"--double", "--hw-version", "3"});
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    cal<QComboBox>("measureComboBox_2")->setCurrentIndex(2); // Power board 2
    cal<QPushButton>("measureSelectButton_2")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());

    // Cancel at the board-2 step must still undo the open loop that the first selection set.
    cal<QPushButton>("cancelButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
}

// With no calibration under way, leaving the tab sends no maintenance or alarm-reset frame. With a
// voltage calibration under way on a converter started meanwhile, leaving cancels it without a
// maintenance request, and the converter keeps running.
void TestCalibrationEndToEnd::leavingTheTabDrivesNothingUnlessCalibrating()
{
    start({});
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    QWidget* calibrationTab = window->findChild<QWidget*>("tabCalibration");
    QWidget* console = window->findChild<QWidget*>("tabConsole");
    const int maintenance = framesOnBus(kMaintenanceId);
    const int resets = framesOnBus(kAlarmResetId);
    // No calibration: leaving the tab sends nothing beside the 20 ms commands.
    tabs->setCurrentWidget(console);
    tabs->setCurrentWidget(calibrationTab);
    int control = framesOnBus(kControlId);
    // The wait lasts for more than 25 new control frames, which gives the tab change time to send
    // whatever it would before maintenance and reset frames are counted.
    QTRY_VERIFY_WITH_TIMEOUT(framesOnBus(kControlId) > control + 25, 10000);
    QCOMPARE(framesOnBus(kMaintenanceId), maintenance);
    QCOMPARE(framesOnBus(kAlarmResetId), resets);

    // A voltage calibration under way on a running converter: cancelled, and the running
    // converter is not asked for maintenance.
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0);
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    // The start comes after the calibration has taken the converter back to standby, so it runs on
    // a converter the calibration had already released.
    cal<QPushButton>("startConverterButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("RUNNING"),
                              10000);
    const int maintenanceRunning = framesOnBus(kMaintenanceId);
    tabs->setCurrentWidget(console);
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    control = framesOnBus(kControlId);
    QTRY_VERIFY_WITH_TIMEOUT(framesOnBus(kControlId) > control + 25, 10000);
    QCOMPARE(framesOnBus(kMaintenanceId), maintenanceRunning);
    QCOMPARE(status()["state"].toString(), QString("running"));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
}

// A refused write of parameter 30 makes "Terminer" fail while turning the open loop off. The
// result is one error box naming it, no save request, and the converter still in open loop with
// control type 122.
void TestCalibrationEndToEnd::failedOpenLoopResetIsNotSaved()
{
    start({});
    startNorelCurrent(3); // I Low
    setTrueValue("iLow1", 20);
    validatePoint(1, "iLow1");
    setTrueValue("iLow1", 60);
    validatePoint(2, "iLow1");
    QVERIFY(sim->command("refuse write 30"));
    // Save requests are counted from here, so any save by "Terminer" would show up as a
    // difference.
    const int saves = saveRequestsOnBus();
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Erreur") && boxes[0].contains("boucle ouverte"),
             qPrintable(boxes[0]));
    QVERIFY(sim->command("accept write 30")); // also completes the bus log
    QCOMPARE(saveRequestsOnBus(), saves);
    QCOMPARE(parameter(30), 1);
    QCOMPARE(status()["controlType"].toInt(), 122);

    // Once the converter takes the write again, "Annuler" puts the open loop back to 0.
    boxes.clear();
    cal<QPushButton>("cancelButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
}

// When the answer to the gain write is lost, the calibration reports an error and the simulator's
// gain returns to its old value.
void TestCalibrationEndToEnd::lostWriteAnswerIsPutBack()
{
    start({});
    const int gainBefore = parameter(5);
    const int offsetBefore = parameter(6);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");
    // The converter takes the new gain, but its answer is lost.
    QVERIFY(sim->command("lose write 5"));
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Erreur"), qPrintable(boxes[0]));
    QTRY_COMPARE_WITH_TIMEOUT(parameter(5), gainBefore, 5000);
    QCOMPARE(parameter(6), offsetBefore);
    // No new gain is saved beside the old offset.
    const QMap<int, uint32_t> saved = savedParameters();
    // value() with a default makes an absent key compare as the old value. The check passes
    // whether or not the file lists the parameter at all.
    QCOMPARE(saved.value(5, uint32_t(gainBefore)), uint32_t(gainBefore));
    QCOMPARE(saved.value(6, uint32_t(offsetBefore)), uint32_t(offsetBefore));
}

// The operator regulates with control type 2, and the read of parameter 7 is refused, so starting
// a Norel I Low calibration fails. Everything the start changed is undone. A retry after the read
// is accepted forces type 122 until Cancel.
void TestCalibrationEndToEnd::failedStartUndoesTheStart()
{
    start({});
    auto* type = window->findChild<QComboBox*>("controlTypeCombo");
    // findData(2u) looks the entry up by its unsigned data, matching the toUInt() comparisons
    // below.
    type->setCurrentIndex(type->findData(2u)); // the operator regulates in P High
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 2, 5000);
    QVERIFY(sim->command("refuse read 7")); // PAR_PARAM_ILOW_GAIN_BOOST
    chooseConverterMode(2);
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString::fromUtf8("récupération des paramètres")),
             qPrintable(boxes[0]));
    // Nothing the start did stays: open loop off, the panel's own type and mode list.
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QCOMPARE(type->currentData().toUInt(), 2u);
    QVERIFY(window->findChild<QComboBox*>("controlModeCombo")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);

    // A retry forces the open loop again and gives the operator's type back at the end.
    boxes.clear();
    QVERIFY(sim->command("accept read 7"));
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);
    cal<QPushButton>("cancelButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    // After the cancel, the control type combo holds the operator's type 2 again.
    QCOMPARE(type->currentData().toUInt(), 2u);
}

void TestCalibrationEndToEnd::modeChangeOrCloseCancels_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("operator mode") << false;
    QTest::newRow("window closed") << true;
}

// Both leaving expert mode and closing the window during a board-2 current calibration must turn
// the open loop off, set calibrationTarget back to 0 and return the converter to standby, with no
// box.
void TestCalibrationEndToEnd::modeChangeOrCloseCancels()
{
    QFETCH(bool, close);
    start({"--double", "--hw-version", "3"});
    chooseConverterMode(2);
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(2); // I High
    cal<QPushButton>("measureSelectButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    cal<QComboBox>("measureComboBox_2")->setCurrentIndex(2); // Power board 2
    cal<QPushButton>("measureSelectButton_2")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["calibrationTarget"].toInt(), 2, 5000);

    if (close)
        window->close();
    else
        window->displayExpertMode();
    // A second displayExpertMode leaves expert mode. After close() the check is passed over.
    QVERIFY(!window->isExpertModeActive() || close);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["calibrationTarget"].toInt(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
}

// Parameter 55 is saved as 0, and the window is kept from sending its mode request. A current
// calibration is then refused with one box and no maintenance request.
void TestCalibrationEndToEnd::currentRefusedWhileTheModeIsNotSet()
{
    {
        QFile f(tmp.filePath("currentRefusedWhileTheModeIsNotSet.params"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("55 0\n"); // PAR_PARAM_REG_MODE: neither buck nor boost
    }
    // false stops the window from sending its mode request, so the converter keeps the unset mode
    // from the file.
    start({}, false);
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("controlModeLinEdit")->text(), QString("NOTSET"),
                              5000);
    const int maintenance = framesOnBus(kMaintenanceId);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("Buck ou Boost"), qPrintable(boxes[0]));
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(cal<QPushButton>("measureSelectButton")->isEnabled());
    completeBusLog();
    QCOMPARE(framesOnBus(kMaintenanceId), maintenance);
}

void TestCalibrationEndToEnd::absurdTrueValuesAreRefused_data()
{
    // True values typed at readings of about 380 V and 420 V.
    QTest::addColumn<double>("typed1");
    QTest::addColumn<double>("typed2");
    QTest::addColumn<QString>("why");
    // Each row gives two typed true values and a phrase the single error box must contain for that
    // kind of refusal.
    QTest::newRow("0 and 0") << 0.0 << 0.0 << QString::fromUtf8("sont égales");
    QTest::newRow("400 and 400") << 400.0 << 400.0 << QString::fromUtf8("sont égales");
    QTest::newRow("points swapped") << 420.0 << 380.0 << QString("sens inverse");
    QTest::newRow("negative") << -380.0 << -420.0 << QString("sens inverse");
    QTest::newRow("negative, rising") << -420.0 << -380.0 << QString("l'offset");
    QTest::newRow("-10000 and 10000") << -10000.0 << 10000.0 << QString("quatre fois");
}

// The points are typed by hand instead of through validatePoint, so the true values can differ
// from the simulator's. The refusal comes on the second point, before anything is written.
void TestCalibrationEndToEnd::absurdTrueValuesAreRefused()
{
    QFETCH(double, typed1);
    QFETCH(double, typed2);
    QFETCH(QString, why);
    start({});
    const int gainBefore = parameter(5);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    // The readings behind these values are about 380 V and 420 V, since setTrueValue sets the
    // simulator first.
    cal<QDoubleSpinBox>("inputMeasure1")->setValue(typed1);
    cal<QPushButton>("measure1Button")->click();
    setTrueValue("vHigh1", 420);
    cal<QDoubleSpinBox>("inputMeasure2")->setValue(typed2);
    cal<QPushButton>("measure2Button")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Erreur") && boxes[0].contains(why), qPrintable(boxes[0]));
    // Still on the second point; nothing written.
    QVERIFY(cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(!cal<QPushButton>("finishButton")->isEnabled());
    QCOMPARE(parameter(5), gainBefore);
}

void TestCalibrationEndToEnd::pairChangedMeanwhileIsRefused()
{
    start({});
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");

    // Someone changes the chain's gain between the points and "Terminer".
    auto* maintenanceButton = window->findChild<QPushButton*>("maintenanceButton");
    maintenanceButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("maintenance"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("MAINTENANCE"),
                              5000);
    // The changed gain is 100 above the current one, so it differs from both the old gain and the
    // calibration's new one.
    const uint32_t otherGain = uint32_t(parameter(5) + 100);
    // This goes directly through the parameter manager while the converter is in maintenance,
    // changing the chain's gain behind the calibration's back.
    QVERIFY(window->parameterManagerObject()->writeParameterBlocking(5, otherGain));
    // The second click takes the converter out of maintenance again, so "Terminer" starts from
    // standby.
    maintenanceButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("STANDBY"), 5000);

    const int saves = saveRequestsOnBus();
    // The button is clicked directly rather than through finish(), because no confirmation comes:
    // the changed gain is caught first and nothing is saved.
    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Erreur") && boxes[0].contains(QString::fromUtf8("a changé")),
             qPrintable(boxes[0]));
    QCOMPARE(parameter(5), int(otherGain));
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    completeBusLog();
    QCOMPARE(saveRequestsOnBus(), saves);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
}

// Cancel on the confirmation writes and saves nothing and keeps both points. A second finish()
// afterwards succeeds.
void TestCalibrationEndToEnd::confirmationDeclinedWritesNothing()
{
    start({});
    const int gainBefore = parameter(5);
    const int offsetBefore = parameter(6);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");

    declineConfirmation = true;
    const int saves = saveRequestsOnBus();
    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes.size(), 1);
    // The old and new pair, and what each reads at both points, the new one the true values.
    const QString& shown = boxes[0];
    QVERIFY2(shown.startsWith(kConfirmation), qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8("PAR_PARAM_VHIGH_GAIN : %1 → ").arg(gainBefore)),
             qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8("PAR_PARAM_VHIGH_OFFSET : %1 → ").arg(offsetBefore)),
             qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8(" → 380.00 V\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8(" → 420.00 V\n")), qPrintable(shown));

    completeBusLog();
    QCOMPARE(saveRequestsOnBus(), saves);
    QCOMPARE(parameter(5), gainBefore);
    QCOMPARE(parameter(6), offsetBefore);
    // The points are kept for another "Terminer"; the converter is back out of maintenance.
    QVERIFY(cal<QPushButton>("finishButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    // The flag is reset before finish() so the second confirmation is accepted with OK.
    declineConfirmation = false;
    boxes.clear();
    finish();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));
}

QTEST_MAIN(TestCalibrationEndToEnd)
#include "test_calibration_e2e.moc"
