#include "calibration/calibrationcontroller.h"

#include "calibration/calibrationwidget.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidgetcontroller.h"
#include "parameters/parametermanager.h"
#include "parameters/parametertable.h"

#include <QMessageBox>

using namespace calibration;

namespace {

enum : uint32_t
{
    StateRunning = 2,
    StatePowerdown = 3,
    StateMaintenance = 5,
};

// How long the converter gets to report a maintenance change. The frames that would release
// the semaphores are delivered on this same thread, so a wait mostly runs to its end and the
// decision is taken from the state the CAN stack last received.
const int kMaintenanceWaitMs = 300;

const char* const kHwVersion = "PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION";
const char* const kDoubleBuck = "PAR_PARAM_DOUBLE_CONVERTER_BUCK";
const char* const kDoubleBoost = "PAR_PARAM_DOUBLE_CONVERTER_BOOST";
const char* const kOpenLoop = "PAR_PARAM_OPENLOOP_ENABLED";

uint32_t stackField(uint32_t object, int field)
{
    return catalogueFrame(object)->fields[field].getter();
}

QString upperLabel(Frame* frame, int field, uint32_t value)
{
    return frame->fields[field].labels.value(value).toUpper();
}

bool isCurrentIndex(int index)
{
    return index >= IHigh && index <= ILow2;
}

// Takes the unit a frame may have left, then gives the converter its time to report.
bool waitForUnit(QSemaphore& semaphore)
{
    semaphore.tryAcquire(1);
    return semaphore.tryAcquire(1, kMaintenanceWaitMs);
}

} // namespace

CalibrationController::CalibrationController(ParameterManager* manager, QWidget* parentWidget)
    : Controller(nullptr), parameterManager(manager),
      calibrationWidget(new CalibrationWidget(parentWidget))
{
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
    connect(this, &CalibrationController::controlSetpointValue, w,
            &CalibrationWidget::updateSetpointValue);
}

CalibrationController::~CalibrationController()
{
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

uint32_t CalibrationController::softwareMode() const
{
    return stackField(ObjSetpointInfos, 0);
}

uint32_t CalibrationController::converterMode() const
{
    return stackField(ObjControlInfos, 0);
}

uint32_t CalibrationController::meas4Length() const
{
    MessageObject o;
    return CanStack_Snapshot(ObjMeas4, &o) ? o.length : 0u;
}

int32_t CalibrationController::parameterId(const QString& name)
{
    return parameterIdByName(ParameterTable, name);
}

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

void CalibrationController::showMessage(int icon, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, calibrationWidget);
    box.exec();
}

void CalibrationController::showNotInMaintenance()
{
    showMessage(QMessageBox::Warning, tr("Attention"),
                tr("Le convertisseur n'est pas passé en mode maintenance. La calibration ne "
                   "peut pas continuer."));
}

bool CalibrationController::ensureMaintenance()
{
    if (softwareMode() != StateMaintenance) {
        emit simulateClickedOnMaintenanceButton();
        waitForUnit(maintenanceEntered);
    }
    return softwareMode() == StateMaintenance;
}

void CalibrationController::leaveMaintenance()
{
    emit simulateClickedOnMaintenanceButton();
    waitForUnit(maintenanceLeft);
}

int CalibrationController::sign(int index) const
{
    return currentSign(index, calibrationWidget->selectedVariant(), converterMode());
}

bool CalibrationController::splitCase() const
{
    return calibrationWidget->isDoubleProduct() && calibrationTarget == 0 && secondIndex >= 0;
}

void CalibrationController::selectMeasureToCalibrate()
{
    CalibrationWidget* w = calibrationWidget;
    const uint32_t state = softwareMode();
    if (state == StateRunning || state == StatePowerdown) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le convertisseur étant en marche, la calibration ne peut pas être "
                       "exécutée."));
        w->setStep(false, CalibrationWidget::StepSelection);
        return;
    }
    emit controlModeType(false);
    if (!ensureMaintenance()) {
        showNotInMaintenance();
        return;
    }

    uint32_t hwVersion = 0;
    if (!readParameter(kHwVersion, &hwVersion))
        hwVersion = 0;
    // Firmware without the BUCK current parameters is calibrated with the BOOST ones.
    bool buckProbe = false;
    if (parameterId(kDoubleBuck) >= 0) {
        uint32_t unused = 0;
        buckProbe = readParameter(kDoubleBuck, &unused);
    }
    buckSet = buckProbe && w->controlMode() != QLatin1String("BOOST");
    gainParamIds.clear();
    offsetParamIds.clear();
    for (int i = 0; i < MeasureCount; ++i) {
        const ChainParameters names = chainParameters(i, buckSet);
        const int32_t gain = parameterId(names.gain);
        const int32_t offset = parameterId(names.offset);
        if (gain >= 0 && offset >= 0) {
            gainParamIds[i] = uint32_t(gain);
            offsetParamIds[i] = uint32_t(offset);
        }
    }

    measureIndex = w->selectedMeasure();
    if (measureIndex == IHigh || measureIndex == ILow) {
        bool openLoop = false;
        bool announce = true;
        if (w->selectedVariant() == Norel) {
            openLoop = writeParameter(kOpenLoop, 1);
            announce = openLoop;
        }
        if (announce)
            emit controlAutoCalControlType(true, openLoop);
    }

    uint32_t doubleProduct = 0;
    const bool readOk = readParameter(buckSet ? kDoubleBuck : kDoubleBoost, &doubleProduct);
    w->setDoubleProduct(readOk && doubleProduct != 0);
    calibrationTarget = 0;
    if (!readOk) {
        w->selectTarget(0);
        startStep(true);
        return;
    }
    if (doubleProduct != 0 && hwVersion > 2) {
        w->enableTargetSelection(true);
        return;
    }
    w->selectTarget(0);
    startStep(false);
}

void CalibrationController::selectCalibrationType()
{
    calibrationTarget = calibrationWidget->selectedTarget();
    if (calibrationTarget == 2)
        measureIndex = boardTwoIndex(measureIndex);
    startStep(false);
}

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
    parameterManager->setCalBlocking(uint32_t(calibrationTarget));

    secondIndex = !failed && w->isDoubleProduct() ? secondBoardIndex(measureIndex) : -1;
    // Every value the fit starts from must be the converter's own: a chain whose gain or
    // offset could not be read is not calibrated at all.
    bool ok = !failed;
    bool gainFailed = false;
    if (ok) {
        mainChannel = CalibrationChannel();
        ok = readChain(measureIndex, &mainChannel, &gainFailed);
    }
    if (ok && splitCase()) {
        secondChannel = CalibrationChannel();
        ok = readChain(secondIndex, &secondChannel, &gainFailed);
    }

    if (ok) {
        leaveMaintenance();
        w->setStep(true, CalibrationWidget::StepFirstPoint);
        return;
    }
    w->setStep(true, CalibrationWidget::StepSelection);
    showMessage(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de la procédure de récupération des "
                   "paramètres. <br/>Abandon"));
    leaveMaintenance();
}

void CalibrationController::showCalibrationError(CalibrationResult::Status status)
{
    if (status == CalibrationResult::SameReading) {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Les deux mesures donnent la même lecture interne du convertisseur : "
                       "aucun gain ne peut en être calculé.\nVeuillez amener le convertisseur "
                       "à un second point de mesure distinct du premier."));
    } else {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Les valeurs de la seconde mesure donnent un gain ou un offset hors des "
                       "limites du convertisseur.\nVeuillez vérifier la valeur réelle saisie "
                       "et recommencer la seconde mesure."));
    }
}

void CalibrationController::recordPoint(bool second)
{
    CalibrationWidget* w = calibrationWidget;
    const double value = second ? w->secondRealValue() : w->firstRealValue();
    const QVector<uint32_t> meas1 = catalogueFrame(ObjMeas1)->readValues();
    const QVector<uint32_t> meas4 = catalogueFrame(ObjMeas4)->readValues();
    const bool split = splitCase() && (measureIndex == IHigh || measureIndex == ILow);
    // The converter's own sign convention is undone for every current chain, power board 2's
    // included, so that the fit sees the readings as the converter computes them.
    const int s = isCurrentIndex(measureIndex) ? sign(measureIndex) : 1;

    CalibrationChannel main = mainChannel;
    CalibrationChannel share = secondChannel;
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
        if (status != CalibrationResult::Ok) {
            showCalibrationError(status);
            return;
        }
    }
    mainChannel = main;
    secondChannel = share;
    if (!second) {
        firstPointDone = true;
        w->setStep(true, CalibrationWidget::StepSecondPoint);
        w->setStep(false, CalibrationWidget::StepFirstPoint);
    } else {
        w->setStep(false, CalibrationWidget::StepSecondPoint);
    }
}

void CalibrationController::validateMeasure()
{
    recordPoint(firstPointDone);
}

bool CalibrationController::writeChain(int index, const CalibrationResult& r,
                                       const CalibrationChannel& previous,
                                       QVector<Written>* written)
{
    if (r.status != CalibrationResult::Ok || !gainParamIds.contains(index))
        return false;
    // The offset is written only after the gain was taken, so a refused gain leaves the old
    // pair untouched.
    if (!parameterManager->writeParameterBlocking(gainParamIds[index], uint32_t(r.gain)))
        return false;
    written->append({gainParamIds[index], uint32_t(previous.gain)});
    if (!parameterManager->writeParameterBlocking(offsetParamIds[index], uint32_t(r.offset)))
        return false;
    written->append({offsetParamIds[index], uint32_t(previous.offset)});
    return true;
}

bool CalibrationController::restore(const QVector<Written>& written)
{
    bool ok = true;
    for (const Written& p : written)
        ok = parameterManager->writeParameterBlocking(p.id, p.previous) && ok;
    return ok;
}

void CalibrationController::endOfCalibration()
{
    CalibrationWidget* w = calibrationWidget;
    emit controlModeType(true);
    parameterManager->setCalBlocking(0);
    const uint32_t state = softwareMode();
    if (state == StateRunning || state == StatePowerdown) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le convertisseur étant en marche, la calibration ne peut pas se "
                       "terminer."));
        return;
    }
    if (!ensureMaintenance()) {
        showNotInMaintenance();
        return;
    }

    // Either every chain gets its new pair, or every pair already written is put back: a
    // saved gain from one calibration beside the offset of another reads wrong everywhere.
    QVector<Written> written;
    const CalibrationResult result = computeGainOffset(mainChannel, gainScales.value(measureIndex));
    bool ok = writeChain(measureIndex, result, mainChannel, &written);
    if (ok && w->isDoubleProduct() && meas4Length() == 8 && calibrationTarget == 0 &&
        (measureIndex == VHigh || measureIndex == VLow)) {
        // The product's voltage is measured by both boards: board 2 gets the same pair.
        const int copy = measureIndex == VHigh ? VHigh2 : VLow2;
        CalibrationChannel previous;
        bool gainFailed = false;
        ok =
            readChain(copy, &previous, &gainFailed) && writeChain(copy, result, previous, &written);
    }
    if (ok && splitCase()) {
        const CalibrationResult share =
            computeGainOffset(secondChannel, gainScales.value(secondIndex));
        ok = writeChain(secondIndex, share, secondChannel, &written);
    }
    bool restored = true;
    if (!ok)
        restored = restore(written);

    if (isCurrentIndex(measureIndex)) {
        emit controlAutoCalControlType(false, false);
        ok = writeParameter(kOpenLoop, 0) && ok;
    }
    // A pair that could not be put back stays in the working parameters only: the saved
    // set keeps the previous calibration.
    if (restored)
        ok = parameterManager->saveParametersBlocking() && ok;

    leaveMaintenance();
    emit simulateClickedOnResetButton();
    w->setStep(true, CalibrationWidget::StepSelection);
    w->setStep(false, CalibrationWidget::StepFinish);
    if (ok) {
        showMessage(QMessageBox::Information, tr("Informations"),
                    tr("La procédure de calibration s'est correctement déroulée."));
    } else {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Une erreur s'est produite lors de l'envoi ou la sauvegarde des "
                       "paramètres.\nAbandon"));
    }
    emit simulateClickedOnResetButton();
}

void CalibrationController::calibrationCancelled()
{
    CalibrationWidget* w = calibrationWidget;
    parameterManager->setCalBlocking(0);
    emit controlModeType(true);
    if (softwareMode() == StateRunning) {
        showMessage(QMessageBox::Warning, tr("Attention"),
                    tr("Le convertisseur étant en marche, la calibration ne peut pas se "
                       "terminer."));
        return;
    }
    // Power board 2's currents too: the open loop was enabled before the board was chosen.
    if (isCurrentIndex(measureIndex)) {
        ensureMaintenance();
        emit controlAutoCalControlType(false, false);
        if (softwareMode() == StateMaintenance)
            writeParameter(kOpenLoop, 0);
        leaveMaintenance();
        emit simulateClickedOnResetButton();
    }
    w->setStep(true, CalibrationWidget::StepSelection);
    w->setStep(false, CalibrationWidget::StepFinish);
}

void CalibrationController::leaveCalibration()
{
    CalibrationWidget* w = calibrationWidget;
    emit controlModeType(true);
    ensureMaintenance();
    if (CanStack_IsSilent() || softwareMode() != StateMaintenance)
        return;
    uint32_t openLoop = 0;
    if (readParameter(kOpenLoop, &openLoop) && openLoop == 1) {
        emit controlAutoCalControlType(false, false);
        writeParameter(kOpenLoop, 0);
    }
    if (calibrationTarget != 0) {
        calibrationTarget = 0;
        parameterManager->setCalBlocking(0);
        w->selectTarget(0);
    }
    leaveMaintenance();
    emit simulateClickedOnResetButton();
    w->setStep(true, CalibrationWidget::StepSelection);
    w->setStep(false, CalibrationWidget::StepFinish);
}

void CalibrationController::FrameReceived(Frame* frame, QVector<uint32_t> v)
{
    CalibrationWidget* w = calibrationWidget;
    if (!frame || !w || v.size() < frame->fields.size())
        return;
    const QString& name = frame->name;
    if (name == QLatin1String("meas1")) {
        w->setCurrents(v[1] / 10.0, v[0] / 10.0);
    } else if (name == QLatin1String("meas2")) {
        w->setPowers(v[0], v[1]);
    } else if (name == QLatin1String("meas4")) {
        if (calibrationTarget == 2)
            w->setVoltages(v[3] / 10.0, v[2] / 10.0);
        else
            w->setVoltages(v[1] / 10.0, v[0] / 10.0);
    } else if (name == QLatin1String("setpointInfos")) {
        const QString state = upperLabel(frame, 0, v[0]);
        w->setState(state);
        QSemaphore& released = v[0] == StateMaintenance ? maintenanceEntered : maintenanceLeft;
        if (released.available() == 0)
            released.release();
        w->updateStartButton(state);
        const SetpointDisplay d = ControlWidgetController::setpointToDisplay(v[1], lastControlType);
        w->setActualSetpoint(d.value, d.suffix, lastControlType == 122 ? 2 : 0);
        w->setSetpointUnit(d.suffix, d.ok ? d.step : 0.0);
        w->updateSetpointDecimals(lastControlType);
    } else if (name == QLatin1String("controlInfos")) {
        lastControlType = v[1];
        w->setControlMode(upperLabel(frame, 0, v[0]));
        w->setControlType(upperLabel(frame, 1, v[1]));
    }
}
