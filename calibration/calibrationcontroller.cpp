/*
 * Runs a two-point gain and offset calibration of one converter measurement chain over the CAN
 * stack, and keeps the calibration page's live readings current from received frames. The widget's
 * signals drive a fixed sequence: selectMeasureToCalibrate, then selectCalibrationType when both
 * boards can be chosen, then startStep, then validateMeasure for the first and second points, then
 * endOfCalibration. Cancelling or leaving at any point goes through cancel() and undo(). The step,
 * the busy flag and the openLoopByTool, panelForced and targetSent flags record what must be
 * undone. The two CalibrationChannel values carry the gain and offset read at the start together
 * with both recorded points, and endOfCalibration fits from them.
 */
#include "calibration/calibrationcontroller.h"

#include "calibration/calibrationwidget.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidgetcontroller.h"
#include "parameters/parametermanager.h"
#include "parameters/parametertable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

using namespace calibration;

namespace {

// Converter states, compared with softwareMode(), which is the first field of the setpoint-infos
// frame.
enum : uint32_t
{
    StateStandby = 1,
    StateRunning = 2,
    StatePowerdown = 3,
    StateSettings = 4,
    StateMaintenance = 5,
};

// How long the converter gets to report a change of mode it was asked for. It answers
// within a few status periods; the margin is for a loaded machine.
const int kStateWaitMs = 2000;

// Parameter names resolved through parameterId(); a name missing from ParameterTable gives a
// negative id, so reads and writes through it fail.
const char* const kHwVersion = "PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION";
const char* const kDoubleBuck = "PAR_PARAM_DOUBLE_CONVERTER_BUCK";
const char* const kDoubleBoost = "PAR_PARAM_DOUBLE_CONVERTER_BOOST";
const char* const kOpenLoop = "PAR_PARAM_OPENLOOP_ENABLED";

// Reads one field through the catalogue getter; each call is a separate read of the stack.
uint32_t stackField(uint32_t object, int field)
{
    return catalogueFrame(object)->fields[field].getter();
}

// Every field of one received frame, all from the same reception: the stack's getters
// each take the lock on their own, so two of them may read two different frames.
QVector<uint32_t> receivedValues(uint32_t object, uint32_t* length = nullptr)
{
    // On a failed snapshot the vector is empty and `length` is left unchanged; callers must
    // size-check before indexing.
    MessageObject o{};
    QVector<uint32_t> values;
    if (!CanStack_Snapshot(object, &o))
        return values;
    if (length)
        *length = o.length;
    for (const Field& f : catalogueFrame(object)->fields) {
        // Each catalogue field is decoded from the same snapshot bytes; the last flag marks fields
        // declared Signed.
        const CanFieldLayout layout{uint8_t(f.firstByte), uint8_t(f.lastByte), uint8_t(f.firstBit),
                                    uint8_t(f.lastBit), f.type == Signed};
        values.append(CanField_Decode(o.data, layout));
    }
    return values;
}

// Takes the field's label for a raw value, upper-cased for display.
QString upperLabel(Frame* frame, int field, uint32_t value)
{
    return frame->fields[field].labels.value(value).toUpper();
}

// Relies on the enumeration order: every index from IHigh to ILow2 inclusive is a current chain,
// and any other index is a voltage.
bool isCurrentIndex(int index)
{
    return index >= IHigh && index <= ILow2;
}

bool isVoltageIndex(int index)
{
    return !isCurrentIndex(index);
}

// Marks an operation as running for as long as it is in scope.
class BusyScope
{
public:
    // Sets the flag on entry and clears it in the destructor, so every early return clears it.
    // Message boxes and the maintenance wait run the event loop, so widget signals can arrive
    // again in the middle of an operation.
    explicit BusyScope(bool* flag) : flag(flag) { *flag = true; }
    ~BusyScope() { *flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool* flag;
};

} // namespace

// The controller has no QObject parent, and the widget it creates is handed to parentWidget.
CalibrationController::CalibrationController(ParameterManager* manager, QWidget* parentWidget)
    : Controller(nullptr), parameterManager(manager),
      calibrationWidget(new CalibrationWidget(parentWidget))
{
    // Gain scales are cached once per measure, so the fit, the check and the summary all use the
    // same values.
    for (int i = 0; i < MeasureCount; ++i)
        gainScales[i] = gainScale(i);

    CalibrationWidget* w = calibrationWidget;
    connect(w, &CalibrationWidget::selectMeasureToCalibrate, this,
            &CalibrationController::selectMeasureToCalibrate);
    connect(w, &CalibrationWidget::selectCalibrationType, this,
            &CalibrationController::selectCalibrationType);
    connect(w, &CalibrationWidget::endOfCalibration, this,
            &CalibrationController::endOfCalibration);
    connect(w, &CalibrationWidget::measureValidated, this, &CalibrationController::validateMeasure);
    connect(w, &CalibrationWidget::cancel, this, &CalibrationController::calibrationCancelled);
    connect(w, &CalibrationWidget::startConverterButtonClicked, this,
            &CalibrationController::calibrationStartConverter);
    connect(w, &CalibrationWidget::calibrationSetpointValue, this,
            &CalibrationController::calibrationSetpointValue);
    connect(w, &CalibrationWidget::controlModeType, this, &CalibrationController::controlModeType);
    // Setpoints the controller emits are shown on the widget.
    connect(this, &CalibrationController::controlSetpointValue, w,
            &CalibrationWidget::updateSetpointValue);
}

CalibrationController::~CalibrationController()
{
    // Deleted explicitly because the widget is not the controller's child.
    delete calibrationWidget.data();
}

QWidget* CalibrationController::GetWidget()
{
    return calibrationWidget;
}

CalibrationWidget* CalibrationController::widget() const
{
    return calibrationWidget;
}

// The raw state code compared with the State constants above.
uint32_t CalibrationController::softwareMode() const
{
    return stackField(ObjSetpointInfos, 0);
}

// The raw regulation mode, compared with ModeBuck and ModeBoost.
uint32_t CalibrationController::converterMode() const
{
    return stackField(ObjControlInfos, 0);
}

int32_t CalibrationController::parameterId(const QString& name)
{
    return parameterIdByName(ParameterTable, name);
}

// An unknown name returns false without calling the manager and without touching *value.
bool CalibrationController::readParameter(const QString& name, uint32_t* value)
{
    const int32_t id = parameterId(name);
    return id >= 0 && parameterManager->readParameterBlocking(uint32_t(id), *value);
}

bool CalibrationController::writeParameter(const QString& name, uint32_t value)
{
    const int32_t id = parameterId(name);
    return id >= 0 && parameterManager->writeParameterBlocking(uint32_t(id), value);
}

// Modal: exec() runs a nested event loop until the operator closes the box.
void CalibrationController::showMessage(int icon, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, calibrationWidget);
    box.exec();
}

bool CalibrationController::confirm(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    calibrationWidget);
    // Cancel is the default, so pressing Enter does not approve a write.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void CalibrationController::showNotInMaintenance()
{
    showMessage(QMessageBox::Warning, tr("Attention"),
                tr("Le convertisseur n'est pas passé en mode maintenance. La calibration ne "
                   "peut pas continuer."));
}

void CalibrationController::showOpenLoopStillOn()
{
    showMessage(QMessageBox::Critical, tr("Erreur"),
                tr("Le mode boucle ouverte n'a pas pu être désactivé : il reste activé dans le "
                   "convertisseur (PAR_PARAM_OPENLOOP_ENABLED = 1). Arrêtez le convertisseur "
                   "puis cliquez sur \"Annuler\" pour le désactiver."));
}

bool CalibrationController::waitForMaintenance(bool inMaintenance)
{
    // The state is read from the CAN stack, which the receive thread keeps current; the
    // loop wakes for every frame delivered and at the latest at the deadline.
    QElapsedTimer clock;
    clock.start();
    // Its timeout is an event, so WaitForMoreEvents returns at the deadline even when no frame
    // arrives; without it the loop could sleep past the limit.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kStateWaitMs);
    // Leaves the loop as soon as the state matches or 2000 ms have passed.
    while ((softwareMode() == StateMaintenance) != inMaintenance &&
           !clock.hasExpired(kStateWaitMs)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    // Read again so that a change delivered by the last processEvents counts.
    return (softwareMode() == StateMaintenance) == inMaintenance;
}

// Returns true at once if the converter is already in maintenance, without emitting a request.
bool CalibrationController::enterMaintenance()
{
    const uint32_t state = softwareMode();
    if (state == StateMaintenance)
        return true;
    // Only a converter at rest is asked; one that runs, powers down or is in emergency is not.
    if (state != StateStandby && state != StateSettings)
        return false;
    // The request is only announced here; whether it took effect is judged solely from the state
    // the stack reports.
    emit maintenanceRequested(true);
    if (waitForMaintenance(true))
        return true;
    // The request is withdrawn, so that a converter that answers late does not stay in
    // maintenance with nothing under way.
    emit maintenanceRequested(false);
    return false;
}

// A converter that is not in maintenance counts as having left it.
bool CalibrationController::leaveMaintenance()
{
    if (softwareMode() != StateMaintenance)
        return true;
    emit maintenanceRequested(false);
    return waitForMaintenance(false);
}

// Uses the variant now shown on the widget and the regulation mode captured when the measure was
// selected.
int CalibrationController::sign(int index) const
{
    return currentSign(index, calibrationWidget->selectedVariant(), selectedMode);
}

// Both power boards are calibrated together: the product has two boards, target 0 was kept, and
// the measure has a board-two chain (secondIndex is -1 otherwise).
bool CalibrationController::splitCase() const
{
    return calibrationWidget->isDoubleProduct() && calibrationTarget == 0 && secondIndex >= 0;
}

// Anything other than the idle selection step, or any flag whose setting must still be undone,
// makes a cancel do real work; Blocked counts as in progress.
bool CalibrationController::isInProgress() const
{
    return step != Step::Selecting || openLoopByTool || panelForced || targetSent;
}

// Ignored while another operation of this controller is running.
void CalibrationController::selectMeasureToCalibrate()
{
    if (busy)
        return;
    BusyScope scope(&busy);
    CalibrationWidget* w = calibrationWidget;
    const uint32_t state = softwareMode();
    // A running or powering-down converter blocks the start; Step::Blocked makes the next Cancel
    // go through undo(), which restores the selection step.
    if (state == StateRunning || state == StatePowerdown) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le convertisseur étant en marche, la calibration ne peut pas être "
                       "exécutée."));
        w->setStep(false, CalibrationWidget::StepSelection);
        step = Step::Blocked;
        return;
    }
    const int measure = w->selectedMeasure();
    const uint32_t mode = converterMode();
    // A current chain needs a known Buck or Boost mode, because its sign and its parameter set
    // both depend on that mode.
    if (isCurrentIndex(measure) && mode != ModeBuck && mode != ModeBoost) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le mode de régulation du convertisseur (Buck ou Boost) n'est pas "
                       "connu : la calibration d'un courant ne peut pas commencer."));
        return;
    }
    // Paired with controlModeType(true) on every way out, here on failure and later in undo() or
    // endOfCalibration().
    emit controlModeType(false);
    if (!enterMaintenance()) {
        emit controlModeType(true);
        showNotInMaintenance();
        return;
    }
    // Captured only once maintenance is entered; sign() and the parameter choice use this value
    // from then on.
    selectedMode = mode;

    // A failed read leaves 0, which later turns off board selection.
    uint32_t hwVersion = 0;
    if (!readParameter(kHwVersion, &hwVersion))
        hwVersion = 0;
    // Firmware without the BUCK current parameters is calibrated with the BOOST ones.
    bool buckProbe = false;
    // The BUCK set counts as present only if the name is known and its parameter can actually be
    // read.
    if (parameterId(kDoubleBuck) >= 0) {
        uint32_t unused = 0;
        buckProbe = readParameter(kDoubleBuck, &unused);
    }
    // Even with the BUCK parameters present, a converter in Boost mode uses the BOOST set.
    buckSet = buckProbe && selectedMode == ModeBuck;
    gainParamIds.clear();
    offsetParamIds.clear();
    // Chains whose gain or offset name is unknown get no entry, so readChain and writeChain refuse
    // them.
    for (int i = 0; i < MeasureCount; ++i) {
        const ChainParameters names = chainParameters(i, buckSet);
        const int32_t gain = parameterId(names.gain);
        const int32_t offset = parameterId(names.offset);
        if (gain >= 0 && offset >= 0) {
            gainParamIds[i] = uint32_t(gain);
            offsetParamIds[i] = uint32_t(offset);
        }
    }

    measureIndex = measure;
    step = Step::ChoosingTarget;
    // Only these two current chains are put under the forced control type.
    if (measureIndex == IHigh || measureIndex == ILow) {
        bool openLoop = false;
        bool announce = true;
        // For this variant open loop is written; the panel is forced only if that write succeeded.
        // For other variants the panel is forced with openLoop false.
        if (w->selectedVariant() == Norel) {
            // Counted as enabled before the answer: a lost answer may hide an applied write.
            openLoopByTool = true;
            openLoop = writeParameter(kOpenLoop, 1);
            announce = openLoop;
        }
        if (announce) {
            panelForced = true;
            emit controlAutoCalControlType(true, openLoop);
        }
    }

    uint32_t doubleProduct = 0;
    // The double-product flag is read from the same set as the chains; a failed read marks the
    // product as single.
    const bool readOk = readParameter(buckSet ? kDoubleBuck : kDoubleBoost, &doubleProduct);
    w->setDoubleProduct(readOk && doubleProduct != 0);
    calibrationTarget = 0;
    // startStep(true) skips the chain reads and goes straight to undo() and the error message.
    if (!readOk) {
        w->selectTarget(0);
        startStep(true);
        return;
    }
    // With two boards and a hardware version above 2, the operator chooses the target, and
    // selectCalibrationType() continues from there.
    if (doubleProduct != 0 && hwVersion > 2) {
        w->enableTargetSelection(true);
        return;
    }
    // Otherwise target 0 is used without asking.
    w->selectTarget(0);
    startStep(false);
}

void CalibrationController::selectCalibrationType()
{
    // Accepted only while the target choice is pending, so repeated clicks cannot restart the
    // step.
    if (busy || step != Step::ChoosingTarget)
        return;
    BusyScope scope(&busy);
    calibrationTarget = calibrationWidget->selectedTarget();
    // Target 2 switches the measure to its board-two chain, so every later read and write uses
    // that chain.
    if (calibrationTarget == 2)
        measureIndex = boardTwoIndex(measureIndex);
    startStep(false);
}

// *gainFailed stays true unless the gain was read. A chain with no ids fails before any bus
// traffic.
bool CalibrationController::readChain(int index, CalibrationChannel* channel, bool* gainFailed)
{
    *gainFailed = true;
    if (!gainParamIds.contains(index))
        return false;
    uint32_t value = 0;
    if (!parameterManager->readParameterBlocking(gainParamIds[index], value))
        return false;
    channel->gain = int32_t(value);
    *gainFailed = false;
    if (!parameterManager->readParameterBlocking(offsetParamIds[index], value))
        return false;
    channel->offset = int32_t(value);
    return true;
}

void CalibrationController::startStep(bool failed)
{
    CalibrationWidget* w = calibrationWidget;
    firstPointDone = false;
    w->setStep(false, CalibrationWidget::StepSelection);
    // Set before the call, so undo() sends target 0 again even if this call fails.
    targetSent = true;
    parameterManager->setCalBlocking(uint32_t(calibrationTarget));

    // A failed start and a single-board product both leave secondIndex at -1, which turns off
    // splitCase().
    secondIndex = !failed && w->isDoubleProduct() ? secondBoardIndex(measureIndex) : -1;
    // Every value the fit starts from must be the converter's own: a chain whose gain or
    // offset could not be read is not calibrated at all.
    bool ok = !failed;
    bool gainFailed = false;
    if (ok) {
        mainChannel = CalibrationChannel();
        ok = readChain(measureIndex, &mainChannel, &gainFailed);
    }
    // In the split case both boards must be read; one failed read aborts the whole start.
    if (ok && splitCase()) {
        secondChannel = CalibrationChannel();
        ok = readChain(secondIndex, &secondChannel, &gainFailed);
    }

    if (ok) {
        // Maintenance is left before the first point so the operator can drive the converter to
        // it.
        leaveMaintenance();
        step = Step::FirstPoint;
        w->setStep(true, CalibrationWidget::StepFirstPoint);
        return;
    }
    // Whatever the start did is undone, so that a retry starts from the operator's own
    // settings.
    undo(false);
    showMessage(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de la procédure de récupération des "
                   "paramètres. <br/>Abandon"));
    if (openLoopByTool)
        showOpenLoopStillOn();
}

void CalibrationController::undo(bool resetAlarms)
{
    CalibrationWidget* w = calibrationWidget;
    // Taken before undo requests anything, so an earlier maintenance entry also counts toward the
    // alarm reset.
    bool wentThroughMaintenance = softwareMode() == StateMaintenance;
    if (openLoopByTool) {
        // Not while the converter runs: enterMaintenance() refuses, and the open loop stays.
        const bool entered = enterMaintenance();
        wentThroughMaintenance = wentThroughMaintenance || entered;
        // openLoopByTool is cleared only after a successful write back to 0, so a later cancel
        // tries again.
        if (entered && writeParameter(kOpenLoop, 0))
            openLoopByTool = false;
    }
    if (targetSent) {
        parameterManager->setCalBlocking(0);
        targetSent = false;
    }
    leaveMaintenance();
    // The reset is requested only when the converter went through maintenance.
    if (resetAlarms && wentThroughMaintenance)
        emit simulateClickedOnResetButton();
    // The panel keeps the forced type while the open loop it goes with is still on.
    if (panelForced && !openLoopByTool) {
        panelForced = false;
        emit controlAutoCalControlType(false, false);
    }
    // The remaining lines return the controller and the widget to the selection step.
    emit controlModeType(true);
    calibrationTarget = 0;
    firstPointDone = false;
    step = Step::Selecting;
    w->selectTarget(0);
    w->setStep(true, CalibrationWidget::StepSelection);
    w->setStep(false, CalibrationWidget::StepFinish);
}

// Maps each fit status to its explanation; any other non-Ok status falls into the generic
// out-of-limits text.
void CalibrationController::showCalibrationError(CalibrationResult::Status status)
{
    QString text;
    switch (status) {
    case CalibrationResult::SameReading:
        text = tr("Les deux mesures donnent la même lecture interne du convertisseur : "
                  "aucun gain ne peut en être calculé.\nVeuillez amener le convertisseur "
                  "à un second point de mesure distinct du premier.");
        break;
    case CalibrationResult::SameTrueValue:
        text = tr("Les deux valeurs réelles saisies sont égales : la mesure ne lirait plus "
                  "qu'une seule valeur.\nVeuillez vérifier les valeurs réelles saisies et "
                  "recommencer la seconde mesure.");
        break;
    case CalibrationResult::OppositeSlope:
        text = tr("Les valeurs réelles saisies varient dans le sens inverse des lectures du "
                  "convertisseur (points inversés ou signe erroné).\nVeuillez vérifier les "
                  "valeurs réelles saisies et recommencer la seconde mesure.");
        break;
    case CalibrationResult::GainOutOfRange:
        text = tr("Les valeurs réelles saisies donnent un gain plus de quatre fois différent "
                  "du gain actuel de la mesure.\nVeuillez vérifier les valeurs réelles "
                  "saisies et recommencer la seconde mesure.");
        break;
    case CalibrationResult::OffsetOutOfRange:
        text = tr("Les valeurs réelles saisies déplacent l'offset de la mesure de plus de la "
                  "moitié de la plus grande valeur réelle.\nVeuillez vérifier les valeurs "
                  "réelles saisies et recommencer la seconde mesure.");
        break;
    default:
        text = tr("Les valeurs de la seconde mesure donnent un gain ou un offset hors des "
                  "limites du convertisseur.\nVeuillez vérifier la valeur réelle saisie "
                  "et recommencer la seconde mesure.");
        break;
    }
    showMessage(QMessageBox::Critical, tr("Erreur"), text);
}

void CalibrationController::recordPoint(bool second)
{
    CalibrationWidget* w = calibrationWidget;
    const double value = second ? w->secondRealValue() : w->firstRealValue();
    // Both frames come from single snapshots, so the fields of each frame are consistent; an empty
    // vector results if a frame was never received.
    const QVector<uint32_t> meas1 = receivedValues(ObjMeas1);
    const QVector<uint32_t> meas4 = receivedValues(ObjMeas4);
    // The real value is split between the boards only for the two main currents; a board-two
    // voltage in the split case gets the full value.
    const bool split = splitCase() && (measureIndex == IHigh || measureIndex == ILow);
    // The converter's own sign convention is undone for every current chain, power board 2's
    // included, so that the fit sees the readings as the converter computes them.
    const int s = isCurrentIndex(measureIndex) ? sign(measureIndex) : 1;

    // Working copies: a rejected second point leaves the stored channels as they were.
    CalibrationChannel main = mainChannel;
    CalibrationChannel share = secondChannel;
    // With split, the typed total is scaled by 0.5, so each board's chain is fitted to half of it;
    // for currents both the real and the measured value take the converter's sign.
    const int32_t real = realMilli(value, split ? 0.5 : 1.0) * s;
    const int32_t measured = measurementOf(measureIndex, meas1, meas4) * s;
    (second ? main.real2 : main.real1) = real;
    (second ? main.measured2 : main.measured1) = measured;
    if (split) {
        (second ? share.real2 : share.real1) = real;
        (second ? share.measured2 : share.measured1) = measurementOf(secondIndex, meas1, meas4) * s;
    }

    if (second) {
        // The fit is checked here, so the operator can still take another second point.
        CalibrationResult::Status status =
            computeGainOffset(main, gainScales.value(measureIndex)).status;
        if (status == CalibrationResult::Ok && split)
            status = computeGainOffset(share, gainScales.value(secondIndex)).status;
        // The step stays at SecondPoint, so the operator can enter a new second point.
        if (status != CalibrationResult::Ok) {
            showCalibrationError(status);
            return;
        }
    }
    mainChannel = main;
    secondChannel = share;
    if (!second) {
        firstPointDone = true;
        step = Step::SecondPoint;
        w->setStep(true, CalibrationWidget::StepSecondPoint);
        w->setStep(false, CalibrationWidget::StepFirstPoint);
    } else {
        step = Step::ReadyToFinish;
        w->setStep(false, CalibrationWidget::StepSecondPoint);
    }
}

// firstPointDone selects which point is recorded: false records the first, true the second.
void CalibrationController::validateMeasure()
{
    if (busy || (step != Step::FirstPoint && step != Step::SecondPoint))
        return;
    BusyScope scope(&busy);
    recordPoint(firstPointDone);
}

bool CalibrationController::writeChain(int index, const CalibrationResult& r,
                                       const CalibrationChannel& previous,
                                       QVector<Written>* written)
{
    // `written` receives each old value just before its write is tried, in write order, which is
    // the order restore() replays.
    if (r.status != CalibrationResult::Ok || !gainParamIds.contains(index))
        return false;
    // Each previous value is kept before its write is tried: a write whose answer is lost
    // may still have been applied. The offset is written only after the gain was taken, so a
    // refused gain leaves the old pair untouched.
    written->append({gainParamIds[index], uint32_t(previous.gain)});
    if (!parameterManager->writeParameterBlocking(gainParamIds[index], uint32_t(r.gain)))
        return false;
    written->append({offsetParamIds[index], uint32_t(previous.offset)});
    return parameterManager->writeParameterBlocking(offsetParamIds[index], uint32_t(r.offset));
}

bool CalibrationController::restore(const QVector<Written>& written)
{
    bool ok = true;
    // The previous write's result is ANDed after the call, so every entry is written back even
    // after one restore has failed.
    for (const Written& p : written)
        ok = parameterManager->writeParameterBlocking(p.id, p.previous) && ok;
    return ok;
}

CalibrationController::PairCheck CalibrationController::checkPair(int index,
                                                                  const CalibrationChannel& start)
{
    CalibrationChannel now;
    bool gainFailed = false;
    // Unread and Changed are told apart: Unread keeps the points for a retry, while Changed
    // discards the calibration.
    if (!readChain(index, &now, &gainFailed))
        return PairCheck::Unread;
    if (now.gain == start.gain && now.offset == start.offset)
        return PairCheck::Same;
    showMessage(QMessageBox::Critical, tr("Erreur"),
                tr("Le gain ou l'offset de la mesure a changé dans le convertisseur depuis le "
                   "début de la calibration (gain %1 puis %2, offset %3 puis %4) : le "
                   "convertisseur a pu être redémarré ou remplacé. Rien n'a été écrit ; "
                   "veuillez recommencer la calibration.")
                    .arg(start.gain)
                    .arg(now.gain)
                    .arg(start.offset)
                    .arg(now.offset));
    return PairCheck::Changed;
}

QString CalibrationController::summary(int index, const CalibrationChannel& c,
                                       const CalibrationResult& r) const
{
    const int32_t scale = gainScales.value(index);
    const ChainParameters names = chainParameters(index, buckSet);
    // Shown as the operator typed them: in volts or amperes, with the converter's sign.
    const double toUnits = (isCurrentIndex(index) ? sign(index) : 1) / 1000.0;
    const QString unit = isVoltageIndex(index) ? QStringLiteral(" V") : QStringLiteral(" A");
    // One reading: the given ADC value through the given gain and offset, as the converter would
    // compute it.
    auto reading = [&](int32_t adc, int32_t gain, int32_t offset) {
        return QString::number(readingAt(adc, gain, offset, scale) * toUnits, 'f', 2) + unit;
    };
    // Shows the old and new gain and offset, then what each recorded point reads under the old and
    // the new pair.
    return tr("%1 : %2 → %3\n%4 : %5 → %6\nLecture au point 1 : %7 → %8\nLecture au "
              "point 2 : %9 → %10\n")
        .arg(names.gain)
        .arg(c.gain)
        .arg(r.gain)
        .arg(names.offset)
        .arg(c.offset)
        .arg(r.offset)
        .arg(reading(r.adc1, c.gain, c.offset), reading(r.adc1, r.gain, r.offset),
             reading(r.adc2, c.gain, c.offset), reading(r.adc2, r.gain, r.offset));
}

void CalibrationController::endOfCalibration()
{
    if (busy || step != Step::ReadyToFinish)
        return;
    BusyScope scope(&busy);
    CalibrationWidget* w = calibrationWidget;
    const uint32_t state = softwareMode();
    // Refused while the converter runs; the step stays at ReadyToFinish and the points are kept.
    if (state == StateRunning || state == StatePowerdown) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le convertisseur étant en marche, la calibration ne peut pas se "
                       "terminer."));
        return;
    }
    // Computed again from the stored channels, so the values written are exactly those confirmed
    // below.
    const CalibrationResult result = computeGainOffset(mainChannel, gainScales.value(measureIndex));
    CalibrationResult share;
    if (splitCase())
        share = computeGainOffset(secondChannel, gainScales.value(secondIndex));
    if (result.status != CalibrationResult::Ok ||
        (splitCase() && share.status != CalibrationResult::Ok)) {
        showCalibrationError(result.status != CalibrationResult::Ok ? result.status : share.status);
        return;
    }
    if (!enterMaintenance()) {
        showNotInMaintenance();
        return;
    }
    // The pair the fit started from must still be the converter's: a converter restarted,
    // replaced or recalibrated meanwhile would get a pair computed for another.
    PairCheck check = checkPair(measureIndex, mainChannel);
    if (check == PairCheck::Same && splitCase())
        check = checkPair(secondIndex, secondChannel);
    // A changed pair drops the calibration entirely and resets alarms.
    if (check == PairCheck::Changed) {
        undo(true);
        return;
    }
    // When both boards are calibrated on a high or low voltage, the same pair is also copied to
    // that voltage's board-two chain.
    const bool copyToBoardTwo = w->isDoubleProduct() && calibrationTarget == 0 &&
                                (measureIndex == VHigh || measureIndex == VLow);
    uint32_t meas4Length = 0;
    // The copy is made only when the last meas4 frame was 8 bytes long; FrameReceived shows board
    // two's voltages from fields 2 and 3 of that frame.
    receivedValues(ObjMeas4, &meas4Length);
    const bool copy = copyToBoardTwo && meas4Length == 8;
    const int copyIndex = measureIndex == VHigh ? VHigh2 : VLow2;
    CalibrationChannel copyBefore;
    bool gainFailed = false;
    // Unread does not leave the step, so Terminer can be pressed again.
    if (check == PairCheck::Unread || (copy && !readChain(copyIndex, &copyBefore, &gainFailed))) {
        // The points are kept: "Terminer" may be tried again once the converter answers.
        leaveMaintenance();
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Le gain et l'offset de la mesure n'ont pas pu être relus avant "
                       "l'écriture : rien n'a été écrit."));
        return;
    }

    QString text = summary(measureIndex, mainChannel, result);
    if (splitCase())
        text += QLatin1Char('\n') + summary(secondIndex, secondChannel, share);
    if (copy) {
        const ChainParameters names = chainParameters(copyIndex, buckSet);
        text += QLatin1Char('\n') + tr("%1 : %2 → %3\n%4 : %5 → %6\n")
                                        .arg(names.gain)
                                        .arg(copyBefore.gain)
                                        .arg(result.gain)
                                        .arg(names.offset)
                                        .arg(copyBefore.offset)
                                        .arg(result.offset);
    }
    // Declining leaves maintenance but keeps the points and the ReadyToFinish step.
    if (!confirm(tr("Confirmation de la calibration"),
                 text + QLatin1Char('\n') +
                     tr("Ecrire ces valeurs dans le convertisseur et les sauvegarder ?"))) {
        leaveMaintenance();
        return;
    }

    // Either every chain gets its new pair, or every pair already tried is put back: a
    // saved gain from one calibration beside the offset of another reads wrong everywhere.
    QVector<Written> written;
    // Written in order: the main chain, then the board-two copy, then the second board; the first
    // failure stops the rest.
    bool ok = writeChain(measureIndex, result, mainChannel, &written);
    if (ok && copy)
        ok = writeChain(copyIndex, result, copyBefore, &written);
    if (ok && splitCase())
        ok = writeChain(secondIndex, share, secondChannel, &written);
    bool restored = true;
    // Only pairs already tried are written back, each with the value read at the start.
    if (!ok)
        restored = restore(written);

    bool openLoopOff = true;
    if (openLoopByTool) {
        // A failed write here fails the calibration and keeps openLoopByTool set for a later
        // cancel.
        openLoopOff = writeParameter(kOpenLoop, 0);
        ok = openLoopOff && ok;
        if (openLoopOff)
            openLoopByTool = false;
    }
    if (panelForced && !openLoopByTool) {
        panelForced = false;
        emit controlAutoCalControlType(false, false);
    }
    targetSent = false;
    // Sent even when writes failed, so the converter leaves the calibration target.
    parameterManager->setCalBlocking(0);
    // A pair that could not be put back, or an open loop still on, stays in the working
    // parameters only: the saved set keeps what it had.
    const bool saved = restored && openLoopOff && parameterManager->saveParametersBlocking();
    ok = saved && ok;

    // The controller returns to selection whether or not the writes, the save or the open-loop
    // reset succeeded.
    leaveMaintenance();
    emit simulateClickedOnResetButton();
    emit controlModeType(true);
    calibrationTarget = 0;
    step = Step::Selecting;
    w->selectTarget(0);
    w->setStep(true, CalibrationWidget::StepSelection);
    w->setStep(false, CalibrationWidget::StepFinish);
    if (ok) {
        showMessage(QMessageBox::Information, tr("Informations"),
                    tr("La procédure de calibration s'est correctement déroulée."));
    } else {
        QString error = tr("Une erreur s'est produite lors de l'envoi ou la sauvegarde des "
                           "paramètres.\nAbandon");
        if (!openLoopOff) {
            error += QLatin1Char('\n') +
                     tr("Le mode boucle ouverte est toujours activé dans le convertisseur "
                        "(PAR_PARAM_OPENLOOP_ENABLED = 1) : les paramètres n'ont pas été "
                        "sauvegardés.");
        }
        showMessage(QMessageBox::Critical, tr("Erreur"), error);
    }
    // Emitted a second time after the message box has closed.
    emit simulateClickedOnResetButton();
}

// Returns true only when open loop is no longer set by this tool.
bool CalibrationController::cancel(bool forced)
{
    const uint32_t state = softwareMode();
    const bool running = state == StateRunning || state == StatePowerdown;
    // Only the open loop needs maintenance to be undone, and a running converter is never
    // asked for it.
    if (running && openLoopByTool) {
        // An operator cancel is refused and leaves the calibration as it is; a forced cancel goes
        // ahead below.
        if (!forced) {
            showMessage(QMessageBox::Warning, tr("Attention"),
                        tr("Le convertisseur étant en marche, la calibration ne peut pas se "
                           "terminer."));
            return false;
        }
        // undo() cannot enter maintenance while the converter runs, so open loop stays on and the
        // operator is warned.
        undo(false);
        showOpenLoopStillOn();
        return false;
    }
    // undo(true) resets alarms when maintenance was entered, then the operator is warned if open
    // loop could not be turned off.
    undo(true);
    if (openLoopByTool)
        showOpenLoopStillOn();
    return !openLoopByTool;
}

void CalibrationController::calibrationCancelled()
{
    if (busy)
        return;
    BusyScope scope(&busy);
    // With nothing to undo, only the widget's steps are reset.
    if (!isInProgress()) {
        CalibrationWidget* w = calibrationWidget;
        w->setStep(true, CalibrationWidget::StepSelection);
        w->setStep(false, CalibrationWidget::StepFinish);
        return;
    }
    cancel(false);
}

// Forced, unlike the Cancel button: a running converter with open loop set still has its
// calibration state reset.
void CalibrationController::cancelInProgress()
{
    if (busy || !isInProgress())
        return;
    BusyScope scope(&busy);
    cancel(true);
}

void CalibrationController::leaveCalibration()
{
    cancelInProgress();
}

void CalibrationController::FrameReceived(Frame* frame, QVector<uint32_t> v)
{
    CalibrationWidget* w = calibrationWidget;
    // Frames carrying fewer values than their catalogue entry lists are dropped, so the fixed
    // indexes below stay in range.
    if (!frame || !w || v.size() < frame->fields.size())
        return;
    const QString& name = frame->name;
    if (name == QLatin1String("meas1")) {
        // Values in tenths are divided by 10; field 1 is passed before field 0.
        w->setCurrents(v[1] / 10.0, v[0] / 10.0);
    } else if (name == QLatin1String("meas2")) {
        w->setPowers(v[0], v[1]);
    } else if (name == QLatin1String("meas4")) {
        // For target 2 the page shows board two's voltages from fields 2 and 3.
        if (calibrationTarget == 2)
            w->setVoltages(v[3] / 10.0, v[2] / 10.0);
        else
            w->setVoltages(v[1] / 10.0, v[0] / 10.0);
    } else if (name == QLatin1String("setpointInfos")) {
        const QString state = upperLabel(frame, 0, v[0]);
        w->setState(state);
        w->updateStartButton(state);
        // Formatted with the control type from the latest controlInfos frame; before the first one
        // arrives, lastControlType keeps its starting value.
        const SetpointDisplay d = ControlWidgetController::setpointToDisplay(v[1], lastControlType);
        // Control type 122 shows two decimals; all others show none.
        w->setActualSetpoint(d.value, d.suffix, lastControlType == 122 ? 2 : 0);
        w->setSetpointUnit(d.suffix, d.ok ? d.step : 0.0);
        w->updateSetpointDecimals(lastControlType);
    } else if (name == QLatin1String("controlInfos")) {
        // Stored for the setpoint formatting of later setpointInfos frames.
        lastControlType = v[1];
        w->setControlMode(upperLabel(frame, 0, v[0]));
        w->setControlType(upperLabel(frame, 1, v[1]));
    }
}
