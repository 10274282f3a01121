// The calibration tab: measure and target selection, the two point groups, finish and
// cancel, beside a live view of the converter and a small start/setpoint area. It only
// enables widgets by step and formats what its controller hands it.
#ifndef BRELVIK_CALIBRATION_CALIBRATIONWIDGET_H
#define BRELVIK_CALIBRATION_CALIBRATIONWIDGET_H

#include <QString>
#include <QWidget>

#include <cstdint>

namespace Ui {
class CalibrationWidget;
}

class CalibrationWidget : public QWidget
{
    Q_OBJECT

public:
    // Steps of setStep().
    enum Step
    {
        StepSelection = 0,
        StepFirstPoint = 1,
        StepSecondPoint = 2,
        StepFinish = 3,
    };

    explicit CalibrationWidget(QWidget* parent = nullptr);
    ~CalibrationWidget() override;

    int selectedMeasure() const;
    int selectedTarget() const;
    int selectedVariant() const;
    void selectTarget(int data);

    void setStep(bool enable, int step);
    void enableTargetSelection(bool enable);

    double firstRealValue() const;
    double secondRealValue() const;

    bool isDoubleProduct() const;
    void setDoubleProduct(bool doubleProduct);

    void setPowers(uint32_t pLow, uint32_t pHigh);
    void setVoltages(double vLow, double vHigh);
    void setCurrents(double iLow, double iHigh);
    void setState(const QString& text);
    void setControlMode(const QString& text);
    QString controlMode() const;
    void setControlType(const QString& text);
    void updateStartButton(const QString& text);
    void setActualSetpoint(double value, const QString& suffix, int decimals);
    void setSetpointUnit(const QString& suffix, double step);
    // 2 decimals for open loop, 0 otherwise; applied when the type differs from the last.
    void updateSetpointDecimals(uint32_t controlType);

signals:
    void selectMeasureToCalibrate();
    void selectCalibrationType();
    void measureValidated();
    void endOfCalibration();
    void cancel();
    void startConverterButtonClicked();
    void calibrationSetpointValue(double consigneValue);
    void controlModeType(bool enable);

public slots:
    void sendCalibrationSetpointValue();
    void updateSetpointValue(double consigneValue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The readings come with every measurement frame: kept as they come, put on screen only
    // while the tab is shown, and then only those that changed.
    struct Readings
    {
        int pLow = 0;
        int pHigh = 0;
        double vLow = 0;
        double vHigh = 0;
        double iLow = 0;
        double iHigh = 0;
    };
    void showReadings();

    Ui::CalibrationWidget* ui;
    Readings readings;
    Readings shownReadings; // what the boxes show: the boxes start at 0 too
    uint32_t lastControlType = 0;
};

#endif
