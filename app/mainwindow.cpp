/*
 * Builds the messaging, console, parameter, calibration, plots and control controllers and routes
 * the messaging controller's reception, sent and timeout signals to them, to the link status and
 * to the event log. The window also owns the status bar and the dockable log. applyMode rebuilds
 * the control panel at each operator/expert switch and makes its connections again. On close, the
 * quit checks come first, then open dialogs and the calibration are cancelled, and only then are
 * the settings saved. The destructor stops reception before it deletes the controllers.
 */
#include "app/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/application.h"
#include "app/protocolexport.h"
#include "app/convertershutdown.h"
#include "app/eventlog.h"
#include "app/eventlogpanel.h"
#include "app/linkstatus.h"
#include "calibration/calibrationcontroller.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "control/controlwidget.h"
#include "control/controlwidgetcontroller.h"
#include "messaging/messageboxcontroller.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "plots/plotscontroller.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/dialogloop.h"
#include "settings/expertmodewindow.h"
#include "settings/langinfo.h"
#include "settings/languagewindow.h"
#include "settings/persistencemanager.h"
#include "settings/recentfolders.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// How long a refused send stays in the status bar.
constexpr int kStatusMessageMs = 15000;
// How long quitting waits for a running converter to report its stop.
constexpr int kStopBeforeQuitMs = 5000;
// The smallest window in which every tab stays usable (the tabs scroll below their own
// minimum), and the size of a first start where the screen allows it.
constexpr QSize kMinimumWindow(800, 560);
constexpr QSize kPreferredWindow(1144, 700);

LinkStatus::Adapter adapterCondition()
{
    // A reported unplug is checked first, so it wins over a closed adapter. A closed adapter
    // counts as Closed only when the stack has recorded an adapter error; otherwise the result is
    // Working.
    if (Can_DeviceLost())
        return LinkStatus::Adapter::Lost;
    if (!Can_IsOpen() && (CanStack_Errors() & AdapterError))
        return LinkStatus::Adapter::Closed;
    return LinkStatus::Adapter::Working;
}

} // namespace

MainWindow::MainWindow(LangInfo* langItem, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), langInfo(langItem)
{
    ui->setupUi(this);
    // The function is called at each timeout to pick the wording of the message.
    link = new LinkStatus(adapterCondition, this);
    linkLabel = new QLabel(this);
    linkLabel->setObjectName(QStringLiteral("linkLabel"));
    linkLabel->setStyleSheet(QStringLiteral("color: rgb(180, 40, 0);"));
    ui->statusBar->addWidget(linkLabel, 1);
    connect(link, &LinkStatus::textChanged, linkLabel, &QLabel::setText);
    setupPermanentStatus();
    setupShortcuts();
    // The event log exists before applyMode runs below, so the first panel's start requests reach
    // it.
    setupEventLog();

    messageBoxCtrl = new MessageBoxController(ui->tabMessageBox);
    messageBoxCtrl->StartReceiving();
    ui->tabMessageBox->layout()->addWidget(messageBoxCtrl->GetWidget());

    QVector<Frame*> txFrames;
    QVector<Frame*> rxFrames;
    // The console and the plots are built from the frame pointers that the messaging controller
    // fills in here.
    messageBoxCtrl->GetFrames(txFrames, rxFrames);
    consoleCtrl = new ConsoleController(txFrames, rxFrames, ui->tabConsole);
    ui->tabConsole->layout()->addWidget(consoleCtrl->GetWidget());
    parameterManager = new ParameterManager;
    parameterCtrl = new ParameterController(parameterManager);
    calibrationCtrl = new CalibrationController(parameterManager, ui->tabCalibration);
    ui->tabCalibration->layout()->addWidget(calibrationCtrl->GetWidget());
    tabPlots = new QWidget;
    tabPlots->setObjectName(QStringLiteral("tabPlots"));
    // The constructor sets this layout on tabPlots; placeControlAndPlots later adds the plots
    // widget to it.
    new QVBoxLayout(tabPlots);
    ui->tabs->addTab(tabPlots, tr("Courbes"));
    plotsCtrl = new PlotsController(rxFrames, tabPlots);

    PersistenceManager::instance()->registerItem(&expertMode);
    PersistenceManager::instance()->registerItem(&security);
    // Any non-zero stored mode starts in expert mode. false tells applyMode there is no earlier
    // panel to tear down.
    expertModeActive = expertMode.mode != 0;
    applyMode(false);

    PersistenceManager::instance()->registerItem(&canInfos);
    PersistenceManager::instance()->registerItem(&savedWindow);
    RecentFolders::instance();
    // Something other than a plain file at the settings path is neither read nor replaced.
    const QString settingsProblem = PersistenceManager::instance()->loadProblem();
    if (!settingsProblem.isEmpty()) {
        showMessage(QMessageBox::Warning, tr("Brelvik HMI"),
                    settingsProblem + QLatin1Char('\n') +
                        tr("Le programme démarre avec les réglages par défaut."));
    }
    restoreWindowState();
    // tabUpdate compares against this to know which tab is being left.
    currentTab = ui->tabs->currentWidget();

    CanStack_SetBitrateCode(uint32_t(canInfos.bitrate));
    // Code 3 is the one the warning calls 500 Kbps, so any other stored code warns at every start.
    if (canInfos.bitrate != 3) {
        showMessage(QMessageBox::Warning, tr("Brelvik HMI"),
                    tr("Attention: la vitesse CAN configurée est différente de 500 Kbps !"));
    }
    // A failed start only warns: the window still opens, and Reconnect retries through restartCan.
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
    // The GUI controllers take the receptions on the GUI thread, delivered in bursts by the
    // hub; the parameter manager takes them at once on the receive thread (below).
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, consoleCtrl,
            &ConsoleController::FrameDelivered);
    // Sent frames reach the console from here, and also from each control panel through applyMode.
    connect(messageBoxCtrl, &MessageBoxController::FrameSentEvent, consoleCtrl,
            &ConsoleController::FrameSent);
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, calibrationCtrl,
            &CalibrationController::FrameDelivered);
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, plotsCtrl,
            &PlotsController::FrameDelivered);

    connect(ui->actionUpdateParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::ShowModificationWindow);
    connect(ui->actionUploadParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::UploadParameters);
    connect(ui->actionRestoreBackup, &QAction::triggered, parameterCtrl,
            &ParameterController::RestoreBackup);
    connect(ui->actionDownloadParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::DownloadParameters);
    connect(ui->actionSaveParameters, &QAction::triggered, parameterCtrl,
            &ParameterController::SaveParameters);
    connect(parameterCtrl, &ParameterController::DownloadAllParameters, parameterManager,
            &ParameterManager::DownloadAllParameters);
    connect(parameterCtrl, &ParameterController::UploadParameterArray, parameterManager,
            &ParameterManager::UploadParameterArray);
    connect(parameterCtrl, &ParameterController::UploadParameterList, parameterManager,
            &ParameterManager::UploadParameterList);
    connect(parameterManager, &ParameterManager::DownloadAllParametersFinished, parameterCtrl,
            &ParameterController::DownloadAllParametersFinished);
    connect(parameterManager, &ParameterManager::UploadParameterArrayFinished, parameterCtrl,
            &ParameterController::UploadParameterArrayFinished);
    // Direct: the answers are stored on the receive thread, so they arrive while the GUI
    // thread waits in a parameter operation.
    connect(messageBoxCtrl, &MessageBoxController::FrameReceivedEvent, parameterManager,
            &ParameterManager::FrameReceived, Qt::DirectConnection);

    connect(ui->tabs, &QTabWidget::currentChanged, this, &MainWindow::tabUpdate);
    new ProtocolExport(ui->menuFichier, ui->actionQuitter, this);
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, link,
            &LinkStatus::frameReceived);
    connect(messageBoxCtrl, &MessageBoxController::FrameTimeoutEvent, link, &LinkStatus::timeout);
    // The converter's identity once it is heard, and again after each loss.
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, this, [this] {
        // The flag makes the first reception after start, after a restart or after a loss ask only
        // once. singleShot(0) runs the blocking reads after the current delivery returns, not
        // inside it.
        if (identityAsked)
            return;
        identityAsked = true;
        QTimer::singleShot(0, this, &MainWindow::readConverterIdentity);
    });
    // Clearing the flag on a loss means the first frame after the link comes back reads the
    // identity again.
    connect(link, &LinkStatus::communicationLost, this, [this] { identityAsked = false; });
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, events,
            [this](const FrameReception& r) { events->frameReceived(r.frame, r.values); });
    connect(link, &LinkStatus::communicationLost, events, &EventLog::communicationLost);
    connect(link, &LinkStatus::communicationBack, events, &EventLog::communicationBack);
    connect(ui->actionChanger_l_adresse_CAN, &QAction::triggered, this,
            &MainWindow::refreshPermanentStatus);
    // Fills the adapter, bitrate and address labels at once; the load timer later updates only the
    // load and the address.
    refreshPermanentStatus();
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
    // The manager goes after both controllers that were built on it.
    delete parameterManager;
    delete plotsCtrl;
}

void MainWindow::applyMode(bool rebuild)
{
    if (rebuild && controlCtrl) {
        // The calibration undoes its changes through the panel that is about to go.
        calibrationCtrl->cancelInProgress();
        delete controlCtrl;
        controlCtrl = nullptr;
    }
    // The scroll area goes on every call, rebuild or not, and a new one is made below for the page
    // of the current mode.
    delete panelScroll;
    // Operator mode: the panel's page beside the plots; expert mode: its tab.
    QWidget* operatorPage = placeControlAndPlots();
    QWidget* page = expertModeActive ? ui->tabCustom : operatorPage;
    panelScroll = new QScrollArea(page);
    panelScroll->setObjectName(QStringLiteral("controlScroll"));
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    // The page's own background (white in operator mode) shows through.
    panelScroll->viewport()->setAutoFillBackground(false);
    controlCtrl = new ControlWidgetController(page);
    panelScroll->setWidget(controlCtrl->GetWidget());
    controlCtrl->GetWidget()->setAutoFillBackground(false);
    page->layout()->addWidget(panelScroll);
    if (expertModeActive) {
        ui->actionMode_expert->setText(tr("Mode Opérateur"));
        // In operator mode the main tab widget is hidden entirely, and the operator tabs from
        // placeControlAndPlots take its place.
        ui->tabs->show();
    } else {
        ui->actionMode_expert->setText(tr("Mode expert"));
        ui->tabs->hide();
        ui->centralWidget->setStyleSheet(QStringLiteral("#centralWidget{background:white}"));
    }
    // The parameter upload, backup restore, download, frame-filter and language actions are shown
    // only in expert mode.
    ui->actionUploadParameters->setVisible(expertModeActive);
    ui->actionRestoreBackup->setVisible(expertModeActive);
    ui->actionDownloadParameters->setVisible(expertModeActive);
    ui->actionFiltreTrames->setVisible(expertModeActive);
    ui->actionLangue->setVisible(expertModeActive);

    controlCtrl->setExpertMode(expertModeActive);
    parameterCtrl->setExpertMode(expertModeActive);
    // Each new panel gets the maintenance key as security holds it at this point.
    controlCtrl->setMaintenanceKey(security.maintenanceKey);

    // The new panel gets deliveries and timeouts like the other views; the old panel's connections
    // went with it when it was deleted.
    connect(messageBoxCtrl, &MessageBoxController::FrameReceptionEvent, controlCtrl,
            &ControlWidgetController::FrameDelivered);
    connect(messageBoxCtrl, &MessageBoxController::FrameTimeoutEvent, controlCtrl,
            &ControlWidgetController::FrameTimeout);
    connect(controlCtrl, &ControlWidgetController::FrameSentEvent, consoleCtrl,
            &ConsoleController::FrameSent);
    if (events)
        connect(controlCtrl, &ControlWidgetController::startRequestChanged, events,
                &EventLog::startRequestChanged);
    connect(controlCtrl, &ControlWidgetController::statusMessage, this,
            [this](const QString& text) { ui->statusBar->showMessage(text, kStatusMessageMs); });
    connectCalibration();
}

// The plots follow the mode: a tab among the expert tabs, or the second of two tabs beside
// the control panel in operator mode. Returns the operator's control page (null in expert
// mode).
QWidget* MainWindow::placeControlAndPlots()
{
    QWidget* plots = plotsCtrl->GetWidget();
    if (expertModeActive) {
        // Adding the widget to a layout reparents it, so the same plots widget moves between the
        // expert tab and the operator page.
        tabPlots->layout()->addWidget(plots);
        if (operatorTabs)
            operatorTabs->hide();
        return nullptr;
    }
    // The operator tabs are built once and then kept; later switches only hide or show them.
    if (!operatorTabs) {
        operatorTabs = new QTabWidget(ui->centralWidget);
        operatorTabs->setObjectName(QStringLiteral("operatorTabs"));
        auto* controlPage = new QWidget;
        controlPage->setObjectName(QStringLiteral("operatorControlPage"));
        controlPage->setStyleSheet(QStringLiteral("#operatorControlPage{background:white}"));
        new QVBoxLayout(controlPage);
        controlPage->layout()->setContentsMargins(0, 0, 0, 0);
        operatorTabs->addTab(controlPage, tr("Contrôle du convertisseur"));
        auto* plotsPage = new QWidget;
        new QVBoxLayout(plotsPage);
        operatorTabs->addTab(plotsPage, tr("Courbes"));
        ui->centralWidget->layout()->addWidget(operatorTabs);
    }
    // Index 1 is the plots page and index 0 the control page, in the order they were added above.
    operatorTabs->widget(1)->layout()->addWidget(plots);
    // Entering operator mode always shows the control page first.
    operatorTabs->setCurrentIndex(0);
    operatorTabs->show();
    return operatorTabs->widget(0);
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
    // The panel is rebuilt from scratch, which withdraws the start request.
    if (controlCtrl && controlCtrl->isConverterRunning() &&
        !askQuestion(tr("Changement de mode"),
                     tr("Le convertisseur est en marche : changer de mode l'arrête.\n"
                        "Arrêter le convertisseur et changer de mode ?")))
        return;
    // Leaving expert mode needs nothing more; only entering it asks for the password.
    if (expertModeActive) {
        expertModeActive = false;
        applyMode(true);
        events->modeChanged(false);
        return;
    }
    QString entered;
    if (!askExpertPassword(&entered))
        return;
    // A wrong password leaves the mode and the panel as they were.
    if (!security.checkExpertPassword(entered)) {
        showMessage(QMessageBox::Warning, tr("Mode expert"),
                    tr("Mot de passe incorrect : le mode expert n'est pas activé."));
        return;
    }
    expertModeActive = true;
    applyMode(true);
    events->modeChanged(true);
}

bool MainWindow::askQuestion(const QString& title, const QString& text)
{
    // No is the default button, so pressing Enter does not confirm.
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool MainWindow::askExpertPassword(QString* entered)
{
    // The entered text is read even after a cancel; the caller acts on it only when the dialog was
    // accepted.
    ExpertModeWindow dialog(nullptr);
    runDialog(dialog);
    *entered = dialog.GetPassword();
    return dialog.wasAccepted();
}

bool MainWindow::restartCan()
{
    CanStack_SetBitrateCode(uint32_t(canInfos.bitrate));
    const bool ok = CanStack_Init();
    // Told after every attempt, successful or not, so the silence counts from the restart.
    link->restarted();
    // The next reception therefore reads the converter's identity again.
    identityAsked = false;
    refreshPermanentStatus();
    if (!ok)
        showCanRestartError();
    // The node address is applied even when initialisation failed.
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
    // The new code is stored before the restart, so it is saved on close even if the adapter fails
    // to open.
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
    // The dialog is preset to the other language: 0 gives 1, and any other value gives 0.
    dialog.SetLanguage(langInfo->lang == 0 ? 1u : 0u);
    runDialog(dialog);
    if (!dialog.wasAccepted())
        return;
    langInfo->lang = dialog.GetLanguage();
    // Translators are installed only at start-up, so the value saved on close takes effect at the
    // next run.
    showMessage(QMessageBox::Information, tr("Informations"),
                tr("La mise à jour de la langue sera effectuée au prochain démarrage."));
}

void MainWindow::openManual()
{
    const QString path = userManualPath(QCoreApplication::applicationDirPath(), langInfo->lang);
    const QString shown = QDir::toNativeSeparators(path);
    // A missing file and a file that cannot be opened get different messages, and both show the
    // native path.
    if (!QFileInfo(path).isFile()) {
        showMessage(QMessageBox::Warning, tr("Manuel"),
                    tr("Le manuel est introuvable : %1").arg(shown));
    } else if (!openDocument(path)) {
        showMessage(
            QMessageBox::Warning, tr("Manuel"),
            tr("Aucun lecteur PDF n'a pu ouvrir le manuel. Il se trouve ici :\n%1").arg(shown));
    }
}

bool MainWindow::openDocument(const QString& path)
{
    // False when the desktop has nothing to hand the file to (no opener installed).
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindow::tabUpdate()
{
    // Leaving the calibration tab tells the calibration controller; currentTab then follows the
    // new tab for the next change.
    if (currentTab == ui->tabCalibration)
        calibrationCtrl->leaveCalibration();
    currentTab = ui->tabs->currentWidget();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Each refusal ignores the close and leaves everything running.
    if (!confirmQuitWhileRunning()) {
        event->ignore();
        return;
    }
    // Last of the questions: a yes ends the parameter worker for good, so no later "no" may
    // keep the window open without it.
    if (!parameterCtrl->confirmQuit()) {
        event->ignore();
        return;
    }
    // Whatever is still open goes with the window: a dialog left behind would keep the
    // process, and with it the 20 ms commands, running behind a window that is gone. Their
    // cancellation comes first, so that no unconfirmed choice is saved.
    rejectOpenDialogs();
    calibrationCtrl->cancelInProgress();
    // Recorded before saveAll, so the geometry and tab are in the settings that get written.
    recordWindowState();
    PersistenceManager* settings = PersistenceManager::instance();
    // A failed save is reported, but it does not stop the close.
    if (!settings->saveAll()) {
        showMessage(
            QMessageBox::Critical, tr("Erreur"),
            tr("Les réglages n'ont pas pu être enregistrés dans le fichier %1.\n%2")
                .arg(QDir::toNativeSeparators(settings->filePath()), settings->lastError()));
    }
    event->accept();
}

void MainWindow::setupShortcuts()
{
    ui->actionQuitter->setShortcut(QKeySequence::Quit);
    // Application-wide, so the quit shortcut works from any of the program's windows.
    ui->actionQuitter->setShortcutContext(Qt::ApplicationShortcut);
    ui->actionManuel->setShortcut(QKeySequence(Qt::Key_F1));
    ui->actionReconnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Starting or stopping takes a deliberate chord, and goes through the panel's button:
    // the same checks and warnings as a click.
    startStopAction = new QAction(tr("Démarrer / arrêter le convertisseur"), this);
    startStopAction->setObjectName(QStringLiteral("actionStartStop"));
    startStopAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Only while the main window is active.
    startStopAction->setShortcutContext(Qt::WindowShortcut);
    addAction(startStopAction);
    connect(startStopAction, &QAction::triggered, this, [this] {
        // Does nothing when no panel exists.
        if (controlCtrl && controlCtrl->controlWidget())
            controlCtrl->controlWidget()->clickStartButton();
    });
}

void MainWindow::setupEventLog()
{
    events = new EventLog(this);
    // No parent is given here; setWidget on the dock takes the panel over.
    eventPanel = new EventLogPanel;
    auto* dock = new QDockWidget(tr("Journal des événements"), this);
    dock->setObjectName(QStringLiteral("eventDock"));
    dock->setWidget(eventPanel);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Hidden at start; the Affichage menu entry or Ctrl+J shows it.
    dock->hide();
    QAction* toggle = dock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionEventLog"));
    toggle->setText(tr("Journal des événements"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    ui->menuAffichage->addAction(toggle);
    connect(events, &EventLog::added, eventPanel, &EventLogPanel::append);
    connect(eventPanel, &EventLogPanel::saveRequested, this, &MainWindow::saveEventLog);
}

void MainWindow::saveEventLog()
{
    // The key under which RecentFolders keeps the last folder used for event exports.
    const QString kFolder = QStringLiteral("events");
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Enregistrer le journal des événements"),
        RecentFolders::folder(kFolder) + QStringLiteral("/evenements.csv"),
        tr("Fichiers CSV (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The folder is remembered even if the write then fails.
    RecentFolders::remember(kFolder, path);
    QString error;
    if (!events->saveCsv(path, &error)) {
        showMessage(QMessageBox::Critical, tr("Erreur"),
                    tr("Le journal n'a pas pu être enregistré dans %1 : %2")
                        .arg(QDir::toNativeSeparators(path), error));
    }
}

void MainWindow::setupPermanentStatus()
{
    // Each pair points at the member to fill and gives its object name, so one loop makes all five
    // labels in status-bar order.
    const std::pair<QLabel**, const char*> labels[] = {{&adapterStatus, "adapterStatus"},
                                                       {&bitrateStatus, "bitrateStatus"},
                                                       {&addressStatus, "addressStatus"},
                                                       {&converterStatus, "converterStatus"},
                                                       {&busLoadStatus, "busLoadStatus"}};
    for (const auto& [label, name] : labels) {
        *label = new QLabel(this);
        (*label)->setObjectName(QLatin1String(name));
        ui->statusBar->addPermanentWidget(*label);
    }
    // Shown only once readConverterIdentity has something to display.
    converterStatus->hide();
    // The load is the frames received in the last second, from the frames' own counts.
    auto* loadTimer = new QTimer(this);
    connect(loadTimer, &QTimer::timeout, this, [this] {
        qint64 frames = 0;
        for (Frame* frame : frameCatalogue()) {
            // Frames never received are left out of the sum.
            if (frame->received != 0)
                frames += frame->counter();
        }
        // A count reset in the messaging tab would read as a negative load.
        const qint64 load = std::max<qint64>(0, frames - framesCounted);
        framesCounted = frames;
        busLoadStatus->setText(tr("%1 trames/s").arg(load));
        addressStatus->setText(tr("Adresse %1").arg(messageBoxCtrl->NodeAddress()));
    });
    loadTimer->start(1000);
}

void MainWindow::refreshPermanentStatus()
{
    const QString adapter = QString::fromStdString(Can_AdapterName());
    adapterStatus->setText(adapter.isEmpty() ? tr("Aucune interface CAN")
                                             : tr("Interface %1").arg(adapter));
    uint16_t kbps = 0;
    Can_NicanBitrate(CanStack_BitrateCode(), &kbps); // other codes run at 500 kbit/s
    bitrateStatus->setText(tr("%1 kbit/s").arg(kbps));
    if (messageBoxCtrl)
        addressStatus->setText(tr("Adresse %1").arg(messageBoxCtrl->NodeAddress()));
}

void MainWindow::readConverterIdentity()
{
    uint32_t version = 0;
    uint32_t serial = 0;
    QStringList parts;
    // Parameter 0 is read as the software version and parameter 2 as the serial number. Each read
    // blocks, and a failed read just drops its part.
    if (parameterManager->readParameterBlocking(0, version))
        parts << tr("Logiciel %1").arg(version);
    if (parameterManager->readParameterBlocking(2, serial))
        parts << tr("N° de série %1").arg(serial);
    converterStatus->setText(parts.join(QStringLiteral(" — ")));
    // Hidden when both reads fail.
    converterStatus->setVisible(!parts.isEmpty());
}

void MainWindow::restoreWindowState()
{
    setMinimumSize(kMinimumWindow);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary ? primary->availableGeometry() : QRect();
    bool placed = false;
    // A saved rectangle is used only if some screen's available area overlaps it by at least 200
    // by 100.
    if (savedWindow.geometry.isValid()) {
        // Only where a screen of this run shows at least a good part of the title bar.
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect shown = screen->availableGeometry().intersected(savedWindow.geometry);
            if (shown.width() >= 200 && shown.height() >= 100) {
                // The saved position is kept, but the size is raised to at least the minimum.
                setGeometry(QRect(savedWindow.geometry.topLeft(),
                                  savedWindow.geometry.size().expandedTo(kMinimumWindow)));
                placed = true;
                break;
            }
        }
    }
    if (!placed && available.isValid()) {
        // Otherwise the window takes the preferred size, cut to the screen and raised to the
        // minimum, and is centred. A 1280x800 screen gives 1144x700 at offset (68, 50) from its
        // top-left corner.
        resize(kPreferredWindow.boundedTo(available.size()).expandedTo(kMinimumWindow));
        move(available.topLeft() +
             QPoint((available.width() - width()) / 2, (available.height() - height()) / 2));
    }
    // Maximised only after the normal geometry is set, so leaving the maximised state returns to
    // it.
    if (savedWindow.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The tab is found by the object name saved on close. A name that is not a direct tab leaves
    // the current tab as it is.
    if (QWidget* tab = ui->tabs->findChild<QWidget*>(savedWindow.tab);
        tab && ui->tabs->indexOf(tab) >= 0)
        ui->tabs->setCurrentWidget(tab);
}

void MainWindow::recordWindowState()
{
    savedWindow.maximized = isMaximized();
    // While the window is maximised, normalGeometry keeps the size to return to, not the size that
    // fills the screen.
    savedWindow.geometry = isMaximized() ? normalGeometry() : geometry();
    savedWindow.tab = ui->tabs->currentWidget()->objectName();
}

bool MainWindow::confirmQuitWhileRunning()
{
    if (!controlCtrl || !controlCtrl->isConverterRunning())
        return true;
    // Answering No returns false, which keeps the window open.
    if (!askQuestion(tr("Quitter"), tr("Le convertisseur est en marche : l'arrêter et quitter ?")))
        return false;
    // A timeout only warns; the close still goes ahead.
    if (!stopConverterAndWait(controlCtrl, kStopBeforeQuitMs)) {
        showMessage(QMessageBox::Warning, tr("Quitter"),
                    tr("Le convertisseur n'a pas signalé son arrêt dans les 5 secondes ; le "
                       "programme se ferme quand même."));
    }
    return true;
}

void MainWindow::showMessage(int icon, const QString& title, const QString& text)
{
    // The int is cast back to QMessageBox::Icon. The box is modal, and Ok is its only button.
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, this);
    box.exec();
}
