// The operator's screen: the converter's state, the command area, the error and warning
// lists, the communication indicator and the measurements. It shows what its controller
// hands it and reports the operator's actions as signals.
#ifndef BRELVIK_CONTROL_CONTROLWIDGET_H
#define BRELVIK_CONTROL_CONTROLWIDGET_H

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>

class QAction;
class QMenu;
class QTextEdit;

namespace Ui {
class ControlWidget;
}

class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ControlWidget(QWidget* parent = nullptr);
    ~ControlWidget() override;

    // What the controller sends: the values last confirmed with OK or pushed by calibration.
    double validatedSetpoint() const { return setpointValue; }
    double validatedCurrentLimit() const { return currentLimValue; }
    // Item data of the chosen entries; 0 when a combo has no current entry.
    uint32_t converterMode() const;
    uint32_t controlType() const;

    void setExpertMode(bool flag);

    QMenu* contextMenu() const { return menu; }
    // The start/stop button as the keyboard reaches it: the window's chord, never a
    // single key on a focused button.
    void clickStartButton();

    // Display operations.
    void setStateText(const QString& text);
    void setMaintenanceButtonState(const QString& text);
    void setStartButtonState(const QString& text);
    void setConverterModeText(const QString& text);
    void setControlTypeText(const QString& text);
    void setSetpoint(double value, const QString& suffix, int decimals);
    void setSetpointUnit(const QString& suffix, double step);
    void setClamp(const QString& text);
    void setLimitation(const QString& text);
    void setCurrentLimit(double value, int decimals);
    void setPowerMax(uint32_t watts);
    void setCurrents(double iLow, double iHigh, double iLow2, double iHigh2);
    void setPowers(uint32_t pLow, uint32_t pHigh);
    void setTemperatures(int in, int out, int in2, int out2);
    // `doubleProduct`: the last "meas4" carried the second board's voltages (8 bytes).
    void setVoltages(double vLow, double vHigh, double vLow2, double vHigh2, bool doubleProduct);
    void setCriticalErrors(const QString& text);
    void setOperatingErrors(const QString& text);
    void setWarnings(const QString& text);
    void setCommunication(bool on);
    // While nothing comes from the converter every value it gave is greyed and the state
    // reads as unknown, until the next reception.
    void setStale(bool stale);
    bool isStale() const { return stale; }
    // The explanation of the alarm code on the line of `list` at `point` (viewport
    // coordinates); empty where no known code is.
    QString alarmToolTipAt(QTextEdit* list, const QPoint& point) const;

signals:
    void startButtonClicked();
    void alarmButtonClicked();
    void disablePeriodicTxRequest(bool disable);
    void disableTxModeRequest(bool disable);
    void maintenanceButtonClicked();
    void controlSetpointValue(double consigneValue);
    void controlCurrentLimValue(double consigneValue);

public slots:
    void ShowContextMenu(QPoint point);
    void targetValidated();
    void targetValidated(double setpointValue);
    void controlTypeChanged();
    void controlAutoCalControlType(bool setAutoCalModeEn, bool openLoop);
    void controlModeType(bool enable);

protected:
    // Enter in a setpoint entry applies it, as OK does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillControlTypes(bool expert);
    // Marks the entries whose typed value differs from the one applied.
    void markPendingValues();
    // A power setpoint cannot exceed the maximum the converter reports.
    void applySetpointLimit();
    void showSecondBoard(bool visible);

    Ui::ControlWidget* ui;
    bool comOk = false;
    bool stale = false;
    QMenu* menu = nullptr;
    QAction* disablePeriodicTxAction = nullptr;
    QAction* disableTxModeRequestAction = nullptr;
    double setpointValue = 0.0;
    double currentLimValue = 0.0;
    bool expertMode = false;
    uint32_t powerMax = 0; // the converter's reported maximum power in W; 0 while unknown
    QString entryStyle;    // the entries' own style, restored once their value is applied
    // Shared by every panel: the operator's choice while calibration forces a control type.
    static int savedControlTypeIndex;
    // This panel shows the type calibration forced, not the operator's.
    bool calibrationForcesType = false;
};

#endif
