// The program's window: operator mode (the control panel alone) or expert mode (all tabs).
#ifndef BRELVIK_APP_MAINWINDOW_H
#define BRELVIK_APP_MAINWINDOW_H

#include "app/securitysettings.h"
#include "settings/caninfos.h"
#include "settings/expertmode.h"

#include <QMainWindow>

namespace Ui {
class MainWindow;
}
class ConsoleController;
class CalibrationController;
class ControlWidgetController;
class LangInfo;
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

private:
    void applyMode(bool rebuild);
    void connectCalibration();
    QWidget* placeControlAndPlots();
    bool restartCan();
    void showCanRestartError();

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
};

#endif
