// The control panel's controller over the test double of the adapter: what it sends on each
// tick and on each button, and what the panel shows of the frames it receives.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidget.h"
#include "control/controlwidgetcontroller.h"
#include "fakeadapter.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// These are the identifiers of outgoing frames that the tests pick out of FakeAdapter::sent().
// Incoming identifiers are written inline where they are pushed.
constexpr uint32_t kControlId = 0x100000;
constexpr uint32_t kModeRequestId = 0x500000;
constexpr uint32_t kSettingsModeRequestId = 0x9700000;
constexpr uint32_t kMaintenanceModeId = 0xB00000;
constexpr uint32_t kAlarmResetId = 0x5B00000;

// Set as the stack's receive callback in init. The tests pass frames to the controller themselves
// through FrameReceived.
void ignoreReception(uint32_t, uint32_t) {}

// Puts the converter's state, control type and clamp into the stack's receive buffers.
void setConverter(uint32_t state, uint32_t controlType, uint32_t clamp = 0)
{
    // The state goes in byte 0 and the clamp in byte 6 of a seven-byte frame. The control type
    // goes in byte 1 of the second frame.
    FakeAdapter::push(0x6F00000, {uint8_t(state), 0, 0, 0, 0, 0, uint8_t(clamp)});
    FakeAdapter::push(0x7900000, {1, uint8_t(controlType), 0, 0, 0, 0, 0, 0});
    // These checks confirm that each pushed frame decodes as the expected object, in push order. A
    // failure here returns only from this helper; the calling test keeps running but is already
    // marked as failed.
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjSetpointInfos));
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjControlInfos));
}

// Keeps the recorded frames with this identifier in send order, so back() is always the latest
// one.
std::vector<RawFrame> sentWith(uint32_t identifier)
{
    std::vector<RawFrame> out;
    for (const RawFrame& f : FakeAdapter::sent()) {
        if (f.identifier == identifier)
            out.push_back(f);
    }
    return out;
}

// Reads count bytes from index first, least significant byte first. For example, bytes 0xE0 then
// 0x01 give 0x01E0, which is 480.
uint32_t le(const RawFrame& f, int first, int count)
{
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | f.data[first + i];
    return v;
}

// Returns the text a user sees for each kind of widget; for spin boxes this includes the suffix,
// as in "5.6 A". Any other widget gives an empty string.
QString shownText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return QString();
}

// Records each warning as "title|text" instead of passing it to the base class. startStop can then
// compare the exact message and the run is never held up by a warning.
class RecordingController : public ControlWidgetController
{
public:
    using ControlWidgetController::ControlWidgetController;
    QStringList warnings;

protected:
    void showWarning(const QString& title, const QString& text) override
    {
        warnings << title + QLatin1Char('|') + text;
    }
};

} // namespace

// This declaration lets std::vector<uint8_t> serve as a QTest data column in
// maintenanceButton_data.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

class TestControlWidgetController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tickSendsModeRequestThenControl();
    void startStop_data();
    void startStop();
    void emergencyClearsStartRequest();
    void maintenanceButton_data();
    void maintenanceButton();
    void leavesOtherModesServiceState_data();
    void leavesOtherModesServiceState();
    void alarmReset();
    void receivedValuesAreShown_data();
    void receivedValuesAreShown();
    void singleProductVoltages();
    void displayIsThrottled();
    void communicationIndicator();
    void contextMenuStopsTransmission();

private:
    void validateCurrentLimit(double amperes);
    void makeDisplayDue();
    template <typename T> T* child(const char* name)
    {
        T* w = controller->controlWidget()->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    std::unique_ptr<QWidget> page;
    RecordingController* controller = nullptr;
};

void TestControlWidgetController::initTestCase()
{
    // The C locale fixes the decimal point to '.', which the expected texts such as "12.3 A" rely
    // on.
    QLocale::setDefault(QLocale::c());
    // The registration lets QSignalSpy store the value list argument of FrameSentEvent.
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    FakeAdapter::install();
}

void TestControlWidgetController::init()
{
    // The stack is initialised again for every test, and each initialisation must succeed.
    QVERIFY(CanStack_Init());
    CanStack_SetReceiveCallback(ignoreReception);
    page = std::make_unique<QWidget>();
    controller = new RecordingController(page.get());
    // The tests drive the ticks themselves.
    controller->disablePeriodicTx(true);
    // Frames sent while the controller was being built are discarded, so each test counts only its
    // own frames.
    FakeAdapter::clearSent();
}

void TestControlWidgetController::cleanup()
{
    // The controller is deleted and nulled before its page is reset.
    delete controller;
    controller = nullptr;
    page.reset();
}

// OK validates both entries, so the setpoint entry is validated at its current value as well.
void TestControlWidgetController::validateCurrentLimit(double amperes)
{
    child<QDoubleSpinBox>("currentLimSpinBox")->setValue(amperes);
    child<QPushButton>("targetConfirmButton")->click();
}

// Six ticks make the next received frame of each kind due for display, as displayIsThrottled
// shows. The frames those ticks sent are then cleared, so only frames caused afterwards are
// counted.
void TestControlWidgetController::makeDisplayDue()
{
    for (int i = 0; i < 6; ++i)
        controller->tick();
    FakeAdapter::clearSent();
}

void TestControlWidgetController::tickSendsModeRequestThenControl()
{
    // The converter is put in standby with control type 7. The tick then sends 48.7 as 480 and the
    // 12.3 A limit as 123, as checked below.
    setConverter(1, 7);
    validateCurrentLimit(12.3);
    emit controller->calibrationSetpointValue(48.7);
    child<QComboBox>("controlModeCombo")->setCurrentIndex(1); // Boost
    QSignalSpy traced(controller, &ControlWidgetController::FrameSentEvent);

    controller->tick();

    const auto sent = FakeAdapter::sent();
    // The mode request is sent before the control frame within one tick.
    QCOMPARE(int(sent.size()), 2);
    QCOMPARE(sent[0].identifier, kModeRequestId);
    QCOMPARE(sent[0].length, 2u);
    QCOMPARE(sent[0].data[0], uint8_t(2)); // Boost
    QCOMPARE(sent[0].data[1], uint8_t(1)); // P Low, the first entry
    QCOMPARE(sent[1].identifier, kControlId);
    QCOMPARE(sent[1].length, 7u);
    QCOMPARE(sent[1].data[0], uint8_t(0));
    QCOMPARE(le(sent[1], 1, 4), 480u);
    QCOMPARE(le(sent[1], 5, 2), 123u);

    // Each frame sent produces one FrameSentEvent, in the same order, carrying its catalogue frame
    // and field values. For example, {0, 480, 123} means start 0, setpoint 480 and limit 123.
    QCOMPARE(traced.size(), 2);
    QCOMPARE(traced[0][0].value<Frame*>(), catalogueFrame(ObjModeRequest));
    QCOMPARE(traced[0][1].value<QVector<uint32_t>>(), (QVector<uint32_t>{2, 1}));
    QCOMPARE(traced[1][0].value<Frame*>(), catalogueFrame(ObjControl));
    QCOMPARE(traced[1][1].value<QVector<uint32_t>>(), (QVector<uint32_t>{0, 480, 123}));

    // Without a control type nothing meaningful can be commanded.
    setConverter(1, 0);
    FakeAdapter::clearSent();
    controller->tick();
    const auto control = sentWith(kControlId);
    QCOMPARE(int(control.size()), 1);
    QCOMPARE(le(control[0], 1, 6), 0u);
}

void TestControlWidgetController::startStop_data()
{
    QTest::addColumn<bool>("startedBefore"); // Start pressed once in standby with P Low
    QTest::addColumn<uint>("state");
    QTest::addColumn<uint>("controlType");
    QTest::addColumn<double>("setpoint");
    QTest::addColumn<uint>("startCommand");
    QTest::addColumn<bool>("warned");

    // Open loop is refused only above 10.0, so 10.0 starts and 10.01 does not. A refused click
    // does not cancel a start requested earlier. In states 2 and 4 a click stops; in states 0 and
    // 3 it never starts.
    QTest::newRow("standby P Low starts") << false << 1u << 1u << 0.0 << 1u << false;
    QTest::newRow("standby VLow starts") << false << 1u << 7u << 48.0 << 1u << false;
    QTest::newRow("standby NotSet starts") << false << 1u << 0u << 0.0 << 1u << false;
    QTest::newRow("open loop at 10 %") << false << 1u << 122u << 10.0 << 1u << false;
    QTest::newRow("open loop at 10.01 % refused") << false << 1u << 122u << 10.01 << 0u << true;
    QTest::newRow("refusal keeps an earlier request") << true << 1u << 122u << 50.0 << 1u << true;
    QTest::newRow("running: stops") << true << 2u << 1u << 0.0 << 0u << false;
    QTest::newRow("settings: stops") << true << 4u << 1u << 0.0 << 0u << false;
    QTest::newRow("emergency: stays stopped") << false << 0u << 1u << 0.0 << 0u << false;
    QTest::newRow("powerdown: no start") << false << 3u << 1u << 0.0 << 0u << false;
}

void TestControlWidgetController::startStop()
{
    QFETCH(bool, startedBefore);
    QFETCH(uint, state);
    QFETCH(uint, controlType);
    QFETCH(double, setpoint);

    if (startedBefore) {
        setConverter(1, 1);
        // This earlier start is requested in standby with code 1, which never warns.
        controller->startButtonClicked();
    }
    setConverter(state, controlType);
    // The calibration setpoint is the duty cycle that the open-loop check compares against 10.
    emit controller->calibrationSetpointValue(setpoint);
    controller->startButtonClicked();
    // Nothing is sent until the next tick.
    QVERIFY(sentWith(kControlId).empty());
    controller->tick();

    const auto control = sentWith(kControlId);
    QCOMPARE(int(control.size()), 1);
    // Byte 0 of the control frame carries the start command, 1 to run and 0 to stop.
    QTEST(uint(control[0].data[0]), "startCommand");
    QFETCH(bool, warned);
    if (warned) {
        QCOMPARE(controller->warnings,
                 QStringList(QStringLiteral(
                     "Information sur le controle en boucle ouverte|Attention: le convertisseur "
                     "ne peut pas être démarré avec un rapport cyclique supérieur à 10% !")));
    } else {
        QVERIFY(controller->warnings.isEmpty());
    }
}

void TestControlWidgetController::emergencyClearsStartRequest()
{
    setConverter(1, 1);
    controller->startButtonClicked();
    controller->tick();
    // After Start and one tick, the control frame carries 1.
    QCOMPARE(sentWith(kControlId).back().data[0], uint8_t(1));

    setConverter(0, 1);
    controller->tick();
    // During the emergency (state 0) the command drops to 0.
    QCOMPARE(sentWith(kControlId).back().data[0], uint8_t(0));

    // The emergency is over: the converter must not restart by itself.
    setConverter(1, 1);
    controller->tick();
    QCOMPARE(sentWith(kControlId).back().data[0], uint8_t(0));
}

void TestControlWidgetController::maintenanceButton_data()
{
    QTest::addColumn<bool>("expert");
    QTest::addColumn<uint>("state");
    QTest::addColumn<uint>("key"); // 0: the default key is kept
    QTest::addColumn<uint>("identifier");
    QTest::addColumn<std::vector<uint8_t>>("data");
    QTest::addColumn<bool>("traced");

    using V = std::vector<uint8_t>;
    // Operator mode uses the settings request with 1 to enter and 0 to leave. Expert mode uses the
    // maintenance frame: a leading byte, then the key least significant byte first, so 0x01020304
    // is sent as 4, 3, 2, 1. Leaving sends 2 with zero key bytes. Only the settings request is
    // traced.
    QTest::newRow("operator, standby: enter settings")
        << false << 1u << 0u << kSettingsModeRequestId << V{1} << true;
    QTest::newRow("operator, settings: exit settings")
        << false << 4u << 0u << kSettingsModeRequestId << V{0} << true;
    QTest::newRow("expert, standby: default key")
        << true << 1u << 0u << kMaintenanceModeId << V{1, 0xE5, 0x19, 0x3C, 0x7A} << false;
    QTest::newRow("expert, settings: configured key")
        << true << 4u << 0x01020304u << kMaintenanceModeId << V{1, 4, 3, 2, 1} << false;
    QTest::newRow("expert, maintenance: leave")
        << true << 5u << 0u << kMaintenanceModeId << V{2, 0, 0, 0, 0} << false;
    // States the converter cannot leave for the asked mode: nothing is sent, the status bar
    // says why (identifier 0).
    QTest::newRow("operator, running: refused") << false << 2u << 0u << 0u << V{} << false;
    QTest::newRow("operator, maintenance: refused") << false << 5u << 0u << 0u << V{} << false;
    QTest::newRow("operator, emergency: refused") << false << 0u << 0u << 0u << V{} << false;
    QTest::newRow("expert, running: refused") << true << 2u << 0u << 0u << V{} << false;
}

void TestControlWidgetController::maintenanceButton()
{
    QFETCH(bool, expert);
    QFETCH(uint, state);
    QFETCH(uint, key);
    QFETCH(uint, identifier);
    QFETCH(std::vector<uint8_t>, data);

    controller->setExpertMode(expert);
    // A key of 0 is never passed on, so the controller keeps its default key.
    if (key != 0)
        controller->setMaintenanceKey(key);
    setConverter(state, 1);
    QSignalSpy spy(controller, &ControlWidgetController::FrameSentEvent);
    QSignalSpy said(controller, &ControlWidgetController::statusMessage);

    child<QPushButton>("maintenanceButton")->click();

    const auto sent = FakeAdapter::sent();
    // A refusal sends nothing and emits one status message that names the current state.
    if (identifier == 0) {
        QCOMPARE(int(sent.size()), 0);
        QCOMPARE(said.size(), 1);
        const QString name = state == 2 ? "RUNNING" : state == 5 ? "MAINTENANCE" : "EMERGENCY";
        QVERIFY2(said[0][0].toString().contains(name), qPrintable(said[0][0].toString()));
        return;
    }
    QCOMPARE(said.size(), 0);
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent[0].identifier, identifier);
    QCOMPARE(sent[0].length, uint32_t(data.size()));
    // Only as many bytes as the expected data holds are compared.
    QCOMPARE(std::vector<uint8_t>(sent[0].data, sent[0].data + data.size()), data);
    QFETCH(bool, traced);
    QCOMPARE(spy.size(), traced ? 1 : 0);
    if (traced) {
        QCOMPARE(spy[0][0].value<Frame*>(), catalogueFrame(ObjSettingsModeRequest));
        QCOMPARE(spy[0][1].value<QVector<uint32_t>>(), QVector<uint32_t>{data[0]});
    }
}

void TestControlWidgetController::leavesOtherModesServiceState_data()
{
    QTest::addColumn<bool>("expert");
    QTest::addColumn<uint>("state");
    QTest::addColumn<uint>("identifier"); // 0: nothing is sent
    QTest::addColumn<uint>("request");

    // A service state that belongs to the other mode is left as soon as it is reported. The
    // request matches the rows of maintenanceButton_data: 2 leaves maintenance and 0 leaves
    // settings.
    QTest::newRow("operator leaves maintenance") << false << 5u << kMaintenanceModeId << 2u;
    QTest::newRow("expert leaves settings") << true << 4u << kSettingsModeRequestId << 0u;
    QTest::newRow("operator keeps settings") << false << 4u << 0u << 0u;
    QTest::newRow("expert keeps maintenance") << true << 5u << 0u << 0u;
    QTest::newRow("running needs nothing") << false << 2u << 0u << 0u;
}

void TestControlWidgetController::leavesOtherModesServiceState()
{
    QFETCH(bool, expert);
    QFETCH(uint, state);
    QFETCH(uint, identifier);

    controller->setExpertMode(expert);
    setConverter(state, 1);
    // The display must be due, otherwise the reported state would not be handled.
    makeDisplayDue();
    controller->FrameReceived(catalogueFrame(ObjSetpointInfos), {state, 0, 0, 0});

    const auto sent = FakeAdapter::sent();
    if (identifier == 0) {
        QVERIFY(sent.empty());
        return;
    }
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent[0].identifier, identifier);
    QTEST(uint(sent[0].data[0]), "request");

    // Asked once per change of state, not on every report of the same state.
    makeDisplayDue();
    controller->FrameReceived(catalogueFrame(ObjSetpointInfos), {state, 0, 0, 0});
    // Nothing is sent the second time, because the reported state is the same as before.
    QVERIFY(FakeAdapter::sent().empty());
}

void TestControlWidgetController::alarmReset()
{
    QSignalSpy traced(controller, &ControlWidgetController::FrameSentEvent);
    child<QPushButton>("alarmResetButton")->click();
    const auto sent = FakeAdapter::sent();
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent[0].identifier, kAlarmResetId);
    // The alarm reset is a frame with no data, traced with an empty value list.
    QCOMPARE(sent[0].length, 0u);
    QCOMPARE(traced.size(), 1);
    QCOMPARE(traced[0][0].value<Frame*>(), catalogueFrame(ObjAlarmReset));
    QVERIFY(traced[0][1].value<QVector<uint32_t>>().isEmpty());
}

void TestControlWidgetController::receivedValuesAreShown_data()
{
    QTest::addColumn<uint>("object");
    QTest::addColumn<QVector<uint32_t>>("values");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");

    using V = QVector<uint32_t>;
    // In this row, current values are read as tenths of an ampere: 1234 is 123.4 A, 56 is 5.6 A,
    // 789 is 78.9 A and 10 is 1.0 A.
    const V meas1{1234, 56, 789, 10};
    QTest::newRow("I Low") << uint(ObjMeas1) << meas1 << "iLowDoubleSpinBox"
                           << "5.6 A";
    QTest::newRow("I High") << uint(ObjMeas1) << meas1 << "iHighDoubleSpinBox"
                            << "123.4 A";
    QTest::newRow("I Low2") << uint(ObjMeas1) << meas1 << "iLowDoubleSpinBox_2"
                            << "1.0 A";
    QTest::newRow("I High2") << uint(ObjMeas1) << meas1 << "iHighDoubleSpinBox_2"
                             << "78.9 A";
    QTest::newRow("P High") << uint(ObjMeas2) << V{1500, 30000} << "pHighSpinBox"
                            << "30000 W";
    // The unsigned word is read back as signed, so uint32_t(-5) shows as -5 °C.
    QTest::newRow("Temp_1 below zero")
        << uint(ObjMeas3) << V{uint32_t(-5), 40, 0, 0} << "tempInSpinBox"
        << "-5 °C";
    QTest::newRow("Temp_2") << uint(ObjMeas3) << V{0, 40, 0, 0} << "tempOutSpinBox"
                            << "40 °C";
    // Voltages are tenths of a volt: 4870 is 487.0 V and 241 is 24.1 V. V Low2 appears only
    // because receivedValuesAreShown first feeds an eight-byte meas4 frame.
    const V meas4{4870, 241, 4860, 242};
    QTest::newRow("V Low") << uint(ObjMeas4) << meas4 << "uLowDoubleSpinBox"
                           << "24.1 V";
    QTest::newRow("V High") << uint(ObjMeas4) << meas4 << "uHighDoubleSpinBox"
                            << "487.0 V";
    QTest::newRow("V Low2 double product") << uint(ObjMeas4) << meas4 << "uLowDoubleSpinBox_2"
                                           << "24.2 V";
    // State 2 shows as RUNNING and the 4870 setpoint shows in whole volts as 487 V. The clamp text
    // comes from the clamp byte 1 given to setConverter, not from these values.
    const V running{2, 4870, 5, 1};
    QTest::newRow("state") << uint(ObjSetpointInfos) << running << "softModeLineEdit"
                           << "RUNNING";
    QTest::newRow("start button becomes stop")
        << uint(ObjSetpointInfos) << running << "startConverterButton"
        << "Arrêter le convertisseur";
    QTest::newRow("setpoint in whole volts")
        << uint(ObjSetpointInfos) << running << "actualSetpointSpinBox"
        << "487 V";
    QTest::newRow("limitation") << uint(ObjSetpointInfos) << running << "limitationLineEdit"
                                << "Power Temperature ";
    QTest::newRow("clamp from the stack")
        << uint(ObjSetpointInfos) << running << "clampStatuslineEdit"
        << "ON";
    QTest::newRow("standby keeps the start text")
        << uint(ObjSetpointInfos) << V{1, 0, 0, 0} << "startConverterButton"
        << "Démarrer le convertisseur";
    // A state code outside the known set leaves the field empty.
    QTest::newRow("unknown state is empty")
        << uint(ObjSetpointInfos) << V{9, 0, 0, 0} << "softModeLineEdit"
        << "";
    // The value 123 shows as 12.3 A. With control type 0 (NotSet) the same 123 shows as 0.0 A. A
    // power maximum of 0 reads "Not available".
    const V controlInfos{2, 7, 123, 0};
    QTest::newRow("converter mode") << uint(ObjControlInfos) << controlInfos << "controlModeLinEdit"
                                    << "Boost";
    QTest::newRow("control type") << uint(ObjControlInfos) << controlInfos << "controlTypeLineEdit"
                                  << "VLow";
    QTest::newRow("current limit")
        << uint(ObjControlInfos) << controlInfos << "actualCurrentLimSpinBox"
        << "12.3 A";
    QTest::newRow("current limit NotSet")
        << uint(ObjControlInfos) << V{0, 0, 123, 0} << "actualCurrentLimSpinBox"
        << "0.0 A";
    QTest::newRow("power max unknown") << uint(ObjControlInfos) << controlInfos << "pMax"
                                       << "Not available";
    QTest::newRow("power max") << uint(ObjControlInfos) << V{1, 1, 0, 12000} << "pMax"
                               << "12000";
    QTest::newRow("communication") << uint(ObjControlInfos) << controlInfos << "comLed"
                                   << "ON";
    // The same pair of error words fills both the critical list and the operating list.
    QTest::newRow("critical errors")
        << uint(ObjErrors) << V{0x5, 0x40000000} << "critErrorsTextEdit"
        << "u12VMin\nuHighMaxCritical\n";
    QTest::newRow("operating errors") << uint(ObjErrors) << V{0x5, 0x40000000} << "opErrorsTextEdit"
                                      << "illegalModeChangeReq\n";
    QTest::newRow("warnings") << uint(ObjWarnings) << V{0x2} << "warningsTextEdit"
                              << "highOutTempWarning\n";
}

void TestControlWidgetController::receivedValuesAreShown()
{
    QFETCH(uint, object);
    QFETCH(QVector<uint32_t>, values);
    QFETCH(QString, widget);

    // Expert mode makes the second-product fields visible for the rows that read them.
    controller->setExpertMode(true);
    setConverter(1, 7, 1);
    FakeAdapter::push(0x4800000, {0, 0, 0, 0, 0, 0, 0, 0}); // a double product's meas4
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjMeas4));
    makeDisplayDue();
    controller->FrameReceived(catalogueFrame(object), values);

    QWidget* w = controller->controlWidget()->findChild<QWidget*>(widget);
    QVERIFY(w);
    QTEST(shownText(w), "shown");
}

// Here only a four-byte meas4 frame has been received. The second-product voltage fields are
// disabled and zeroed even though the values carry 4860 and 242.
void TestControlWidgetController::singleProductVoltages()
{
    controller->setExpertMode(true);
    FakeAdapter::push(0x4800000, {0xC6, 0x12, 0xF1, 0x00}); // vHigh1 480.6 V, vLow1 24.1 V
    QCOMPARE(CanStack_Receive(0), uint32_t(ObjMeas4));
    makeDisplayDue();
    controller->FrameReceived(catalogueFrame(ObjMeas4), {4806, 241, 4860, 242});
    QCOMPARE(child<QDoubleSpinBox>("uHighDoubleSpinBox")->value(), 480.6);
    auto* vLow2 = child<QDoubleSpinBox>("uLowDoubleSpinBox_2");
    QVERIFY(!vLow2->isEnabled());
    QCOMPARE(vLow2->value(), 0.0);
    QVERIFY(!child<QDoubleSpinBox>("uHighDoubleSpinBox_2")->isEnabled());
}

void TestControlWidgetController::displayIsThrottled()
{
    auto* state = child<QLineEdit>("softModeLineEdit");
    // Feeds one setpoint-information frame that carries only the given state.
    auto show = [&](uint32_t mode) {
        controller->FrameReceived(catalogueFrame(ObjSetpointInfos), {mode, 0, 0, 0});
    };

    for (int i = 0; i < 5; ++i)
        controller->tick();
    show(2);
    // Before the sixth tick the frame is dropped, and the field keeps its initial STANDBY.
    QCOMPARE(state->text(), QStringLiteral("STANDBY")); // not due before the sixth tick

    controller->tick();
    show(2);
    QCOMPARE(state->text(), QStringLiteral("RUNNING"));
    show(0); // a second frame in the same 120 ms is not shown
    QCOMPARE(state->text(), QStringLiteral("RUNNING"));

    // Five ticks after a shown frame are not enough, so the next change waits for the sixth.
    for (int i = 0; i < 5; ++i)
        controller->tick();
    show(0);
    QCOMPARE(state->text(), QStringLiteral("RUNNING"));
    controller->tick();
    show(0);
    QCOMPARE(state->text(), QStringLiteral("EMERGENCY"));

    // Each frame kind has its own allowance.
    for (int i = 0; i < 6; ++i)
        controller->tick();
    show(5);
    // Both kinds are due after the same six ticks, so the state and the mode both update.
    controller->FrameReceived(catalogueFrame(ObjControlInfos), {1, 1, 0, 0});
    QCOMPARE(state->text(), QStringLiteral("MAINTENANCE"));
    QCOMPARE(child<QLineEdit>("controlModeLinEdit")->text(), QStringLiteral("Buck"));
}

void TestControlWidgetController::communicationIndicator()
{
    auto* led = child<QPushButton>("comLed");
    // The indicator reads OFF until a control-information frame arrives.
    QCOMPARE(led->text(), QStringLiteral("OFF"));
    makeDisplayDue();
    controller->FrameReceived(catalogueFrame(ObjControlInfos), {1, 1, 0, 0});
    QCOMPARE(led->text(), QStringLiteral("ON"));
    QVERIFY(led->styleSheet().contains(QLatin1String("rgb(0, 255, 0)")));

    controller->FrameTimeout();
    QCOMPARE(led->text(), QStringLiteral("OFF"));
    QVERIFY(led->styleSheet().contains(QLatin1String("rgb(255, 0, 0)")));
    // Losing the link stops nothing.
    controller->tick();
    // Exactly one control frame follows the tick after a timeout.
    QCOMPARE(int(sentWith(kControlId).size()), 1);
}

void TestControlWidgetController::contextMenuStopsTransmission()
{
    const QList<QAction*> actions = controller->controlWidget()->contextMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Désactiver la transmission périodique"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Désactiver l'envoi du mode de régulation"));

    // The real 20 ms timer, switched on and off through the menu.
    actions[0]->setChecked(true);
    actions[0]->trigger(); // unchecks: transmission on
    QVERIFY(controller->isPeriodicTxRunning());
    // The test polls for up to 10 s until the real timer has sent at least three control frames,
    // and checks that mode requests were sent too.
    QTRY_VERIFY_WITH_TIMEOUT(sentWith(kControlId).size() >= 3, 10000);
    QVERIFY(!sentWith(kModeRequestId).empty());

    actions[1]->trigger(); // mode request off
    // Pending events are processed before clearing, so a mode request already under way cannot be
    // counted afterwards.
    QCoreApplication::processEvents();
    FakeAdapter::clearSent();
    QTRY_VERIFY_WITH_TIMEOUT(sentWith(kControlId).size() >= 3, 10000);
    QVERIFY(sentWith(kModeRequestId).empty());

    actions[0]->trigger(); // transmission off
    QVERIFY(!controller->isPeriodicTxRunning());
    FakeAdapter::clearSent();
    // After 100 ms, several periods of the 20 ms timer, nothing at all may have been sent.
    QTest::qWait(100);
    QVERIFY(FakeAdapter::sent().empty());
}

QTEST_MAIN(TestControlWidgetController)
#include "test_controlwidgetcontroller.moc"
