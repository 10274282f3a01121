/*
 * Drives the converter over the CAN stack from a 20 ms timer and turns its status frames into what
 * the control panel shows. Each tick refills and sends "modeRequest" (unless disabled) and
 * "control" from the panel's validated values and the converter's last known state and control
 * type. Operator buttons send one-shot alarm-reset, settings and maintenance requests.
 * FrameReceived shows a status frame only when its refreshDue slot is armed; tick() re-arms the
 * slots every sixth period and FrameTimeout re-arms them at once. State, control type and clamp
 * are read through receivedField, so the zeroed buffers of a re-initialised stack do not replace
 * the converter's last word.
 */
#include "control/controlwidgetcontroller.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidget.h"

#include <QMessageBox>
#include <QTimerEvent>

#include <cmath>
#include <limits>

namespace {

// Field positions inside their frames.
enum : int
{
    // Indices into a Frame's fields vector. Several enumerators share a value because each names a
    // position in a different frame.
    SetpointInfosSoftwareMode = 0,
    SetpointInfosSetpoint = 1,
    SetpointInfosLimitationType = 2,
    SetpointInfosClampStatus = 3,
    ControlInfosConverterMode = 0,
    ControlInfosControlType = 1,
    ControlInfosCurrentLimit = 2,
    ControlInfosPowerMax = 3,
    ControlStartCommand = 0,
    ControlSetpoint = 1,
    ControlCurrentLimit = 2,
    ModeRequestConverterMode = 0,
    ModeRequestControlType = 1,
    RequestField = 0,
    MaintenanceKeyField = 1,
};

// Codes written into the request field. EnterSettingsMode and EnterMaintenance are both 1 because
// they go to different objects.
enum : uint32_t
{
    ExitSettingsMode = 0,
    EnterSettingsMode = 1,
    EnterMaintenance = 1,
    LeaveMaintenance = 2,
};

// Bits of the setpoint frame's limitation type, each tested on its own by limitationText.
constexpr uint32_t kLimitTemperature = 0x1;
constexpr uint32_t kLimitRamp = 0x2;
constexpr uint32_t kLimitPower = 0x4;
constexpr uint32_t kRefreshEveryTicks = 5; // ticks 0..5: one display update per 120 ms

// Linear search by name that returns null when the catalogue has no such frame. Every emit of
// FrameSentEvent below checks the pointer it uses.
Frame* findFrame(const QVector<Frame*>& frames, const char* name)
{
    for (Frame* f : frames) {
        if (f->name == QLatin1String(name))
            return f;
    }
    return nullptr;
}

// The frame is taken from the catalogue on every call; `field` must be a valid index of that
// frame's fields, which the enumerators above provide.
uint32_t readField(uint32_t object, int field)
{
    Frame* frame = catalogueFrame(object);
    return frame->fields[field].getter();
}

// Callers write all the fields first and then send the object with CanStack_SendObject.
void writeField(uint32_t object, int field, uint32_t value)
{
    catalogueFrame(object)->fields[field].setter(value);
}

// A shown value back to a whole count of wire units. The panel's spin boxes hold values such
// as 2.3 that are a hair below their decimal in binary; the small margin keeps 2.3 A from
// becoming 22 tenths. Negative values and overflow are clipped to the carrier's range.
uint32_t truncateScaled(double value, double scale)
{
    // Example: 2.3 * 10 gives 22.999999999999996; the added 1e-6 lifts it past 23, so floor gives
    // 23.
    const double scaled = std::floor(value * scale + 1e-6);
    // The negated comparison also catches NaN, which is mapped to 0 like negative values.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(scaled);
}

bool isCurrentType(uint32_t type)
{
    return type == 5 || type == 6;
}

bool isVoltageType(uint32_t type)
{
    return type >= 7 && type <= 10;
}

} // namespace

// `frames` holds the catalogue's frame pointers in catalogue order, which FrameReceived and the
// Obj indices rely on. A name missing from the catalogue leaves its pointer null. Because the
// timer starts here, tick() runs from construction on.
ControlWidgetController::ControlWidgetController(QWidget* parentWidget)
    : Controller(nullptr), frames(frameCatalogue())
{
    panel = new ControlWidget(parentWidget);
    controlFrame = findFrame(frames, "control");
    modeRequestFrame = findFrame(frames, "modeRequest");
    alarmResetFrame = findFrame(frames, "alarmReset");
    settingsModeRequestFrame = findFrame(frames, "settingsModeRequest");
    periodicTimer = startTimer(20, Qt::PreciseTimer);

    connect(panel, &ControlWidget::startButtonClicked, this,
            &ControlWidgetController::startButtonClicked);
    connect(panel, &ControlWidget::alarmButtonClicked, this,
            &ControlWidgetController::alarmButtonClicked);
    connect(panel, &ControlWidget::disablePeriodicTxRequest, this,
            &ControlWidgetController::disablePeriodicTx);
    connect(panel, &ControlWidget::maintenanceButtonClicked, this,
            &ControlWidgetController::maintenanceButtonClicked);
    connect(panel, &ControlWidget::disableTxModeRequest, this,
            &ControlWidgetController::disableTxModeRequest);
    // qOverload selects the double overload of the panel's overloaded targetValidated, so a
    // calibration value becomes the panel's validated setpoint.
    connect(this, &ControlWidgetController::calibrationSetpointValue, panel,
            qOverload<double>(&ControlWidget::targetValidated));
    connect(panel, &ControlWidget::controlSetpointValue, this,
            &ControlWidgetController::controlSetpointValue);
    connect(this, &ControlWidgetController::controlAutoCalControlType, panel,
            &ControlWidget::controlAutoCalControlType);
    connect(this, &ControlWidgetController::controlModeType, panel,
            &ControlWidget::controlModeType);
}

// periodicTimer is 0 while transmission is disabled, so only a live timer is killed.
ControlWidgetController::~ControlWidgetController()
{
    if (periodicTimer != 0)
        killTimer(periodicTimer);
    delete panel; // null if its parent page went first
}

QWidget* ControlWidgetController::GetWidget()
{
    return panel;
}

ControlWidget* ControlWidgetController::controlWidget() const
{
    return panel;
}

// Kept here for maintenanceButtonClicked and showSetpointInfos; the panel is told only while it
// still exists.
void ControlWidgetController::setExpertMode(bool flag)
{
    expertMode = flag;
    if (panel)
        panel->setExpertMode(flag);
}

uint32_t ControlWidgetController::receivedField(uint32_t object, int field, uint32_t* known)
{
    // Re-initialising the stack (reconnect, bitrate change) zeroes its receive buffers, and
    // zeros that no frame brought are not the converter's word: a 0 "softwareMode" would read
    // as an emergency and drop the start request of a running converter. Until the object's
    // next reception the value last read from it stands.
    MessageObject buffer;
    // The field is read only when the snapshot succeeds and flags new data; otherwise *known is
    // returned unchanged, so it stays 0 until the first real reception.
    if (CanStack_Snapshot(object, &buffer) && buffer.newData)
        *known = readField(object, field);
    return *known;
}

uint32_t ControlWidgetController::converterState()
{
    return receivedField(ObjSetpointInfos, SetpointInfosSoftwareMode, &knownState);
}

uint32_t ControlWidgetController::currentControlType()
{
    return receivedField(ObjControlInfos, ControlInfosControlType, &knownControlType);
}

// Current and voltage types arrive in tenths and are shown in whole units (raw 230 reads 23 A).
// Open loop is in hundredths of a percent (raw 950 reads 9.50 %). Every other set type is shown in
// watts with a 500 W step.
SetpointDisplay ControlWidgetController::setpointToDisplay(uint32_t raw, uint32_t controlType)
{
    SetpointDisplay d;
    d.ok = true;
    // NotSet gives ok false, value 0 and no suffix. Only the watt case changes the step from 1.
    if (controlType == TypeNotSet) {
        d.ok = false;
        d.value = 0.0;
        d.suffix = QString();
        d.step = 1.0;
    } else if (isCurrentType(controlType)) {
        d.value = double(raw / 10);
        d.suffix = QStringLiteral(" A");
    } else if (isVoltageType(controlType)) {
        d.value = double(raw / 10);
        d.suffix = QStringLiteral(" V");
    } else if (controlType == TypeOpenLoop) {
        d.value = double(raw) / 100.0;
        d.suffix = QStringLiteral(" %");
    } else {
        d.value = double(raw);
        d.suffix = QStringLiteral(" W");
        d.step = 500.0;
    }
    return d;
}

// Inverse of setpointToDisplay: whole amperes or volts times ten (23.0 V gives 230), percent times
// 100 (9.5 % gives 950), watts unchanged. For NotSet it writes 0 and returns false; tick() ignores
// the result and relies on that 0.
bool ControlWidgetController::displayToSetpoint(double value, uint32_t controlType, uint32_t* raw)
{
    if (controlType == TypeNotSet) {
        *raw = 0;
        return false;
    }
    if (isCurrentType(controlType) || isVoltageType(controlType)) {
        // The multiplication by ten is guarded, so a whole count above max/10 is clipped to the
        // maximum instead of wrapping.
        const uint32_t whole = truncateScaled(value, 1.0);
        *raw = whole > std::numeric_limits<uint32_t>::max() / 10
                   ? std::numeric_limits<uint32_t>::max()
                   : whole * 10;
    } else if (controlType == TypeOpenLoop) {
        *raw = truncateScaled(value, 100.0);
    } else {
        *raw = truncateScaled(value, 1.0);
    }
    return true;
}

double ControlWidgetController::currentLimitToDisplay(uint32_t raw, uint32_t controlType)
{
    // The limit is in tenths of an ampere for every set type: raw 125 shows 12.5 A, and
    // currentLimitToRaw turns 12.5 back into 125.
    return controlType == TypeNotSet ? 0.0 : double(raw) / 10.0;
}

uint32_t ControlWidgetController::currentLimitToRaw(double amperes, uint32_t controlType)
{
    return controlType == TypeNotSet ? 0 : truncateScaled(amperes, 10.0);
}

QString ControlWidgetController::bitsToText(const Field& field, uint32_t value)
{
    QString text;
    // Each matching label ends with a newline, so a value with two known bits gives two lines and
    // a value of 0 gives an empty string.
    for (auto it = field.labels.constBegin(); it != field.labels.constEnd(); ++it) {
        if (it.key() & value)
            text += it.value() + QLatin1Char('\n');
    }
    return text;
}

// The words always come in the order power, ramp, temperature: 0x5 gives "Power Temperature " with
// its trailing space, and 0 gives "No limitation".
QString ControlWidgetController::limitationText(uint32_t limitationType)
{
    QString text;
    if (limitationType & kLimitPower)
        text += tr("Power ");
    if (limitationType & kLimitRamp)
        text += tr("Ramp ");
    if (limitationType & kLimitTemperature)
        text += tr("Temperature ");
    return text.isEmpty() ? tr("No limitation") : text;
}

void ControlWidgetController::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class, and so does any event while transmission is disabled and
    // periodicTimer is 0.
    if (event->timerId() != periodicTimer || periodicTimer == 0)
        return Controller::timerEvent(event);
    event->accept();
    tick();
}

void ControlWidgetController::tick()
{
    if (!panel)
        return;
    // The state is read before anything is written, so an emergency withdraws the start request in
    // this same period's control frame.
    const uint32_t state = converterState();
    QVector<uint32_t> values;

    // Every sixth tick arms all display slots. FrameReceived clears a slot once it has shown that
    // frame, so each status frame is shown at most once per cycle.
    if (refreshTick == kRefreshEveryTicks) {
        refreshTick = 0;
        for (uint32_t& due : refreshDue)
            due = 1;
    } else {
        ++refreshTick;
    }

    if (sendModeRequest) {
        // The mode request carries the panel's current combo choices, which are 0 while a combo
        // has no entry.
        const uint32_t mode = panel->converterMode();
        const uint32_t type = panel->controlType();
        writeField(ObjModeRequest, ModeRequestConverterMode, mode);
        writeField(ObjModeRequest, ModeRequestControlType, type);
        values << mode << type;
        CanStack_SendObject(ObjModeRequest, 0);
        if (modeRequestFrame)
            emit FrameSentEvent(modeRequestFrame, values);
    }

    // The same vector is reused for the control frame's trace.
    values.clear();
    if (state == StateEmergency)
        setStartRequested(false); // the converter must not restart when the emergency ends
    const uint32_t start = startRequested ? 1 : 0;
    writeField(ObjControl, ControlStartCommand, start);
    values << start;

    // The setpoint and the limit are scaled for the control type the converter last reported, not
    // for the panel's selection.
    const uint32_t type = currentControlType();
    uint32_t setpoint = 0; // stays 0 while no control type is set
    displayToSetpoint(panel->validatedSetpoint(), type, &setpoint);
    writeField(ObjControl, ControlSetpoint, setpoint);
    values << setpoint;

    const uint32_t limit = currentLimitToRaw(panel->validatedCurrentLimit(), type);
    writeField(ObjControl, ControlCurrentLimit, limit & 0xFFFFu);
    values << limit;

    // The control frame goes out on every tick, whatever the converter's state.
    CanStack_SendObject(ObjControl, 0);
    if (controlFrame)
        emit FrameSentEvent(controlFrame, values);
}

void ControlWidgetController::showWarning(const QString& title, const QString& text)
{
    QMessageBox::warning(nullptr, title, text);
}

void ControlWidgetController::setStartRequested(bool requested)
{
    // Emits only on a real change, so an emergency that lasts many ticks withdraws the request and
    // signals it just once.
    if (startRequested == requested)
        return;
    startRequested = requested;
    emit startRequestChanged(requested);
}

void ControlWidgetController::startButtonClicked()
{
    const uint32_t state = converterState();
    const uint32_t type = currentControlType();
    // A press in any state but STANDBY, or while the stack is silent, withdraws the start request,
    // so the same button also stops. From standby, open loop needs a validated duty of at most
    // openLoopDutyLimit; 12.0 shows the warning and leaves the request as it was.
    if (!CanStack_IsSilent() && state == StateStandby) {
        if (type != TypeOpenLoop) {
            setStartRequested(true);
        } else if (panel && panel->validatedSetpoint() <= openLoopDutyLimit) {
            setStartRequested(true);
        } else {
            showWarning(tr("Information sur le controle en boucle ouverte"),
                        tr("Attention: le convertisseur ne peut pas être démarré avec un "
                           "rapport cyclique supérieur à 10% !"));
        }
    } else {
        setStartRequested(false);
    }
}

void ControlWidgetController::alarmButtonClicked()
{
    CanStack_SendObject(ObjAlarmReset, 0);
    if (alarmResetFrame)
        emit FrameSentEvent(alarmResetFrame, QVector<uint32_t>());
}

void ControlWidgetController::disablePeriodicTx(bool disableTx)
{
    // Killing the timer stops both periodic frames and the tick-driven display refresh; after that
    // only FrameTimeout re-arms the slots.
    if (disableTx) {
        if (periodicTimer != 0)
            killTimer(periodicTimer);
        periodicTimer = 0;
    } else if (periodicTimer == 0) {
        periodicTimer = startTimer(20, Qt::PreciseTimer);
    }
}

void ControlWidgetController::disableTxModeRequest(bool disable)
{
    // Read by tick() on each period; the control frame is sent whether or not this is disabled.
    sendModeRequest = !disable;
}

void ControlWidgetController::sendSettingsModeRequest(uint32_t request)
{
    // The request code is the only value written and also the only value traced.
    writeField(ObjSettingsModeRequest, RequestField, request);
    CanStack_SendObject(ObjSettingsModeRequest, 0);
    if (settingsModeRequestFrame)
        emit FrameSentEvent(settingsModeRequestFrame, QVector<uint32_t>{request});
}

// Requests carrying the maintenance key are deliberately kept out of the trace.
void ControlWidgetController::maintenanceButtonClicked()
{
    const uint32_t state = converterState();
    // The converter enters settings only from standby and maintenance from standby or
    // settings; a request it would ignore is not sent, and the user hears why.
    const QString stateName =
        frames[ObjSetpointInfos]->fields[SetpointInfosSoftwareMode].labels.value(state).toUpper();
    // Checked first because converterState() keeps returning the last known state after a timeout.
    if (stale) {
        emit statusMessage(tr("Demande non envoyée : l'état du convertisseur est inconnu, "
                              "aucune trame n'est reçue."));
        return;
    }
    if (!expertMode && state != StateStandby && state != StateSettings) {
        emit statusMessage(tr("Le mode réglages ne s'ouvre que depuis l'état STANDBY ; le "
                              "convertisseur est en %1.")
                               .arg(stateName));
        return;
    }
    if (expertMode && state != StateStandby && state != StateSettings &&
        state != StateMaintenance) {
        emit statusMessage(tr("Le mode maintenance ne s'ouvre que depuis l'état STANDBY ou "
                              "SETTINGS ; le convertisseur est en %1.")
                               .arg(stateName));
        return;
    }
    if (!expertMode) {
        // Toggles settings: from SETTINGS the request exits, from STANDBY it enters.
        sendSettingsModeRequest(state == StateSettings ? ExitSettingsMode : EnterSettingsMode);
        return;
    }
    // Toggles maintenance the same way. The key is written together with the entry request, so
    // both go out in the same frame.
    if (state == StateMaintenance) {
        writeField(ObjMaintenanceMode, RequestField, LeaveMaintenance);
    } else {
        writeField(ObjMaintenanceMode, MaintenanceKeyField, maintenanceKey);
        writeField(ObjMaintenanceMode, RequestField, EnterMaintenance);
    }
    CanStack_SendObject(ObjMaintenanceMode, 0);
}

bool ControlWidgetController::isConverterRunning()
{
    // stale is tested first because the state value outlives the communication.
    return !stale && converterState() == StateRunning;
}

// Writes the same fields as the expert branch of maintenanceButtonClicked, without its stale and
// state checks.
void ControlWidgetController::requestMaintenance(bool enter)
{
    if (enter) {
        writeField(ObjMaintenanceMode, MaintenanceKeyField, maintenanceKey);
        writeField(ObjMaintenanceMode, RequestField, EnterMaintenance);
    } else {
        writeField(ObjMaintenanceMode, RequestField, LeaveMaintenance);
    }
    CanStack_SendObject(ObjMaintenanceMode, 0);
}

void ControlWidgetController::FrameTimeout()
{
    if (!panel)
        return;
    panel->setCommunication(false);
    // Only the first timeout after a reception marks the panel stale; later ones only clear the
    // communication indicator again.
    if (!stale) {
        stale = true;
        panel->setStale(true);
        // The state shown is no longer the converter's: the next report is shown whatever it
        // says, and the other frames refresh at once.
        lastStateText = QStringLiteral("?");
        for (uint32_t& due : refreshDue)
            due = 1;
    }
}

void ControlWidgetController::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    const int index = frames.indexOf(frame);
    // Frames outside the catalogue or past ObjWarnings are ignored, and so are frames with fewer
    // values than fields, which keeps the v[...] reads below in range.
    if (index < 0 || index > int(ObjWarnings) || !panel)
        return;
    if (fieldValues.size() < frame->fields.size())
        return;
    // Any valid frame ends staleness, even one whose slot is not armed this cycle.
    if (stale) {
        stale = false;
        panel->setStale(false);
    }
    // refreshDue is indexed by catalogue position, so the Obj order up to ObjWarnings must match
    // RefreshSlot's order.
    uint32_t& due = refreshDue[index];
    if (due != 1)
        return;
    due = 0;

    const QVector<uint32_t>& v = fieldValues;
    switch (index) {
    case ObjMeas1:
        // Field 0 is passed as the high-side current and field 1 as the low-side current, for each
        // board, all in tenths of an ampere.
        panel->setCurrents(v[1] / 10.0, v[0] / 10.0, v[3] / 10.0, v[2] / 10.0);
        break;
    case ObjMeas2:
        panel->setPowers(v[0], v[1]);
        break;
    case ObjMeas3:
        // The signed cast makes wrapped values read negative: 0xFFFFFFFB becomes -5.
        panel->setTemperatures(int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3]));
        break;
    case ObjMeas4: {
        MessageObject object;
        // The frame's length tells a double product (8 bytes) from a single one; a failed snapshot
        // counts as single.
        const bool doubleProduct = CanStack_Snapshot(ObjMeas4, &object) && object.length == 8;
        panel->setVoltages(v[1] / 10.0, v[0] / 10.0, v[3] / 10.0, v[2] / 10.0, doubleProduct);
        break;
    }
    case ObjSetpointInfos:
        showSetpointInfos(v);
        break;
    case ObjControlInfos:
        showControlInfos(v);
        break;
    case ObjErrors:
        panel->setCriticalErrors(bitsToText(frame->fields[0], v[0]));
        panel->setOperatingErrors(bitsToText(frame->fields[1], v[1]));
        break;
    case ObjWarnings:
        panel->setWarnings(bitsToText(frame->fields[0], v[0]));
        break;
    default:
        break;
    }
}

void ControlWidgetController::showSetpointInfos(const QVector<uint32_t>& values)
{
    const Frame* frame = frames[ObjSetpointInfos];
    const QString stateText =
        frame->fields[SetpointInfosSoftwareMode].labels.value(values[SetpointInfosSoftwareMode]);
    // Only a change of the reported state redraws the state texts and may send an automatic exit
    // from a service state. The labels are compared in lowercase and shown upper-cased.
    if (stateText != lastStateText) {
        lastStateText = stateText;
        const QString shown = stateText.toUpper();
        panel->setStateText(shown);
        panel->setMaintenanceButtonState(shown);
        panel->setStartButtonState(shown);
        // Each mode leaves the other mode's service state as soon as the converter reports it.
        if (!expertMode && stateText == QLatin1String("maintenance")) {
            writeField(ObjMaintenanceMode, RequestField, LeaveMaintenance);
            CanStack_SendObject(ObjMaintenanceMode, 0);
        } else if (expertMode && stateText == QLatin1String("settings")) {
            sendSettingsModeRequest(ExitSettingsMode);
        }
    }

    const uint32_t type = currentControlType();
    const SetpointDisplay shown = setpointToDisplay(values[SetpointInfosSetpoint], type);
    // Open-loop percent is shown with 2 decimals and every other type with none.
    panel->setSetpoint(shown.value, shown.suffix, type == TypeOpenLoop ? 2 : 0);
    // The clamp is read through receivedField rather than from the values, so a zeroed buffer
    // keeps the last clamp shown.
    const uint32_t clamp = receivedField(ObjSetpointInfos, SetpointInfosClampStatus, &knownClamp);
    panel->setClamp(clamp == 1 ? tr("ON") : tr("OFF"));
    panel->setSetpointUnit(shown.suffix, shown.step);
    panel->setLimitation(limitationText(values[SetpointInfosLimitationType]));
}

void ControlWidgetController::showControlInfos(const QVector<uint32_t>& values)
{
    const Frame* frame = frames[ObjControlInfos];
    // The limit is scaled with the type carried in this frame, not with currentControlType().
    const uint32_t type = values[ControlInfosControlType];
    panel->setConverterModeText(
        frame->fields[ControlInfosConverterMode].labels.value(values[ControlInfosConverterMode]));
    panel->setControlTypeText(frame->fields[ControlInfosControlType].labels.value(type));
    panel->setCurrentLimit(currentLimitToDisplay(values[ControlInfosCurrentLimit], type), 1);
    panel->setPowerMax(values[ControlInfosPowerMax]);
    // The arrival of this frame turns the communication indicator on again after FrameTimeout has
    // turned it off.
    panel->setCommunication(true);
}
