// The operator's link to the converter: sends the periodic command frames, the one-shot
// requests, and turns the converter's status frames into what the control panel shows.
#ifndef BRELVIK_CONTROL_CONTROLWIDGETCONTROLLER_H
#define BRELVIK_CONTROL_CONTROLWIDGETCONTROLLER_H

#include "can/controller.h"

#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class ControlWidget;
class QTimerEvent;

// How a raw "setpoint" reads for one control type.
struct SetpointDisplay
{
    bool ok = false; // false while the control type is NotSet
    double value = 0.0;
    QString suffix;
    double step = 1.0;
};

class ControlWidgetController : public Controller
{
    Q_OBJECT

public:
    // Converter codes of "softwareMode" and "controlType" that change the panel's rules.
    enum : uint32_t
    {
        StateEmergency = 0,
        StateStandby = 1,
        StateRunning = 2,
        StateSettings = 4,
        StateMaintenance = 5,
        TypeNotSet = 0,
        TypeOpenLoop = 122,
    };

    // Only the default of the persistent setting; the main window hands the configured key
    // over with setMaintenanceKey().
    static constexpr uint32_t DefaultMaintenanceKey = 0x7A3C19E5u;

    // The panel is created as a child of `parentWidget`; the controller owns it and deletes
    // it with itself. The 20 ms transmission starts at once.
    explicit ControlWidgetController(QWidget* parentWidget);
    ~ControlWidgetController() override;

    QWidget* GetWidget() override;
    ControlWidget* controlWidget() const;

    void setExpertMode(bool flag);

    // Sent unchanged in "maintenanceKey1" when expert mode asks for maintenance.
    void setMaintenanceKey(uint32_t key) { maintenanceKey = key; }

    // The converter last reported RUNNING and is still heard.
    bool isConverterRunning();
    // Withdraws the start request: the next "control" frame asks the converter to stop.
    void requestStop() { setStartRequested(false); }

    // One period of the transmission timer: display throttling, "modeRequest", "control".
    void tick();
    bool isPeriodicTxRunning() const { return periodicTimer != 0; }

    static SetpointDisplay setpointToDisplay(uint32_t raw, uint32_t controlType);
    static bool displayToSetpoint(double value, uint32_t controlType, uint32_t* raw);
    static double currentLimitToDisplay(uint32_t raw, uint32_t controlType);
    static uint32_t currentLimitToRaw(double amperes, uint32_t controlType);
    // One line per label whose key shares a bit with `value`, in ascending key order.
    static QString bitsToText(const Field& field, uint32_t value);
    static QString limitationText(uint32_t limitationType);

signals:
    void FrameSentEvent(Frame* frame, QVector<uint32_t> fieldValues);
    void calibrationSetpointValue(double consigneValue);
    void controlSetpointValue(double consigneValue);
    void controlCurrentLimValue(double consigneValue);
    void controlAutoCalControlType(bool setAutoCalModeEn, bool openLoop);
    void controlModeType(bool enable);
    // Why a request was not sent, for the status bar.
    void statusMessage(const QString& text);
    // The start request was set or withdrawn (by the operator, the calibration, an
    // emergency or a stop before quitting).
    void startRequestChanged(bool requested);

public slots:
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override;
    void FrameTimeout();
    void startButtonClicked();
    void alarmButtonClicked();
    void disablePeriodicTx(bool disableTx);
    void disableTxModeRequest(bool disable);
    void maintenanceButtonClicked();
    // Asks the converter to enter (with the maintenance key) or to leave maintenance, whatever
    // state was last reported: the caller decides from the state it waits for.
    void requestMaintenance(bool enter);

protected:
    void timerEvent(QTimerEvent* event) override;
    // Shows a warning box with no parent window; tests replace it so nothing blocks.
    virtual void showWarning(const QString& title, const QString& text);

private:
    enum RefreshSlot
    {
        RefMeas1,
        RefMeas2,
        RefMeas3,
        RefMeas4,
        RefSetpointInfos,
        RefControlInfos,
        RefErrors,
        RefWarnings,
        RefCount
    };

    uint32_t receivedField(uint32_t object, int field, uint32_t* known);
    void setStartRequested(bool requested);
    uint32_t converterState();
    uint32_t currentControlType();
    void sendSettingsModeRequest(uint32_t request);
    void showSetpointInfos(const QVector<uint32_t>& values);
    void showControlInfos(const QVector<uint32_t>& values);

    QPointer<ControlWidget> panel;
    QVector<Frame*> frames;
    Frame* controlFrame = nullptr;
    Frame* modeRequestFrame = nullptr;
    Frame* alarmResetFrame = nullptr;
    Frame* settingsModeRequestFrame = nullptr;
    int periodicTimer = 0;
    bool startRequested = false;
    bool sendModeRequest = true;
    uint32_t refreshTick = 0;
    uint32_t refreshDue[RefCount] = {};
    QString lastStateText = QStringLiteral("Standby");
    // Nothing received since the last communication-lost signal: the panel shows it.
    bool stale = false;
    bool expertMode = false;
    double openLoopDutyLimit = 10.0;
    uint32_t maintenanceKey = DefaultMaintenanceKey;
    // The converter's last word on these values, kept across a re-initialisation of the
    // stack; 0 (what an empty buffer says) until the first reception.
    uint32_t knownState = 0;
    uint32_t knownControlType = 0;
    uint32_t knownClamp = 0;
};

#endif
