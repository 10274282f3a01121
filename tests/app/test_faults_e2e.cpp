// Faults injected into a running bus, seen through the operator's real window: for each, the
// window never stops answering, every wait ends, the operator is told what went wrong where
// the program can know it, the 20 ms commands go on while the bus can carry them, and after
// the cause is gone and "Reconnecter" the traffic runs both ways again.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "recordingwindow.h"
#include "settings/addresswindow.h"
#include "settings/bitrateselectionwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const uint32_t kControlId = 0x100000;
const char* const kAdapterError =
    "Une erreur est apparue lors de la communication avec l'interface";

using TestWindow = RecordingWindow;

enum class Fault
{
    Unplugged,
    ReconnectWhileUnplugged,
    ConverterSilent,
    WrongBitrate,
    AddressMismatch,
    SimulatorKilled,
};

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

} // namespace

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
    // The program's 20 ms commands, addressed to the node it is set to.
    int controlFramesOnBus() const
    {
        return sim->framesOf(kControlId | nodeAddress, "pcan-usb1").size();
    }
    bool startSimulator();
    void changeBitrate(int code);
    void changeAddress(uint32_t address);

    QTemporaryDir tmp;
    int simRuns = 0;
    uint32_t nodeAddress = 0;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TestWindow> window;
    LangInfo lang;
};

void TestFaultsEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
}

void TestFaultsEndToEnd::cleanup()
{
    window.reset();
    CanStack_Close();
    sim.reset();
}

bool TestFaultsEndToEnd::startSimulator()
{
    sim = std::make_unique<SimProcess>();
    return sim->start(tmp.filePath(QStringLiteral("bus%1.log").arg(++simRuns)));
}

QString TestFaultsEndToEnd::led() const
{
    auto* b = window->findChild<QPushButton*>("comLed");
    return b ? b->text() : QString();
}

void TestFaultsEndToEnd::changeBitrate(int code)
{
    answerNextDialog<BitrateSelectionWindow>([code](auto* d) { d->SetBitrate(code); });
    window->changeBitrate();
}

void TestFaultsEndToEnd::changeAddress(uint32_t address)
{
    answerNextDialog<AddressWindow>([address](auto* d) { d->SetValue(address); });
    window->findChild<QAction*>("actionChanger_l_adresse_CAN")->trigger();
    nodeAddress = address;
}

void TestFaultsEndToEnd::fault_data()
{
    QTest::addColumn<Fault>("fault");
    // Whether the program's commands can still reach the converter's bus during the fault.
    QTest::addColumn<bool>("busReachable");
    // What the operator is told, in order, from the fault to the end of the recovery.
    QTest::addColumn<QStringList>("told");

    QTest::newRow("adapter unplugged") << Fault::Unplugged << false << QStringList();
    QTest::newRow("Reconnecter while unplugged")
        << Fault::ReconnectWhileUnplugged << false << QStringList{kAdapterError};
    QTest::newRow("converter silent") << Fault::ConverterSilent << true << QStringList();
    QTest::newRow("wrong bitrate") << Fault::WrongBitrate << false << QStringList();
    QTest::newRow("node-address mismatch") << Fault::AddressMismatch << true << QStringList();
    QTest::newRow("simulator killed and restarted")
        << Fault::SimulatorKilled << false << QStringList();
}

void TestFaultsEndToEnd::fault()
{
    QFETCH(Fault, fault);
    QFETCH(bool, busReachable);
    QFETCH(QStringList, told);

    QVERIFY(startSimulator());
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(led(), QString("ON"), 10000);
    QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join('\n')));

    // The event loop's longest pause while the fault lasts: a wait without an end would
    // show here as seconds.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestPause = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout,
            [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    tick.start(50);

    switch (fault) {
    case Fault::Unplugged:
    case Fault::ReconnectWhileUnplugged:
        QVERIFY(sim->command("unplug"));
        break;
    case Fault::ConverterSilent:
        QVERIFY(sim->command("silent"));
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
    }
    // The panel shows the communication lost.
    QTRY_COMPARE_WITH_TIMEOUT(led(), QString("OFF"), 15000);
    if (busReachable) {
        const int sent = controlFramesOnBus();
        QTRY_VERIFY_WITH_TIMEOUT(controlFramesOnBus() > sent + 20, 10000);
    }
    if (fault == Fault::ReconnectWhileUnplugged)
        window->reconnect(); // nothing to open yet: the operator is told

    // The cause goes away.
    switch (fault) {
    case Fault::Unplugged:
    case Fault::ReconnectWhileUnplugged:
        QVERIFY(sim->command("plug"));
        break;
    case Fault::ConverterSilent:
        QVERIFY(sim->command("speak"));
        break;
    case Fault::WrongBitrate:
        changeBitrate(3);
        break;
    case Fault::AddressMismatch:
        changeAddress(0);
        break;
    case Fault::SimulatorKilled:
        sim.reset();
        QVERIFY(startSimulator());
        break;
    }
    tick.stop();
    QVERIFY2(longestPause < 2500, qPrintable(QString::number(longestPause)));

    window->reconnect();
    QStringList said;
    for (const QString& m : qAsConst(window->messages))
        said << m;
    QCOMPARE(said.size(), told.size());
    for (int i = 0; i < told.size(); ++i)
        QVERIFY2(said[i].contains(told[i]), qPrintable(said[i]));

    // Both ways again: the commands reach the converter's bus and its frames come back.
    const int sent = controlFramesOnBus();
    QTRY_VERIFY_WITH_TIMEOUT(controlFramesOnBus() > sent + 20, 10000);
    const int heard = catalogueFrame(ObjMeas1)->counter();
    QTRY_VERIFY_WITH_TIMEOUT(catalogueFrame(ObjMeas1)->counter() > heard + 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(led(), QString("ON"), 10000);
    QCOMPARE(window->messages.size(), told.size());
}

QTEST_MAIN(TestFaultsEndToEnd)
#include "test_faults_e2e.moc"
