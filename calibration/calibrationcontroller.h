// The guided two-point calibration of one measurement chain of the converter. The operator
// drives the converter to two operating points and types the true value measured with a
// reference instrument at each; the controller fits a new gain and offset to the converter's
// own readings, writes them, resets the open loop it may have enabled and has the converter
// save its parameters. Maintenance mode, start and alarm reset go through the control panel
// by signals; the parameters through the parameter manager's blocking calls.
//
// Every change of the converter's mode is asked for explicitly and then waited for in the
// state the converter reports, with a deadline; while a wait or a parameter call runs the
// event loop keeps turning without user input, so the control panel's commands go on and
// the operator cannot start a second operation meanwhile.
#ifndef BRELVIK_CALIBRATION_CALIBRATIONCONTROLLER_H
#define BRELVIK_CALIBRATION_CALIBRATIONCONTROLLER_H

#include "calibration/calibrationmath.h"
#include "can/controller.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class CalibrationWidget;
class ParameterManager;

class CalibrationController : public Controller
{
    Q_OBJECT

public:
    // The screen is created as a child of `parentWidget` and owned by the controller.
    CalibrationController(ParameterManager* manager, QWidget* parentWidget);
    ~CalibrationController() override;

    QWidget* GetWidget() override;
    CalibrationWidget* widget() const;

    // The operator left the calibration tab: a calibration in progress is cancelled.
    void leaveCalibration();
    // Cancels a calibration in progress, and an open loop the calibration left enabled,
    // before the window closes or the control panel is replaced; nothing otherwise.
    void cancelInProgress();
    // A calibration is under way, or the open loop it enabled is still on.
    bool isInProgress() const;

    int currentMeasureIndex() const { return measureIndex; }
    int currentTarget() const { return calibrationTarget; }

signals:
    void calibrationStartConverter();
    void calibrationSetpointValue(double consigneValue);
    void controlModeType(bool enable);
    void controlSetpointValue(double consigneValue);
    // true: enter maintenance; false: leave it.
    void maintenanceRequested(bool enter);
    void controlAutoCalControlType(bool setAutoCalModeEn, bool openLoop);
    void simulateClickedOnResetButton();

public slots:
    void selectMeasureToCalibrate();
    void selectCalibrationType();
    void endOfCalibration();
    void validateMeasure();
    void calibrationCancelled();
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override;

protected:
    // One message box with an OK button; `icon` is a QMessageBox::Icon.
    virtual void showMessage(int icon, const QString& title, const QString& text);
    // A question with OK and Cancel; true only for OK.
    virtual bool confirm(const QString& title, const QString& text);

private:
    enum class Step
    {
        Selecting,
        Blocked, // selection refused while the converter runs
        ChoosingTarget,
        FirstPoint,
        SecondPoint,
        ReadyToFinish,
    };

    // A parameter value and where it goes back when a calibration has to be undone.
    struct Written
    {
        uint32_t id;
        uint32_t previous;
    };

    bool waitForMaintenance(bool inMaintenance);
    bool enterMaintenance();
    bool leaveMaintenance();
    void startStep(bool failed);
    void undo(bool resetAlarms);
    bool cancel(bool forced);
    bool readChain(int index, calibration::CalibrationChannel* channel, bool* gainFailed);
    bool writeChain(int index, const calibration::CalibrationResult& r,
                    const calibration::CalibrationChannel& previous, QVector<Written>* written);
    bool restore(const QVector<Written>& written);
    enum class PairCheck
    {
        Same,
        Changed, // said to the operator
        Unread,
    };
    // Reads the chain's gain and offset again and compares them with those at the start.
    PairCheck checkPair(int index, const calibration::CalibrationChannel& start);
    QString summary(int index, const calibration::CalibrationChannel& channel,
                    const calibration::CalibrationResult& r) const;
    bool splitCase() const;
    int sign(int index) const;
    void recordPoint(bool second);
    void showNotInMaintenance();
    void showCalibrationError(calibration::CalibrationResult::Status status);
    void showOpenLoopStillOn();

    uint32_t softwareMode() const;
    uint32_t converterMode() const;
    static int32_t parameterId(const QString& name);
    bool readParameter(const QString& name, uint32_t* value);
    bool writeParameter(const QString& name, uint32_t value);

    ParameterManager* parameterManager;
    QPointer<CalibrationWidget> calibrationWidget;
    Step step = Step::Selecting;
    // An operation runs (it may turn the event loop); slots reached meanwhile do nothing.
    bool busy = false;
    // 1 was (or may have been) written to the open loop and not yet put back to 0.
    bool openLoopByTool = false;
    // The control panel shows the control type the calibration forced.
    bool panelForced = false;
    // A calibration target was sent to the converter and not yet put back to 0.
    bool targetSent = false;
    int measureIndex = 0;
    int calibrationTarget = 0;
    int secondIndex = -1; // power board 2's share of a product current, or -1
    // The converter's buck or boost mode when the measure was selected.
    uint32_t selectedMode = 0;
    QMap<int, uint32_t> gainParamIds;
    QMap<int, uint32_t> offsetParamIds;
    QMap<int, int32_t> gainScales;
    calibration::CalibrationChannel mainChannel;
    calibration::CalibrationChannel secondChannel;
    bool firstPointDone = false;
    bool buckSet = false;
    uint32_t lastControlType = 0;
};

#endif
