// Faults injected into a running bus, seen through the operator's real window, alone or in
// the middle of what the program was doing with the converter: for each, the window never
// stops answering, every wait ends, the operator is told what went wrong where the program
// can know it, the 20 ms commands go on while the bus can carry them, nothing half-done is
// left behind, and after the cause is gone and "Reconnecter" the traffic runs both ways again.
#include "app/application.h"
#include "app/mainwindow.h"
#include "calibration/calibrationwidget.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/controlwidget.h"
#include "dialoganswerer.h"
#include "eventlooppauses.h"
#include "messaging/messageboxcontroller.h"
#include "messaging/messageboxwidget.h"
#include "messaging/txframewidget.h"
#include "parameters/csvparameter.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "parameters/parametermodificationwindow.h"
#include "parameters/parametersstatuswindow.h"
#include "recordingwindow.h"
#include "settings/addresswindow.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/langinfo.h"
#include "sim/simparameters.h"
#include "simprocess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const uint32_t kControlId = 0x100000;
const uint32_t kParamReqId = 0x8300000;
const uint8_t kSaveAction = 3;
// PAR_PARAM_STOP_TIME, and the V High chain's gain and offset.
const uint32_t kStopTime = 65;
const uint32_t kVHighGain = 5;
const uint32_t kVHighOffset = 6;

const char* const kAdapterError =
    "Une erreur est apparue lors de la communication avec l'interface";
const char* const kReadFailed = "Les paramètres n'ont pas pu être lus : le convertisseur ne "
                                "répond plus ou refuse la lecture.";
const char* const kWriteLost = "Le convertisseur ne répond plus : l'écriture a été arrêtée "
                               "après 3 réponses manquantes.\nParamètres écrits : 3 - "
                               "PAR_PARAM_VLOW_GAIN, 4 - PAR_PARAM_VLOW_OFFSET (mV)";
const char* const kSaveFailed = "Une erreur est apparue lors de l'enregistrement des paramètres.";
const char* const kSingleFailed = "Une erreur est apparue. Vérifiez que le convertisseur";
const char* const kNoMaintenance = "Le convertisseur n'est pas passé en mode maintenance.";
const char* const kCalibrationReadFailed = "procédure de récupération des paramètres";

// What the program was doing with the converter when the fault came.
enum class Operation
{
    None,
    BulkRead,          // "Lire tous les paramètres" into a file
    Save,              // "Sauvegarder les paramètres"
    SingleRead,        // "Lire" in the single-parameter window
    Import,            // "Ecrire tous les paramètres" from a file, then the read-back
    CalibrationSelect, // the chain chosen: its gain and offset are read
    CalibrationFinish, // both points taken: the new pair is written and saved
};

enum class Fault
{
    SimCommand, // the `inject` command, undone by `undo`
    ReconnectWhileUnplugged,
    WrongBitrate,
    AddressMismatch,
    SimulatorKilled,
    SimulatorPaused, // stopped for 2.5 s: the adapter takes no frames, then takes them again
};

// The window's own boxes are recorded, those of the tools answered by a DialogAnswerer.
using TestWindow = ExpertRecordingWindow;

// Answers the next dialog of type T that opens with `fill`, then accepts it.
template <typename T> void answerNextDialog(std::function<void(T*)> fill)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fill] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                fill(dialog);
                dialog->accept();
                return;
            }
        }
    });
    poll->start(20);
}

QVector<uint32_t> simDefaults()
{
    return simparams::defaults(simparams::Setup{});
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class TestFaultsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fault_data();
    void fault();

private:
    QString led() const;
    QString stateShown() const;
    QString linkStatus() const;
    bool measuresLive() const;
    // The program's 20 ms commands, addressed to the node it is set to.
    int controlFramesOnBus() const
    {
        return sim->framesOf(kControlId | nodeAddress, "pcan-usb1").size();
    }
    int saveRequestsOnBus() const;
    bool startSimulator(const QStringList& args);
    void changeBitrate(int code);
    void changeAddress(uint32_t address);
    void enterSettings();
    void openCalibrationTab();
    void takeCalibrationPoint(int point, double trueValue);
    void trigger(const char* action);
    // Everything the program said, from its window, its tools' boxes and the differences
    // dialog.
    QStringList said() const;
    template <typename T> T* cal(const char* name) const
    {
        return window->findChild<CalibrationWidget*>()->findChild<T*>(name);
    }

    QTemporaryDir tmp;
    int simRuns = 0;
    uint32_t nodeAddress = 0;
    QStringList simArgs;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TestWindow> window;
    LangInfo lang;
};

void TestFaultsEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QCoreApplication::setApplicationVersion(QStringLiteral("v00.00.02.09"));
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
}

void TestFaultsEndToEnd::cleanup()
{
    window.reset();
    answerer.reset();
    CanStack_Close();
    sim.reset();
    nodeAddress = 0;
}

bool TestFaultsEndToEnd::startSimulator(const QStringList& args)
{
    simArgs = args;
    sim = std::make_unique<SimProcess>();
    return sim->start(tmp.filePath(QStringLiteral("bus%1.log").arg(++simRuns)), args);
}

int TestFaultsEndToEnd::saveRequestsOnBus() const
{
    int n = 0;
    for (const BusLogLine& line : sim->framesOf(kParamReqId, "pcan-usb1"))
        n += !line.data.isEmpty() && uint8_t(line.data[0]) == kSaveAction;
    return n;
}

QString TestFaultsEndToEnd::led() const
{
    auto* b = window->findChild<QPushButton*>("comLed");
    return b ? b->text() : QString();
}

QString TestFaultsEndToEnd::stateShown() const
{
    // The calibration screen has a state field of the same name.
    return window->findChild<ControlWidget*>()->findChild<QLineEdit*>("softModeLineEdit")->text();
}

QString TestFaultsEndToEnd::linkStatus() const
{
    return window->findChild<QLabel*>("linkLabel")->text();
}

bool TestFaultsEndToEnd::measuresLive() const
{
    return window->findChild<ControlWidget*>()
        ->findChild<QGroupBox*>("measuresGroupBox")
        ->isEnabled();
}

QStringList TestFaultsEndToEnd::said() const
{
    return window->messages + answerer->boxes + answerer->diffs;
}

void TestFaultsEndToEnd::trigger(const char* action)
{
    auto* a = window->findChild<QAction*>(action);
    QVERIFY(a);
    a->trigger();
}

void TestFaultsEndToEnd::changeBitrate(int code)
{
    answerNextDialog<BitrateSelectionWindow>([code](auto* d) { d->SetBitrate(code); });
    window->changeBitrate();
}

void TestFaultsEndToEnd::changeAddress(uint32_t address)
{
    answerNextDialog<AddressWindow>([address](auto* d) { d->SetValue(address); });
    trigger("actionChanger_l_adresse_CAN");
    nodeAddress = address;
}

void TestFaultsEndToEnd::enterSettings()
{
    auto* button = window->findChild<QPushButton*>("maintenanceButton");
    QVERIFY(button);
    button->click();
    Field& mode = catalogueFrame(ObjSetpointInfos)->fields[0];
    QTRY_COMPARE_WITH_TIMEOUT(mode.getter(), 4u, 5000);
}

void TestFaultsEndToEnd::openCalibrationTab()
{
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabCalibration"));
    // The converter's own word, not the screen's initial text.
    Field& softwareMode = catalogueFrame(ObjSetpointInfos)->fields[0];
    QTRY_COMPARE_WITH_TIMEOUT(softwareMode.getter(), 1u, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("STANDBY"),
                              10000);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
}

// The reference instrument reads `trueValue` once the converter's own reading of it is in.
void TestFaultsEndToEnd::takeCalibrationPoint(int point, double trueValue)
{
    QVERIFY(sim->command("set vHigh1 " + QByteArray::number(trueValue)));
    Frame* meas1 = catalogueFrame(ObjMeas1);
    const int after = meas1->counter() + 5;
    QTRY_VERIFY_WITH_TIMEOUT(meas1->counter() >= after, 5000);
    const QByteArray n = QByteArray::number(point);
    cal<QDoubleSpinBox>("inputMeasure" + n)->setValue(trueValue);
    cal<QPushButton>("measure" + n + "Button")->click();
}

void TestFaultsEndToEnd::fault_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("inject");
    QTest::addColumn<QByteArray>("undo");
    // Whether the fault comes once the operation has begun talking to the converter.
    QTest::addColumn<bool>("midway");
    QTest::addColumn<QStringList>("simulatorArgs");
    // Whether the panel must show the communication lost.
    QTest::addColumn<bool>("lost");
    // Whether the program's commands can still reach the converter's bus during the fault.
    QTest::addColumn<bool>("busReachable");
    // What the operator is told, in order, from the fault to the end of the recovery.
    QTest::addColumn<QStringList>("told");

    const QByteArray none;
    const QStringList noArgs;
    // A converter slow enough to confirm a save that the fault can come between the request
    // and the confirmation, yet within the program's three seconds.
    const QStringList slowSave{"--save-delay-ms", "2000"};
    const QStringList nothing;

    QTest::newRow("adapter unplugged")
        << Operation::None << Fault::SimCommand << QByteArray("unplug") << QByteArray("plug")
        << false << noArgs << true << false << nothing;
    QTest::newRow("Reconnecter while unplugged")
        << Operation::None << Fault::ReconnectWhileUnplugged << QByteArray("unplug")
        << QByteArray("plug") << false << noArgs << true << false << QStringList{kAdapterError};
    QTest::newRow("converter silent")
        << Operation::None << Fault::SimCommand << QByteArray("silent") << QByteArray("speak")
        << false << noArgs << true << true << nothing;
    QTest::newRow("wrong bitrate") << Operation::None << Fault::WrongBitrate << none << none
                                   << false << noArgs << true << false << nothing;
    QTest::newRow("node-address mismatch") << Operation::None << Fault::AddressMismatch << none
                                           << none << false << noArgs << true << true << nothing;
    QTest::newRow("simulator killed and restarted")
        << Operation::None << Fault::SimulatorKilled << none << none << false << noArgs << true
        << false << nothing;
    QTest::newRow("simulator paused") << Operation::None << Fault::SimulatorPaused << none << none
                                      << false << noArgs << false << false << nothing;

    QTest::newRow("adapter unplugged during a bulk read")
        << Operation::BulkRead << Fault::SimCommand << QByteArray("unplug") << QByteArray("plug")
        << true << noArgs << true << false << QStringList{kReadFailed};
    QTest::newRow("converter silent during a bulk read")
        << Operation::BulkRead << Fault::SimCommand << QByteArray("silent") << QByteArray("speak")
        << true << noArgs << true << true << QStringList{kReadFailed};
    QTest::newRow("adapter unplugged during a save")
        << Operation::Save << Fault::SimCommand << QByteArray("unplug") << QByteArray("plug")
        << true << slowSave << true << false << QStringList{kSaveFailed};
    QTest::newRow("converter silent during a save")
        << Operation::Save << Fault::SimCommand << QByteArray("silent") << QByteArray("speak")
        << true << slowSave << true << true << QStringList{kSaveFailed};
    QTest::newRow("adapter unplugged during a calibration step")
        << Operation::CalibrationFinish << Fault::SimCommand << QByteArray("unplug")
        << QByteArray("plug") << false << noArgs << true << false << QStringList{kNoMaintenance};

    // Failure answers: the converter hears and refuses.
    QTest::newRow("Failure to a single read")
        << Operation::SingleRead << Fault::SimCommand << QByteArray("refuse read 65")
        << QByteArray("accept read 65") << false << noArgs << false << true
        << QStringList{kSingleFailed};
    QTest::newRow("Failure to parameter 0 of a bulk read")
        << Operation::BulkRead << Fault::SimCommand << QByteArray("refuse read 0")
        << QByteArray("accept read 0") << false << noArgs << false << true
        << QStringList{kReadFailed};
    // A converter in standby refuses to save.
    QTest::newRow("Failure to a save")
        << Operation::Save << Fault::SimCommand << none << none << false << noArgs << false << true
        << QStringList{kSaveFailed};
    QTest::newRow("Failure to a calibration read")
        << Operation::CalibrationSelect << Fault::SimCommand << QByteArray("refuse read 5")
        << QByteArray("accept read 5") << false << noArgs << false << true
        << QStringList{kCalibrationReadFailed};
    // The bulk write goes on past a refusal; the read-back shows what did not take, and that
    // the converter refused it.
    const uint32_t stopTime = simDefaults()[kStopTime];
    QTest::newRow("Failure to a write of an import")
        << Operation::Import << Fault::SimCommand << QByteArray("refuse write 65")
        << QByteArray("accept write 65") << false << noArgs << false << true
        << QStringList{QStringLiteral("Id : 65 - PAR_PARAM_STOP_TIME (100ms) - Fichier local : "
                                      "%1 - Convertisseur : %2 - écriture refusée par le "
                                      "convertisseur\n")
                           .arg(QString::number(stopTime + 1, 16).toUpper(),
                                QString::number(stopTime, 16).toUpper())};
    // The adapter goes while the file's values are written: the write stops after three
    // missing answers instead of waiting out every parameter, and says what was written.
    QTest::newRow("adapter unplugged during an import")
        << Operation::Import << Fault::SimCommand << QByteArray("unplug") << QByteArray("plug")
        << true << noArgs << true << false << QStringList{kWriteLost};
}

void TestFaultsEndToEnd::fault()
{
    QFETCH(Operation, operation);
    QFETCH(Fault, fault);
    QFETCH(QByteArray, inject);
    QFETCH(QByteArray, undo);
    QFETCH(bool, midway);
    QFETCH(QStringList, simulatorArgs);
    QFETCH(bool, lost);
    QFETCH(bool, busReachable);
    QFETCH(QStringList, told);

    const bool calibration =
        operation == Operation::CalibrationSelect || operation == Operation::CalibrationFinish;
    if (calibration) {
        // A generous CAN time-out (PAR_PARAM_CAN_TIMEOUT, 0.1 s): a loaded machine that
        // stalls the program for a moment must not send the converter into emergency, where
        // it refuses the maintenance the calibration needs.
        const QString params = tmp.filePath(QStringLiteral("calibration%1.params").arg(simRuns));
        QFile f(params);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("58 600\n");
        f.close();
        simulatorArgs << "--params" << params;
    }
    QVERIFY(startSimulator(simulatorArgs));
    answerer = std::make_unique<DialogAnswerer>();
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(led(), QString("ON"), 10000);
    QVERIFY2(said().isEmpty(), qPrintable(said().join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(stateShown(), QString("STANDBY"), 10000);
    QVERIFY(measuresLive());
    QVERIFY(linkStatus().isEmpty());

    if (calibration)
        openCalibrationTab();
    if (operation == Operation::BulkRead || operation == Operation::Import ||
        (operation == Operation::Save && midway))
        enterSettings();
    if (operation == Operation::CalibrationFinish) {
        cal<QPushButton>("measureSelectButton")->click();
        takeCalibrationPoint(1, 380);
        takeCalibrationPoint(2, 420);
        QVERIFY(cal<QPushButton>("finishButton")->isEnabled());
    }
    const QString file = tmp.filePath(QStringLiteral("parameters.csv"));
    QFile::remove(file);
    answerer->nextFile = file;
    if (operation == Operation::Import) {
        QVector<uint32_t> values = simDefaults();
        values[kStopTime] += 1;
        if (midway) { // long enough a write for the fault to come in its middle
            for (int id = 3; id <= 20; ++id)
                values[id] += 1;
        }
        QVERIFY(CsvParameter::write(file, values));
    }
    QVERIFY2(said().isEmpty(), qPrintable(said().join('\n')));

    // The event loop's longest pause while the fault lasts.
    EventLoopPauses pauses;

    auto injectFault = [&] {
        switch (fault) {
        case Fault::SimCommand:
        case Fault::ReconnectWhileUnplugged:
            QVERIFY(inject.isEmpty() || sim->command(inject));
            break;
        case Fault::WrongBitrate:
            changeBitrate(2); // 250 kbit/s on a 500 kbit/s bus
            break;
        case Fault::AddressMismatch:
            changeAddress(7); // the converter is node 0
            break;
        case Fault::SimulatorKilled:
            QCOMPARE(::kill(pid_t(sim->processId()), SIGKILL), 0);
            break;
        case Fault::SimulatorPaused:
            QCOMPARE(::kill(pid_t(sim->processId()), SIGSTOP), 0);
            // Long enough for the adapter to count as stalled, short of the 5 s silence.
            QTest::qWait(2500);
            QVERIFY(CanStack_Errors() & AdapterError);
            break;
        }
    };
    if (!midway)
        injectFault();
    QVERIFY(!QTest::currentTestFailed());

    bool injected = !midway;
    QTimer watchSave;
    switch (operation) {
    case Operation::None:
        break;
    case Operation::BulkRead:
        trigger("actionDownloadParameters");
        if (midway) {
            ParametersStatusWindow* status = window->parameterController()->statusWidget();
            QTRY_VERIFY_WITH_TIMEOUT(status->progress() >= 3, 20000);
            injectFault();
            injected = true;
        }
        break;
    case Operation::Save: {
        // The save holds the window until the converter confirms or the program gives up;
        // the fault comes from a timer once the request is on the bus.
        const int before = saveRequestsOnBus();
        connect(&watchSave, &QTimer::timeout, [&] {
            if (saveRequestsOnBus() > before) {
                watchSave.stop();
                injectFault();
                injected = true;
            }
        });
        if (midway)
            watchSave.start(20);
        trigger("actionSaveParameters");
        watchSave.stop();
        break;
    }
    case Operation::SingleRead: {
        trigger("actionUpdateParameters");
        ParameterModificationWindow* w = window->parameterController()->modificationWidget();
        auto* list = w->findChild<QComboBox*>("paramComboBox");
        list->setCurrentIndex(list->findData(kStopTime));
        QVERIFY(list->currentIndex() >= 0);
        w->findChild<QPushButton*>("readButton")->click();
        w->close();
        break;
    }
    case Operation::Import:
        trigger("actionUploadParameters");
        if (midway) {
            ParametersStatusWindow* status = window->parameterController()->statusWidget();
            QTRY_VERIFY_WITH_TIMEOUT(status->statusText() ==
                                             QStringLiteral("Envoi des paramètres en cours") &&
                                         status->progress() >= 2,
                                     60000);
            injectFault();
            injected = true;
        }
        break;
    case Operation::CalibrationSelect:
        cal<QPushButton>("measureSelectButton")->click();
        break;
    case Operation::CalibrationFinish:
        cal<QPushButton>("finishButton")->click();
        break;
    }
    QVERIFY(injected);

    if (lost) {
        QTRY_COMPARE_WITH_TIMEOUT(led(), QString("OFF"), 15000);
        // The converter's last values are no longer live: greyed, state unknown, and the
        // status bar says since when and why.
        QCOMPARE(stateShown(), QString("INCONNU"));
        QVERIFY(!measuresLive());
        QTRY_VERIFY_WITH_TIMEOUT(!linkStatus().isEmpty(), 5000);
        QVERIFY2(linkStatus().startsWith(QString::fromUtf8("Aucune trame reçue depuis")),
                 qPrintable(linkStatus()));
        if (inject == "silent")
            QVERIFY2(linkStatus().contains(QString::fromUtf8("le convertisseur ne répond pas")),
                     qPrintable(linkStatus()));
        if (inject == "unplug")
            QVERIFY2(linkStatus().contains("l'interface CAN est perdue") &&
                         linkStatus().contains("Reconnecter"),
                     qPrintable(linkStatus()));
    }
    if (busReachable) {
        const int sent = controlFramesOnBus();
        QTRY_VERIFY_WITH_TIMEOUT(controlFramesOnBus() > sent + 20, 10000);
    }
    if (fault == Fault::ReconnectWhileUnplugged)
        window->reconnect(); // nothing to open yet: the operator is told
    QTRY_VERIFY_WITH_TIMEOUT(said().size() >= told.size(), 90000);
    // A converter that answers, even to refuse, is not a lost one.
    if (!lost)
        QCOMPARE(led(), QString("ON"));
    QVERIFY(!window->parameterController()->statusWidget()->isVisible());

    // The cause goes away.
    switch (fault) {
    case Fault::SimCommand:
    case Fault::ReconnectWhileUnplugged:
        QVERIFY(undo.isEmpty() || sim->command(undo));
        break;
    case Fault::WrongBitrate:
        changeBitrate(3);
        break;
    case Fault::AddressMismatch:
        changeAddress(0);
        break;
    case Fault::SimulatorKilled:
        sim.reset();
        QVERIFY(startSimulator(simArgs));
        break;
    case Fault::SimulatorPaused:
        QCOMPARE(::kill(pid_t(sim->processId()), SIGCONT), 0);
        break;
    }
    pauses.stop();
    QVERIFY2(pauses.longest() < 2500, qPrintable(QString::number(pauses.longest())));

    // A converter that speaks again is heard without a reconnection, and the messaging tab
    // agrees with the indicator: a single send goes out.
    if (operation == Operation::None && (inject == "silent" || fault == Fault::SimulatorPaused)) {
        const int heardBefore = catalogueFrame(ObjMeas1)->counter();
        QTRY_VERIFY_WITH_TIMEOUT(catalogueFrame(ObjMeas1)->counter() > heardBefore + 3, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(led(), QString("ON"), 10000);
        QVERIFY(measuresLive());
        QVERIFY(linkStatus().isEmpty());
        auto* view = static_cast<MessageBoxWidget*>(window->messagingController()->GetWidget());
        TxFrameWidget* row = view->TxFrameWidgets().value(catalogueFrame(ObjAlarmReset));
        const int resets = sim->framesOf(0x5B00000, "pcan-usb1").size();
        row->findChild<QPushButton*>("sendButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim->framesOf(0x5B00000, "pcan-usb1").size() > resets, 5000);
        QVERIFY2(window->statusBar()->currentMessage().isEmpty(),
                 qPrintable(window->statusBar()->currentMessage()));
    }

    window->reconnect();
    const QStringList heard = said();
    QVERIFY2(heard.size() == told.size(), qPrintable(heard.join('\n')));
    for (int i = 0; i < told.size(); ++i)
        QVERIFY2(heard[i].contains(told[i]), qPrintable(heard[i]));

    // Both ways again: the commands reach the converter's bus and its frames come back.
    const int sent = controlFramesOnBus();
    QTRY_VERIFY_WITH_TIMEOUT(controlFramesOnBus() > sent + 20, 10000);
    const int frames = catalogueFrame(ObjMeas1)->counter();
    QTRY_VERIFY_WITH_TIMEOUT(catalogueFrame(ObjMeas1)->counter() > frames + 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(led(), QString("ON"), 10000);
    QCOMPARE(said(), heard);
    QVERIFY(measuresLive());
    QVERIFY(linkStatus().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(stateShown() != QString("INCONNU"), 10000);

    // Nothing half-done stays behind: no partial export, no calibration pair that was not
    // confirmed whole.
    QVERIFY(operation == Operation::Import || !QFile::exists(file));
    if (operation == Operation::CalibrationFinish) {
        ParameterManager* parameters = window->parameterManagerObject();
        for (uint32_t id : {kVHighGain, kVHighOffset}) {
            uint32_t value = 0;
            QVERIFY(parameters->readParameterBlocking(id, value));
            QCOMPARE(value, simDefaults()[int(id)]);
        }
        // The operator's two points are kept: once the converter's communication alarm is
        // reset, "Terminer" once more finishes the calibration.
        QVERIFY(cal<QPushButton>("finishButton")->isEnabled());
        window->findChild<QPushButton*>("alarmResetButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("STANDBY"),
                                  10000);
        cal<QPushButton>("finishButton")->click();
        // The new pair is shown and confirmed before it is written.
        QTRY_COMPARE_WITH_TIMEOUT(said().size(), heard.size() + 2, 10000);
        QVERIFY2(said()[heard.size()].startsWith("Confirmation de la calibration|"),
                 qPrintable(said()[heard.size()]));
        QVERIFY2(said().last().contains(QString::fromUtf8("calibration s'est correctement")),
                 qPrintable(said().last()));
        uint32_t gain = 0;
        QVERIFY(parameters->readParameterBlocking(kVHighGain, gain));
        QVERIFY(gain != simDefaults()[int(kVHighGain)]);
    }
}

QTEST_MAIN(TestFaultsEndToEnd)
#include "test_faults_e2e.moc"
