// The operator's program against converter-sim through the real adapter layer: the main
// window, its control panel and the converter on one virtual bus.
#include "app/application.h"
#include "app/eventlog.h"
#include "app/eventlogpanel.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidgetcontroller.h"
#include "eventlooppauses.h"
#include "messaging/messageboxcontroller.h"
#include "messaging/messageboxwidget.h"
#include "messaging/txframewidget.h"
#include "plots/plotscontroller.h"
#include "recordingwindow.h"
#include "settings/expertmodewindow.h"
#include "settings/langinfo.h"
#include "settings/persistencemanager.h"
#include "settings/recentfolders.h"
#include "simprocess.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

const uint32_t kControlId = 0x100000;
const uint32_t kModeRequestId = 0x500000;
const uint32_t kMaintenanceId = 0xB00000;

// The first visible top-level widget of type T, or null.
template <typename T> T* openWindowOf()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Answers the window's boxes and password prompt without a modal loop.
class TestWindow : public RecordingWindow
{
public:
    using RecordingWindow::RecordingWindow;
    QString password;
    bool passwordAccepted = true;
    bool realPasswordDialog = false;
    bool pdfViewer = true;
    QStringList opened;

protected:
    bool openDocument(const QString& path) override
    {
        opened << path;
        return pdfViewer;
    }
    bool askExpertPassword(QString* entered) override
    {
        if (realPasswordDialog)
            return MainWindow::askExpertPassword(entered);
        *entered = password;
        return passwordAccepted;
    }
};

} // namespace

class TestAppEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsEvery20ms();
    void startAndStop();
    void emergencyClearsStartRequest();
    void operatorLeavesMaintenance();
    void communicationIndicator();
    void suspendedSimulator();
    void expertModeNeedsPassword();
    void reconnectAfterReplug();
    void reconnectKeepsConverterRunning();
    void closingWithADialogOpenEndsTheProgram();
    void refusedSendsAreSaid();
    void failedSettingsSaveIsSaid();
    void quitWhileRunning_data();
    void quitWhileRunning();
    void modeChangeWhileRunning_data();
    void modeChangeWhileRunning();
    void manualThatCannotOpenIsSaid_data();
    void manualThatCannotOpenIsSaid();
    void serviceModeRefusalIsSaid();
    void everyTabFitsA1024x768Screen();
    void windowStateIsRemembered();
    void keyboard();
    void permanentStatusBar();
    void eventLogFollowsTheConverter();

private:
    QString text(const char* objectName) const;
    QPushButton* button(const char* objectName) const;
    void openWindow();
    void startConverter();
    // The start command of the program's last "control" frame on the bus.
    int lastStartCommand() const;

    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TestWindow> window;
    LangInfo lang;
};

void TestAppEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
}

void TestAppEndToEnd::init()
{
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath(QTest::currentTestFunction() + QStringLiteral(".log"))));
    openWindow();
}

void TestAppEndToEnd::cleanup()
{
    window.reset();
    CanStack_Close();
    sim.reset();
}

void TestAppEndToEnd::openWindow()
{
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    QVERIFY(window->messages.isEmpty());
    // The panel says STANDBY before anything arrives; wait for the converter's own word.
    Frame* state = catalogueFrame(ObjSetpointInfos);
    const int before = state->counter();
    QTRY_VERIFY_WITH_TIMEOUT(state->counter() > before, 5000);
}

QString TestAppEndToEnd::text(const char* objectName) const
{
    auto* edit = window->findChild<QLineEdit*>(objectName);
    return edit ? edit->text() : QString();
}

QPushButton* TestAppEndToEnd::button(const char* objectName) const
{
    return window->findChild<QPushButton*>(objectName);
}

void TestAppEndToEnd::commandsEvery20ms()
{
    for (uint32_t id : {kControlId, kModeRequestId}) {
        QTRY_VERIFY_WITH_TIMEOUT(sim->framesOf(id, "pcan-usb1").size() >= 20, 10000);
        // Never faster than the timer. How closely a loaded machine keeps the 20 ms is for
        // the benchmarks to report.
        const QVector<BusLogLine> frames = sim->framesOf(id, "pcan-usb1");
        const double span = frames.last().seconds - frames.first().seconds;
        const double meanMs = 1000.0 * span / (frames.size() - 1);
        QVERIFY2(meanMs > 15.0, qPrintable(QString::number(meanMs)));
    }
    const QVector<BusLogLine> control = sim->framesOf(kControlId, "pcan-usb1");
    QCOMPARE(control.last().data.size(), 7);
    QCOMPARE(int(uint8_t(control.last().data[0])), 0); // nobody asked to start
}

void TestAppEndToEnd::startAndStop()
{
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    QPushButton* start = button("startConverterButton");
    QCOMPARE(start->text(), QString::fromUtf8("Démarrer le convertisseur"));
    start->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("RUNNING"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(start->text(), QString::fromUtf8("Arrêter le convertisseur"), 5000);
    start->click();
    QTRY_VERIFY_WITH_TIMEOUT(text("softModeLineEdit") != QString("RUNNING"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(start->text(), QString::fromUtf8("Démarrer le convertisseur"), 5000);
}

void TestAppEndToEnd::emergencyClearsStartRequest()
{
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    button("startConverterButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("RUNNING"), 5000);
    QVERIFY(sim->command("raise hvilError"));
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("EMERGENCY"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(button("startConverterButton")->text(),
                              QString::fromUtf8("Démarrer le convertisseur"), 5000);
    // The 20 ms commands that follow carry no start request any more.
    QTRY_COMPARE_WITH_TIMEOUT(int(uint8_t(sim->framesOf(kControlId, "pcan-usb1").last().data[0])),
                              0, 5000);
    QVERIFY(sim->command("clear hvilError"));
    button("alarmResetButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
}

void TestAppEndToEnd::operatorLeavesMaintenance()
{
    QVERIFY(!window->isExpertModeActive());
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    // Another tool on the bus puts the converter into maintenance.
    Frame* maintenance = catalogueFrame(ObjMaintenanceMode);
    maintenance->fields[0].setter(1);
    maintenance->fields[1].setter(ControlWidgetController::DefaultMaintenanceKey);
    maintenance->sendHook();
    QTRY_VERIFY_WITH_TIMEOUT(!sim->framesOf(kMaintenanceId, "pcan-usb1").isEmpty(), 5000);
    // The operator's panel asks the converter to leave it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QVector<BusLogLine> f = sim->framesOf(kMaintenanceId, "pcan-usb1");
            return std::any_of(f.begin(), f.end(), [](const BusLogLine& l) {
                return !l.data.isEmpty() && l.data[0] == 2;
            });
        }(),
        5000);
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
}

void TestAppEndToEnd::communicationIndicator()
{
    QPushButton* led = button("comLed");
    QTRY_COMPARE_WITH_TIMEOUT(led->text(), QString("ON"), 5000);
    QVERIFY(sim->command("silent"));
    QElapsedTimer silentFor;
    silentFor.start();
    QTRY_COMPARE_WITH_TIMEOUT(led->text(), QString("OFF"), 12000);
    QVERIFY2(silentFor.elapsed() > 4000, qPrintable(QString::number(silentFor.elapsed())));
    QVERIFY(sim->command("speak"));
    QTRY_COMPARE_WITH_TIMEOUT(led->text(), QString("ON"), 5000);
}

// converter-sim stopped with Ctrl-Z for 10 s: the window goes on answering all along (its
// 20 ms sends must not wait for a bus that does not read), and everything resumes with it.
void TestAppEndToEnd::suspendedSimulator()
{
    QPushButton* led = button("comLed");
    QTRY_COMPARE_WITH_TIMEOUT(led->text(), QString("ON"), 5000);
    QCOMPARE(::kill(pid_t(sim->processId()), SIGSTOP), 0);
    QElapsedTimer stopped;
    stopped.start();
    EventLoopPauses pauses;
    while (stopped.elapsed() < 10000)
        QTest::qWait(50);
    ::kill(pid_t(sim->processId()), SIGCONT);
    pauses.stop();
    // A blocked send would hold the loop for seconds; a loaded machine, for far less.
    QVERIFY2(pauses.longest() < 2500, qPrintable(QString::number(pauses.longest())));

    const int before = sim->framesOf(kControlId, "pcan-usb1").size();
    QTRY_VERIFY_WITH_TIMEOUT(sim->framesOf(kControlId, "pcan-usb1").size() > before + 20, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(led->text(), QString("ON"), 10000);
}

void TestAppEndToEnd::expertModeNeedsPassword()
{
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    auto* action = window->findChild<QAction*>("actionMode_expert");
    QVERIFY(!tabs->isVisible());
    QVERIFY(!window->findChild<QAction*>("actionLangue")->isVisible());

    window->password = "quill_access";
    window->displayExpertMode();
    QVERIFY(!window->isExpertModeActive());
    // A wrong password is said; a cancelled prompt is not.
    QCOMPARE(window->messages.size(), 1);
    QVERIFY2(window->messages[0].contains("Mot de passe incorrect"),
             qPrintable(window->messages[0]));
    window->messages.clear();
    window->password = "QUILL_ACCESS";
    window->passwordAccepted = false;
    window->displayExpertMode();
    QVERIFY(!window->isExpertModeActive());
    QVERIFY(window->messages.isEmpty());

    window->passwordAccepted = true;
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    QVERIFY(tabs->isVisible());
    QCOMPARE(tabs->count(), 5);
    // The curves go with the mode: among the expert tabs, or beside the operator's panel.
    QWidget* plots = window->plotsController()->GetWidget();
    QCOMPARE(tabs->tabText(4), QString("Courbes"));
    QVERIFY(tabs->widget(4)->isAncestorOf(plots));
    QCOMPARE(action->text(), QString::fromUtf8("Mode Opérateur"));
    QVERIFY(window->findChild<QAction*>("actionLangue")->isVisible());
    // The rebuilt panel is live: it still commands and shows the converter.
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);

    window->displayExpertMode();
    QVERIFY(!window->isExpertModeActive());
    QVERIFY(!tabs->isVisible());
    QCOMPARE(action->text(), QString("Mode expert"));
    auto* operatorTabs = window->findChild<QTabWidget*>("operatorTabs");
    QVERIFY(operatorTabs->isVisible());
    QCOMPARE(operatorTabs->tabText(1), QString("Courbes"));
    QVERIFY(operatorTabs->widget(1)->isAncestorOf(plots));
}

void TestAppEndToEnd::reconnectAfterReplug()
{
    QTRY_VERIFY_WITH_TIMEOUT(!sim->framesOf(kControlId, "pcan-usb1").isEmpty(), 5000);
    QVERIFY(sim->command("unplug"));
    QTest::qWait(300);
    QVERIFY(sim->command("plug"));
    const int before = sim->framesOf(kControlId, "pcan-usb1").size();
    QTest::qWait(500);
    QCOMPARE(sim->framesOf(kControlId, "pcan-usb1").size(), before); // nothing gets through

    window->reconnect();
    QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(sim->framesOf(kControlId, "pcan-usb1").size() > before + 10, 5000);
    // And the converter's frames come back up the receive chain.
    const int received = catalogueFrame(ObjMeas1)->counter();
    QTRY_VERIFY_WITH_TIMEOUT(catalogueFrame(ObjMeas1)->counter() > received + 3, 5000);
}

void TestAppEndToEnd::reconnectKeepsConverterRunning()
{
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    button("startConverterButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("RUNNING"), 5000);
    auto startCommand = [](const BusLogLine& l) { return int(uint8_t(l.data.at(0))); };
    QTRY_COMPARE_WITH_TIMEOUT(startCommand(sim->framesOf(kControlId, "pcan-usb1").last()), 1, 5000);
    const int from = sim->framesOf(kControlId, "pcan-usb1").size() - 1;

    window->reconnect();
    QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join('\n')));
    // Well after the converter has spoken again.
    Frame* state = catalogueFrame(ObjSetpointInfos);
    const int heard = state->counter();
    QTRY_VERIFY_WITH_TIMEOUT(state->counter() > heard + 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(sim->framesOf(kControlId, "pcan-usb1").size() > from + 25, 5000);

    const QVector<BusLogLine> control = sim->framesOf(kControlId, "pcan-usb1");
    for (int i = from; i < control.size(); ++i)
        QCOMPARE(startCommand(control[i]), 1);
    QCOMPARE(text("softModeLineEdit"), QString("RUNNING"));
}

void TestAppEndToEnd::closingWithADialogOpenEndsTheProgram()
{
    // As in the program: the event loop runs, the password dialog opens from the menu, and
    // the window is closed behind it.
    window->realPasswordDialog = true;
    QDialog* dialog = nullptr;
    bool modal = false;
    QTimer::singleShot(0, window->findChild<QAction*>("actionMode_expert"), &QAction::trigger);
    QTimer whenOpen;
    connect(&whenOpen, &QTimer::timeout, [&] {
        dialog = openWindowOf<ExpertModeWindow>();
        if (!dialog)
            return;
        whenOpen.stop();
        modal = dialog->windowModality() == Qt::ApplicationModal &&
                QApplication::activeModalWidget() == dialog;
        window->close();
    });
    whenOpen.start(20);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(20000);
    const int code = QApplication::exec();
    giveUp.stop();
    QCOMPARE(code, 0); // the event loop ended with the window
    QVERIFY(dialog);
    QVERIFY(modal);
    QVERIFY(!openWindowOf<ExpertModeWindow>());

    // And once the program is gone, so are its commands.
    window.reset();
    QTest::qWait(300);
    const int sent = sim->framesOf(kControlId).size();
    QTest::qWait(500);
    QCOMPARE(sim->framesOf(kControlId).size(), sent);
}

void TestAppEndToEnd::refusedSendsAreSaid()
{
    window->password = "QUILL_ACCESS";
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    auto* view = static_cast<MessageBoxWidget*>(window->messagingController()->GetWidget());
    TxFrameWidget* row = view->TxFrameWidgets().value(catalogueFrame(ObjDisAlarms));
    auto* send = row->findChild<QPushButton*>("sendButton");

    // The adapter goes; the 20 ms commands are the first to find out.
    QVERIFY(sim->command("unplug"));
    QTRY_VERIFY_WITH_TIMEOUT(CanStack_Errors() & AdapterError, 5000);

    int boxes = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = openWindowOf<QMessageBox>()) {
            ++boxes;
            box->accept();
        }
    });
    answer.start(20);
    for (int i = 0; i < 3; ++i) {
        window->statusBar()->clearMessage();
        send->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->statusBar()->currentMessage().isEmpty(), 5000);
        QVERIFY2(window->statusBar()->currentMessage().contains("disAlarms"),
                 qPrintable(window->statusBar()->currentMessage()));
    }
    QTest::qWait(200);
    QCOMPARE(boxes, 1);
    QVERIFY(sim->framesOf(0xB500000).isEmpty());
}

void TestAppEndToEnd::failedSettingsSaveIsSaid()
{
    // A plain file where the settings folder should be: nothing can be written.
    const QString folder = PersistenceManager::instance()->directoryPath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    window->close();
    QFile::remove(folder);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->messages.size(), 1);
    QVERIFY2(window->messages[0].contains(PersistenceManager::instance()->filePath()),
             qPrintable(window->messages[0]));
}

void TestAppEndToEnd::startConverter()
{
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    button("startConverterButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("RUNNING"), 5000);
}

int TestAppEndToEnd::lastStartCommand() const
{
    // The simulator writes its bus log every 100 ms, and before answering a command.
    sim->command("release all");
    const QVector<BusLogLine> frames = sim->framesOf(kControlId, "pcan-usb1");
    return frames.isEmpty() || frames.last().data.isEmpty() ? -1
                                                            : int(uint8_t(frames.last().data[0]));
}

void TestAppEndToEnd::quitWhileRunning_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("stop and quit") << true;
    QTest::newRow("stay") << false;
}

// The converter is never left running behind a closed window: the operator is asked, and on
// yes the window stays live until the converter reports its stop.
void TestAppEndToEnd::quitWhileRunning()
{
    QFETCH(bool, agree);
    startConverter();
    window->answerYes = agree;
    EventLoopPauses pauses;
    window->findChild<QAction*>("actionQuitter")->trigger();
    pauses.stop();
    QCOMPARE(window->questions.size(), 1);
    QVERIFY2(window->questions[0].contains("l'arrêter et quitter"),
             qPrintable(window->questions[0]));
    QVERIFY2(pauses.longest() < 2500, qPrintable(QString::number(pauses.longest())));
    QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join('\n')));
    if (agree) {
        QVERIFY(!window->isVisible());
        QCOMPARE(lastStartCommand(), 0);
        // The converter's own word came before the window went.
        QVERIFY(!window->controlController()->isConverterRunning());
    } else {
        QVERIFY(window->isVisible());
        QTest::qWait(200);
        QCOMPARE(lastStartCommand(), 1);
        QCOMPARE(text("softModeLineEdit"), QString("RUNNING"));
    }
}

void TestAppEndToEnd::modeChangeWhileRunning_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("stop and switch") << true;
    QTest::newRow("stay") << false;
}

void TestAppEndToEnd::modeChangeWhileRunning()
{
    QFETCH(bool, agree);
    startConverter();
    window->password = "QUILL_ACCESS";
    window->answerYes = agree;
    window->displayExpertMode();
    QCOMPARE(window->questions.size(), 1);
    QVERIFY2(window->questions[0].contains("changer de mode l'arrête"),
             qPrintable(window->questions[0]));
    QCOMPARE(window->isExpertModeActive(), agree);
    if (agree) {
        QTRY_COMPARE_WITH_TIMEOUT(lastStartCommand(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(text("softModeLineEdit") != QString("RUNNING"), 5000);
    } else {
        QTest::qWait(200);
        QCOMPARE(lastStartCommand(), 1);
    }
    // In standby nothing is asked.
    window->questions.clear();
    if (!agree)
        button("startConverterButton")->click(); // stops the one left running
    // A machine slow enough (a sanitizer build under load) to hold the commands past the
    // converter's 2 s watchdog during the password check leaves it in emergency.
    QTRY_VERIFY_WITH_TIMEOUT(text("softModeLineEdit") != QString("RUNNING"), 5000);
    button("alarmResetButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    window->displayExpertMode();
    QVERIFY(window->questions.isEmpty());
    QCOMPARE(window->isExpertModeActive(), !agree);
}

void TestAppEndToEnd::manualThatCannotOpenIsSaid_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("said"); // empty: nothing to say
    QTest::newRow("opened") << true << true << QString();
    QTest::newRow("no PDF viewer") << true << false << QString::fromUtf8("Aucun lecteur PDF");
    QTest::newRow("missing") << false << true << QString("Le manuel est introuvable");
}

void TestAppEndToEnd::manualThatCannotOpenIsSaid()
{
    QFETCH(bool, present);
    QFETCH(bool, viewer);
    QFETCH(QString, said);
    const QString manual = QCoreApplication::applicationDirPath() + "/docs/UserManual.pdf";
    QVERIFY(QDir().mkpath(QFileInfo(manual).path()));
    QFile::remove(manual);
    if (present) {
        QFile pdf(manual);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    window->pdfViewer = viewer;
    window->findChild<QAction*>("actionManuel")->trigger();
    QFile::remove(manual);
    if (said.isEmpty()) {
        QVERIFY(window->messages.isEmpty());
        QCOMPARE(window->opened, QStringList{manual});
        return;
    }
    QCOMPARE(window->messages.size(), 1);
    QVERIFY2(window->messages[0].contains(said) &&
                 window->messages[0].contains(QDir::toNativeSeparators(manual)),
             qPrintable(window->messages[0]));
}

// "Réglages" pressed where the converter cannot go into settings: nothing is sent and the
// status bar says why.
void TestAppEndToEnd::serviceModeRefusalIsSaid()
{
    startConverter();
    const int requests = sim->framesOf(0x9700000, "pcan-usb1").size();
    button("maintenanceButton")->click();
    QVERIFY2(window->statusBar()->currentMessage().contains("RUNNING"),
             qPrintable(window->statusBar()->currentMessage()));
    QVERIFY(window->statusBar()->isVisible());
    QTest::qWait(200);
    QCOMPARE(sim->framesOf(0x9700000, "pcan-usb1").size(), requests);
    QCOMPARE(text("softModeLineEdit"), QString("RUNNING"));
}

// At 1024 x 768 every tab shows all of its fields: nothing is cut at the right, and what
// does not fit in height scrolls.
void TestAppEndToEnd::everyTabFitsA1024x768Screen()
{
    window->password = "QUILL_ACCESS";
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    // The screen less the title bar and a panel of the desktop.
    window->resize(1024, 700);
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->currentWidget();
        QTest::qWait(50);
        for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>()) {
            if (area->isVisible())
                QVERIFY2(!area->horizontalScrollBar()->isVisible(),
                         qPrintable(QString("%1/%2: %3 in %4 x %5")
                                        .arg(page->objectName(), area->objectName())
                                        .arg(area->viewport()->childrenRect().width())
                                        .arg(area->viewport()->width())
                                        .arg(window->width())));
        }
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() == 0 ||
                !(qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                  qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)))
                continue;
            // Inside a scroll area a field may lie below the fold, never beside it.
            QWidget* clip = page;
            for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget()) {
                if (qobject_cast<QAbstractScrollArea*>(p)) {
                    clip = static_cast<QAbstractScrollArea*>(p)->viewport();
                    break;
                }
            }
            const QPoint at = w->mapTo(clip, QPoint(0, 0));
            QVERIFY2(at.x() >= 0 && at.x() + w->width() <= clip->width(),
                     qPrintable(QString("%1 %2 at %3..%4 of %5")
                                    .arg(page->objectName(), w->objectName())
                                    .arg(at.x())
                                    .arg(at.x() + w->width())
                                    .arg(clip->width())));
        }
    }
}

// Size, position, tab and the folders of the file dialogs come back at the next start; the
// program's other entries stay as they were.
void TestAppEndToEnd::windowStateIsRemembered()
{
    window->password = "QUILL_ACCESS";
    window->displayExpertMode();
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    QWidget* console = window->findChild<QWidget*>("tabConsole");
    tabs->setCurrentWidget(console);
    const QRect placed(40, 30, 900, 640);
    window->setGeometry(placed);
    QTRY_COMPARE(window->geometry(), placed);
    RecentFolders::remember("parameters", tmp.filePath("export.csv"));
    window->close();
    QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join('\n')));
    QFile file(PersistenceManager::instance()->filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const char* entry : {"[Window]", "width=900", "height=640", "tab=tabConsole", "[Folders]",
                              "[CanInfos]", "CanBR=3"})
        QVERIFY2(saved.contains(entry), saved.constData());
    window.reset();

    openWindow();
    QCOMPARE(window->geometry(), placed);
    tabs = window->findChild<QTabWidget*>("tabs");
    QCOMPARE(tabs->currentWidget()->objectName(), QString("tabConsole"));
    QCOMPARE(RecentFolders::folder("parameters"), tmp.path());
}

// Menus open from the keyboard, the common commands have their shortcuts, and the converter
// starts only through a deliberate chord, never a single key on a focused button.
void TestAppEndToEnd::keyboard()
{
    for (QAction* entry : window->menuBar()->actions())
        QVERIFY2(entry->text().contains('&'), qPrintable(entry->text()));
    QCOMPARE(window->findChild<QAction*>("actionQuitter")->shortcut(),
             QKeySequence(QKeySequence::Quit));
    QCOMPARE(window->findChild<QAction*>("actionManuel")->shortcut(), QKeySequence(Qt::Key_F1));

    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QPushButton* start = button("startConverterButton");
    start->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_S})
        QTest::keyClick(window.get(), key);
    QTest::qWait(300);
    QCOMPARE(lastStartCommand(), 0);

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("RUNNING"), 5000);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(text("softModeLineEdit") != QString("RUNNING"), 5000);
}

// Adapter, bitrate, node address, the converter's software version and serial number (its
// parameters 0 and 2) and the bus load, in both modes.
void TestAppEndToEnd::permanentStatusBar()
{
    auto label = [&](const char* name) {
        auto* l = window->findChild<QLabel*>(name);
        return l && l->isVisible() ? l->text() : QString();
    };
    QVERIFY(window->statusBar()->isVisible());
    QCOMPARE(label("adapterStatus"), QString("Interface PCAN-USB"));
    QCOMPARE(label("bitrateStatus"), QString("500 kbit/s"));
    QTRY_COMPARE_WITH_TIMEOUT(label("addressStatus"), QString("Adresse 0"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(label("converterStatus"),
                              QString::fromUtf8("Logiciel 10203 — N° de série 240117"), 10000);
    // About 60 frames a second come from converter-sim.
    QTRY_VERIFY_WITH_TIMEOUT(label("busLoadStatus").section(' ', 0, 0).toInt() > 10, 5000);
    QVERIFY2(label("busLoadStatus").endsWith("trames/s"), qPrintable(label("busLoadStatus")));
}

// An alarm's appearance and clearance, the start request and the state changes reach the
// event log and its panel, which "Affichage" shows.
void TestAppEndToEnd::eventLogFollowsTheConverter()
{
    startConverter();
    QVERIFY(sim->command("raise hvilError"));
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("EMERGENCY"), 5000);
    QVERIFY(sim->command("clear hvilError"));
    button("alarmResetButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("softModeLineEdit"), QString("STANDBY"), 5000);
    auto texts = [&] {
        QStringList out;
        for (const EventLog::Entry& e : window->eventLog()->entries())
            out << e.text;
        return out.join('\n');
    };
    QTRY_VERIFY2_WITH_TIMEOUT(texts().contains("Disparition : hvilError"), qPrintable(texts()),
                              5000);
    for (const char* said :
         {"Demande de démarrage", "Etat du convertisseur : RUNNING", "Apparition : hvilError",
          "Etat du convertisseur : EMERGENCY", "Demande d'arrêt"})
        QVERIFY2(texts().contains(QString::fromUtf8(said)), qPrintable(texts()));
    QVERIFY(texts().indexOf("Apparition : hvilError") < texts().indexOf("Disparition : hvilError"));

    auto* dock = window->findChild<QDockWidget*>("eventDock");
    QVERIFY(dock && !dock->isVisible());
    window->findChild<QAction*>("actionEventLog")->trigger();
    QVERIFY(dock->isVisible());
    QCOMPARE(window->findChild<EventLogPanel*>()->rowCount(), window->eventLog()->entries().size());
}

QTEST_MAIN(TestAppEndToEnd)
#include "test_app_e2e.moc"
