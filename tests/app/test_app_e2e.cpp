// The operator's program against converter-sim through the real adapter layer: the main
// window, its control panel and the converter on one virtual bus.
#include "app/application.h"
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
#include "simprocess.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

protected:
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

private:
    QString text(const char* objectName) const;
    QPushButton* button(const char* objectName) const;
    void openWindow();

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

QTEST_MAIN(TestAppEndToEnd)
#include "test_app_e2e.moc"
