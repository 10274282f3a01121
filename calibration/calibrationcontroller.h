// The guided two-point calibration of one measurement chain of the converter. The operator
// drives the converter to two operating points and types the true value measured with a
// reference instrument at each; the controller fits a new gain and offset to the converter's
// own readings, writes them, resets the open loop it may have enabled and has the converter
// save its parameters. Maintenance mode, start and alarm reset go through the control panel
// by signals; the parameters through the parameter manager's blocking calls.
#ifndef BRELVIK_CALIBRATION_CALIBRATIONCONTROLLER_H
#define BRELVIK_CALIBRATION_CALIBRATIONCONTROLLER_H

#include "calibration/calibrationmath.h"
#include "can/controller.h"

#include <QMap>
#include <QPointer>
#include <QSemaphore>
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

    // The operator left the calibration tab: nothing may stay forced on the converter.
    void leaveCalibration();

    int currentMeasureIndex() const { return measureIndex; }
    int currentTarget() const { return calibrationTarget; }

signals:
    void calibrationStartConverter();
    void calibrationSetpointValue(double consigneValue);
    void controlModeType(bool enable);
    void controlSetpointValue(double consigneValue);
    void simulateClickedOnMaintenanceButton();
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

private:
    // A parameter value and where it goes back when a calibration has to be undone.
    struct Written
    {
        uint32_t id;
        uint32_t previous;
    };

    bool ensureMaintenance();
    void leaveMaintenance();
    void startStep(bool failed);
    bool readChain(int index, calibration::CalibrationChannel* channel, bool* gainFailed);
    bool writeChain(int index, const calibration::CalibrationResult& r,
                    const calibration::CalibrationChannel& previous, QVector<Written>* written);
    bool restore(const QVector<Written>& written);
    bool splitCase() const;
    int sign(int index) const;
    void recordPoint(bool second);
    void showNotInMaintenance();
    void showCalibrationError(calibration::CalibrationResult::Status status);

    uint32_t softwareMode() const;
    uint32_t converterMode() const;
    uint32_t meas4Length() const;
    static int32_t parameterId(const QString& name);
    bool readParameter(const QString& name, uint32_t* value);
    bool writeParameter(const QString& name, uint32_t value);

    ParameterManager* parameterManager;
    QPointer<CalibrationWidget> calibrationWidget;
    // Released by FrameReceived on the GUI thread, taken by the waits: each holds one unit at
    // most.
    QSemaphore maintenanceEntered;
    QSemaphore maintenanceLeft;
    int measureIndex = 0;
    int calibrationTarget = 0;
    int secondIndex = -1; // power board 2's share of a product current, or -1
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
