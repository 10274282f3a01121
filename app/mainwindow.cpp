#include "app/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/application.h"
#include "calibration/calibrationcontroller.h"
#include "can/canstack.h"
#include "console/consolecontroller.h"
#include "control/controlwidgetcontroller.h"
#include "messaging/messageboxcontroller.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/dialogloop.h"
#include "settings/expertmodewindow.h"
#include "settings/langinfo.h"
#include "settings/languagewindow.h"
#include "settings/persistencemanager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace {

// How long a refused send stays in the status bar.
constexpr int kStatusMessageMs = 15000;

} // namespace

MainWindow::MainWindow(LangInfo* langItem, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), langInfo(langItem)
{
    ui->setupUi(this);

    messageBoxCtrl = new MessageBoxController(ui->tabMessageBox);
    messageBoxCtrl->StartReceiving();
    ui->tabMessageBox->layout()->addWidget(messageBoxCtrl->GetWidget());

    QVector<Frame*> txFrames;
    QVector<Frame*> rxFrames;
    messageBoxCtrl->GetFrames(txFrames, rxFrames);
    consoleCtrl = new ConsoleController(txFrames, rxFrames, ui->tabConsole);
    ui->tabConsole->layout()->addWidget(consoleCtrl->GetWidget());
    parameterManager = new ParameterManager;
    parameterCtrl = new ParameterController(parameterManager);
    calibrationCtrl = new CalibrationController(parameterManager, ui->tabCalibration);
    ui->tabCalibration->layout()->addWidget(calibrationCtrl->GetWidget());

    PersistenceManager::instance()->registerItem(&expertMode);
    PersistenceManager::instance()->registerItem(&security);
    expertModeActive = expertMode.mode != 0;
    applyMode(false);

    PersistenceManager::instance()->registerItem(&canInfos);
    // Something other than a plain file at the settings path is neither read nor replaced.
    const QString settingsProblem = PersistenceManager::instance()->loadProblem();
    if (!settingsProblem.isEmpty()) {
        showMessage(QMessageBox::Warning, tr("Brelvik HMI"),
                    settingsProblem + QLatin1Char('\n') +
                        tr("Le programme démarre avec les réglages par défaut."));
    }
    currentTab = ui->tabs->currentWidget();

    CanStack_SetBitrateCode(uint32_t(canInfos.bitrate));
    if (canInfos.bitrate != 3) {
        showMessage(QMessageBox::Warning, tr("Brelvik HMI"),
                    tr("Attention: la vitesse CAN configurée est différente de 500 Kbps !"));
    }
    if (!CanStack_Init()) {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Une erreur est apparue lors de la communication avec l'interface "
                       "CAN.\nVeuillez connecter l'interface CAN et faire "
                       "'Configuration->Reconnecter'."));
    }

    connect(ui->actionChangeBitrate, &QAction::triggered, this, &MainWindow::changeBitrate);
    connect(ui->actionReconnect, &QAction::triggered, this, &MainWindow::reconnect);
    connect(ui->actionVersion, &QAction::triggered, this, &MainWindow::displayVersion);
    connect(ui->actionLangue, &QAction::triggered, this, &MainWindow::changeLanguage);
    connect(ui->actionManuel, &QAction::triggered, this, &MainWindow::openManual);
    connect(ui->actionMode_expert, &QAction::triggered, this, &MainWindow::displayExpertMode);
    connect(ui->actionChanger_l_adresse_CAN, &QAction::triggered, messageBoxCtrl,
            &MessageBoxController::UpdateAddress);
    connect(messageBoxCtrl, &MessageBoxController::FrameReceivedEvent, consoleCtrl,
            &ConsoleController::FrameReceived);
    connect(messageBoxCtrl, &MessageBoxController::FrameSentEvent, consoleCtrl,
            &ConsoleController::FrameSent);
    connect(messageBoxCtrl, &MessageBoxController::FrameReceivedEvent, calibrationCtrl,
            &CalibrationController::FrameReceived);

    connect(ui->actionUpdateParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::ShowModificationWindow);
    connect(ui->actionUploadParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::UploadParameters);
    connect(ui->actionDownloadParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::DownloadParameters);
    connect(ui->actionSaveParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::SaveParameters);
    connect(parameterCtrl, &ParameterController::DownloadAllParameters, parameterManager,
            &ParameterManager::DownloadAllParameters);
    connect(parameterCtrl, &ParameterController::UploadParameterArray, parameterManager,
            &ParameterManager::UploadParameterArray);
    connect(parameterManager, &ParameterManager::DownloadAllParametersFinished, parameterCtrl,
            &ParameterController::DownloadAllParametersFinished);
    connect(parameterManager, &ParameterManager::UploadParameterArrayFinished, parameterCtrl,
            &ParameterController::UploadParameterArrayFinished);
    // Direct: the answers are stored on the receive thread, so they arrive while the GUI
    // thread waits in a parameter operation.
    connect(messageBoxCtrl, &MessageBoxController::FrameReceivedEvent, parameterManager,
            &ParameterManager::FrameReceived, Qt::DirectConnection);

    connect(ui->tabs, &QTabWidget::currentChanged, this, &MainWindow::tabUpdate);
    connect(messageBoxCtrl, &MessageBoxController::SendRefused, this,
            [this](const QString& text) { ui->statusBar->showMessage(text, kStatusMessageMs); });
}

MainWindow::~MainWindow()
{
    // The receive thread still runs until the stack closes: no frame may reach the rows that
    // go with the form.
    messageBoxCtrl->StopReceiving();
    delete ui;
    delete messageBoxCtrl;
    delete consoleCtrl;
    delete controlCtrl;
    // After the messaging controller, which delivers answers to the manager; the manager
    // ends a running bulk transfer rather than wait for it.
    delete parameterCtrl;
    delete calibrationCtrl;
    delete parameterManager;
}

void MainWindow::applyMode(bool rebuild)
{
    if (rebuild && controlCtrl) {
        // The calibration undoes its changes through the panel that is about to go.
        calibrationCtrl->cancelInProgress();
        delete controlCtrl;
        controlCtrl = nullptr;
    }
    if (expertModeActive) {
        ui->actionMode_expert->setText(tr("Mode Opérateur"));
        ui->tabs->show();
        controlCtrl = new ControlWidgetController(ui->tabCustom);
        ui->tabCustom->layout()->addWidget(controlCtrl->GetWidget());
        ui->statusBar->show();
    } else {
        ui->actionMode_expert->setText(tr("Mode expert"));
        ui->tabs->hide();
        controlCtrl = new ControlWidgetController(ui->centralWidget);
        ui->centralWidget->layout()->addWidget(controlCtrl->GetWidget());
        ui->centralWidget->setStyleSheet(QStringLiteral("#centralWidget{background:white}"));
        ui->statusBar->hide();
    }
    ui->actionUploadParameters->setVisible(expertModeActive);
    ui->actionDownloadParameters->setVisible(expertModeActive);
    ui->actionFiltreTrames->setVisible(expertModeActive);
    ui->actionLangue->setVisible(expertModeActive);

    controlCtrl->setExpertMode(expertModeActive);
    parameterCtrl->setExpertMode(expertModeActive);
    controlCtrl->setMaintenanceKey(security.maintenanceKey);

    connect(messageBoxCtrl, &MessageBoxController::FrameReceivedEvent, controlCtrl,
            &ControlWidgetController::FrameReceived);
    connect(messageBoxCtrl, &MessageBoxController::FrameTimeoutEvent, controlCtrl,
            &ControlWidgetController::FrameTimeout);
    connect(controlCtrl, &ControlWidgetController::FrameSentEvent, consoleCtrl,
            &ConsoleController::FrameSent);
    connectCalibration();
}

// The calibration drives the control panel of the current mode; the connections to a
// replaced panel went with it.
void MainWindow::connectCalibration()
{
    using Cal = CalibrationController;
    using Ctl = ControlWidgetController;
    connect(calibrationCtrl, &Cal::calibrationStartConverter, controlCtrl,
            &Ctl::startButtonClicked);
    connect(calibrationCtrl, &Cal::calibrationSetpointValue, controlCtrl,
            &Ctl::calibrationSetpointValue);
    connect(controlCtrl, &Ctl::controlSetpointValue, calibrationCtrl, &Cal::controlSetpointValue);
    connect(calibrationCtrl, &Cal::maintenanceRequested, controlCtrl, &Ctl::requestMaintenance);
    connect(calibrationCtrl, &Cal::controlAutoCalControlType, controlCtrl,
            &Ctl::controlAutoCalControlType);
    connect(calibrationCtrl, &Cal::controlModeType, controlCtrl, &Ctl::controlModeType);
    connect(calibrationCtrl, &Cal::simulateClickedOnResetButton, controlCtrl,
            &Ctl::alarmButtonClicked);
}

void MainWindow::displayExpertMode()
{
    if (expertModeActive) {
        expertModeActive = false;
        applyMode(true);
        return;
    }
    QString entered;
    if (askExpertPassword(&entered) && security.checkExpertPassword(entered)) {
        expertModeActive = true;
        applyMode(true);
    }
}

bool MainWindow::askExpertPassword(QString* entered)
{
    ExpertModeWindow dialog(nullptr);
    runDialog(dialog);
    *entered = dialog.GetPassword();
    return dialog.wasAccepted();
}

bool MainWindow::restartCan()
{
    CanStack_SetBitrateCode(uint32_t(canInfos.bitrate));
    const bool ok = CanStack_Init();
    if (!ok)
        showCanRestartError();
    messageBoxCtrl->ApplyAddress();
    return ok;
}

void MainWindow::showCanRestartError()
{
    showMessage(QMessageBox::Critical, tr("Erreur"),
                tr("Une erreur est apparue lors de la communication avec l'interface CAN.\n"
                   "Veuillez connecter l'interface CAN et faire 'Configuration -> "
                   "Reconnecter'."));
}

void MainWindow::changeBitrate()
{
    BitrateSelectionWindow dialog(this);
    dialog.SetBitrate(canInfos.bitrate);
    runDialog(dialog);
    if (!dialog.wasAccepted())
        return;
    canInfos.bitrate = int32_t(dialog.GetBitrate());
    restartCan();
}

void MainWindow::reconnect()
{
    restartCan();
}

void MainWindow::displayVersion()
{
    showMessage(QMessageBox::Information, tr("Version"),
                tr("Version de l'application : ") + QCoreApplication::applicationVersion());
}

void MainWindow::changeLanguage()
{
    LanguageWindow dialog(this);
    dialog.SetLanguage(langInfo->lang == 0 ? 1u : 0u);
    runDialog(dialog);
    if (!dialog.wasAccepted())
        return;
    langInfo->lang = dialog.GetLanguage();
    showMessage(QMessageBox::Information, tr("Informations"),
                tr("La mise à jour de la langue sera effectuée au prochain démarrage."));
}

void MainWindow::openManual()
{
    const QString path = userManualPath(QCoreApplication::applicationDirPath(), langInfo->lang);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindow::tabUpdate()
{
    if (currentTab == ui->tabCalibration)
        calibrationCtrl->leaveCalibration();
    currentTab = ui->tabs->currentWidget();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Whatever is still open goes with the window: a dialog left behind would keep the
    // process, and with it the 20 ms commands, running behind a window that is gone. Their
    // cancellation comes first, so that no unconfirmed choice is saved.
    rejectOpenDialogs();
    calibrationCtrl->cancelInProgress();
    PersistenceManager* settings = PersistenceManager::instance();
    if (!settings->saveAll()) {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Les réglages n'ont pas pu être enregistrés dans le fichier %1.\n%2")
                        .arg(QDir::toNativeSeparators(settings->filePath()),
                             settings->lastError()));
    }
    event->accept();
}

void MainWindow::showMessage(int icon, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, this);
    box.exec();
}
