// The program's window: operator mode (the control panel alone) or expert mode (all tabs).
#ifndef BRELVIK_APP_MAINWINDOW_H
#define BRELVIK_APP_MAINWINDOW_H

#include "app/securitysettings.h"
#include "settings/caninfos.h"
#include "settings/expertmode.h"
#include "settings/windowstate.h"

#include <QMainWindow>

namespace Ui {
class MainWindow;
}
class ConsoleController;
class CalibrationController;
class ControlWidgetController;
class EventLog;
class EventLogPanel;
class LangInfo;
class LinkStatus;
class QAction;
class QLabel;
class QScrollArea;
class MessageBoxController;
class ParameterController;
class ParameterManager;
class PlotsController;
class QTabWidget;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(LangInfo* langItem, QWidget* parent = nullptr);
    ~MainWindow() override;

    bool isExpertModeActive() const { return expertModeActive; }
    ControlWidgetController* controlController() const { return controlCtrl; }
    MessageBoxController* messagingController() const { return messageBoxCtrl; }
    ConsoleController* consoleController() const { return consoleCtrl; }
    ParameterController* parameterController() const { return parameterCtrl; }
    ParameterManager* parameterManagerObject() const { return parameterManager; }
    CalibrationController* calibrationController() const { return calibrationCtrl; }
    PlotsController* plotsController() const { return plotsCtrl; }
    LinkStatus* linkStatus() const { return link; }
    EventLog* eventLog() const { return events; }

public slots:
    void changeBitrate();
    void reconnect();
    void displayVersion();
    void changeLanguage();
    void openManual();
    void tabUpdate();
    void displayExpertMode();

protected:
    void closeEvent(QCloseEvent* event) override;

    // Message boxes and the password dialog go through these, so that tests can answer
    // them without a modal loop.
    virtual void showMessage(int icon, const QString& title, const QString& text);
    virtual bool askExpertPassword(QString* entered);
    // A yes/no question; true for yes.
    virtual bool askQuestion(const QString& title, const QString& text);
    // Hands a local file to the desktop's viewer; false when none could take it.
    virtual bool openDocument(const QString& path);

private:
    void applyMode(bool rebuild);
    void connectCalibration();
    QWidget* placeControlAndPlots();
    bool restartCan();
    void showCanRestartError();
    // Before the window goes: a running converter is stopped if the user agrees. False to
    // keep the window open.
    bool confirmQuitWhileRunning();
    // Size, position and tab of the last run, as far as the screens of this one allow.
    void restoreWindowState();
    void recordWindowState();
    // The permanent part of the status bar: adapter, bitrate, node address, the converter's
    // software version and serial number, and the bus load.
    void setupPermanentStatus();
    // Quit, Manual, Reconnect, and a two-modifier chord for start/stop.
    void setupShortcuts();
    // The event log's panel, docked at the bottom and hidden until asked for.
    void setupEventLog();
    void saveEventLog();
    void refreshPermanentStatus();
    // Parameters 0 and 2, once per start of communication; left out when refused.
    void readConverterIdentity();

    Ui::MainWindow* ui;
    MessageBoxController* messageBoxCtrl = nullptr;
    ControlWidgetController* controlCtrl = nullptr;
    ConsoleController* consoleCtrl = nullptr;
    ParameterManager* parameterManager = nullptr;
    ParameterController* parameterCtrl = nullptr;
    CalibrationController* calibrationCtrl = nullptr;
    PlotsController* plotsCtrl = nullptr;
    // The "Courbes" tab's pages: one among the expert tabs, and in operator mode a small tab
    // bar beside the control panel.
    QWidget* tabPlots = nullptr;
    QTabWidget* operatorTabs = nullptr;
    CanInfos canInfos;
    LangInfo* langInfo;
    ExpertMode expertMode;
    SecuritySettings security;
    bool expertModeActive = false;
    QWidget* currentTab = nullptr;
    LinkStatus* link = nullptr;
    QLabel* linkLabel = nullptr;
    WindowState savedWindow;
    // Holds the control panel, so that a small window scrolls it instead of squashing it.
    QScrollArea* panelScroll = nullptr;
    QAction* startStopAction = nullptr;
    EventLog* events = nullptr;
    EventLogPanel* eventPanel = nullptr;
    QLabel* adapterStatus = nullptr;
    QLabel* bitrateStatus = nullptr;
    QLabel* addressStatus = nullptr;
    QLabel* converterStatus = nullptr;
    QLabel* busLoadStatus = nullptr;
    bool identityAsked = false; // since the last start of communication
    qint64 framesCounted = 0;   // received frames at the last bus-load update
};

#endif
