// The messaging controller against converter-sim through the real adapter layer: what it
// sends reaches the converter, what the converter sends comes back as rows and signals.
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "messaging/fieldwidget.h"
#include "messaging/messageboxcontroller.h"
#include "messaging/messageboxwidget.h"
#include "messaging/rxframewidget.h"
#include "messaging/txframewidget.h"
#include "messaging/unsignededit.h"
#include "settings/addresswindow.h"
#include "simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Collects FrameReceivedEvent, which comes from the receive thread, on the test thread.
class Relay : public QObject
{
    Q_OBJECT
public:
    QVector<Frame*> frames;
    QVector<uint> sources;
    int count(uint32_t objectIndex) const { return frames.count(catalogueFrame(objectIndex)); }
public slots:
    void onFrame(Frame* frame, QVector<uint32_t>, uint source)
    {
        frames.append(frame);
        sources.append(source);
    }
};

void answerAddressDialog(const QString& text)
{
    QTimer::singleShot(0, [text] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<AddressWindow*>(w);
            if (dialog && dialog->isVisible()) {
                auto* edit = dialog->findChild<UnsignedEdit*>();
                edit->clear();
                QTest::keyClicks(edit, text);
                dialog->accept();
                return;
            }
        }
    });
}

// Seconds since the epoch of every frame with this identifier in the simulator's log.
QVector<double> logTimes(const SimProcess& sim, uint32_t identifier)
{
    QVector<double> times;
    for (const BusLogLine& line : sim.framesOf(identifier))
        times.append(line.seconds);
    return times;
}

} // namespace

class TestMessagingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void singleSendIsAnswered();
    void periodicSendAndReceptionStatistics();
    void nodeAddressMustMatch();

private:
    void startSimulator(const QStringList& extra);
    void startController();
    MessageBoxWidget* view() { return static_cast<MessageBoxWidget*>(controller->GetWidget()); }

    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<MessageBoxController> controller;
    std::unique_ptr<Relay> relay;
};

void TestMessagingEndToEnd::initTestCase()
{
    qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
    qRegisterMetaType<Frame*>("Frame*");
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
}

void TestMessagingEndToEnd::cleanup()
{
    if (controller)
        controller->StopReceiving();
    controller.reset();
    relay.reset();
    Can_Close();
    sim.reset();
}

void TestMessagingEndToEnd::startSimulator(const QStringList& extra)
{
    sim = std::make_unique<SimProcess>();
    const QString log = tmp.filePath(QStringLiteral("%1.log").arg(QTest::currentTestFunction()));
    QVERIFY2(sim->start(log, QStringList{"--adapter", "pcan-usb1"} + extra),
             "converter-sim does not start");
}

void TestMessagingEndToEnd::startController()
{
    QVERIFY2(CanStack_Init(), "the adapter layer does not reach converter-sim");
    controller.reset(new MessageBoxController(nullptr));
    relay.reset(new Relay);
    connect(controller.get(), &MessageBoxController::FrameReceivedEvent, relay.get(),
            &Relay::onFrame, Qt::QueuedConnection);
    controller->StartReceiving(); // the bus already delivers: only a finished object may receive
}

void TestMessagingEndToEnd::singleSendIsAnswered()
{
    // Status frames every minute only, so the answer stands out.
    startSimulator({"--period-ms", "60000"});
    startController();
    QTest::qWait(500);
    const int before = relay->count(ObjMeas2);

    QSignalSpy sentEvents(controller.get(), &MessageBoxController::FrameSentEvent);
    TxFrameWidget* row = view()->TxFrameWidgets().value(catalogueFrame(ObjInfoRequest));
    // Untouched, the row shows what it sends: 0, which no label names.
    auto* list = row->FieldWidgets()[0]->findChild<QComboBox*>();
    QCOMPARE(list->currentText(), QStringLiteral("0"));
    emit row->sendRequest();
    QTRY_COMPARE_WITH_TIMEOUT(sim->framesOf(0x2900000).size(), 1, 5000);
    QCOMPARE(sim->framesOf(0x2900000).first().data, QByteArray(1, '\0'));

    row->FieldWidgets()[0]->SetValue(4); // "measures2"
    QCOMPARE(list->currentText(), QStringLiteral("measures2"));
    emit row->sendRequest();
    QCOMPARE(sentEvents.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(relay->count(ObjMeas2), before + 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(logTimes(*sim, 0x2900000).size(), 2, 5000);
}

void TestMessagingEndToEnd::periodicSendAndReceptionStatistics()
{
    startSimulator({});
    startController();
    TxFrameWidget* row = view()->TxFrameWidgets().value(catalogueFrame(ObjDisAlarms));
    auto* button = row->findChild<QPushButton*>(QStringLiteral("periodicSendbutton"));
    button->setChecked(true);
    row->periodicButtonClicked(); // the spin box's 100 ms
    // However long a loaded machine takes to get there.
    QTRY_VERIFY_WITH_TIMEOUT(logTimes(*sim, 0xB500000).size() >= 20, 60000);
    button->setChecked(false);
    row->periodicButtonClicked();
    QTest::qWait(400); // the simulator writes its log every 100 ms

    // Never faster than the period asked for. How closely it keeps time on a loaded machine
    // is the benchmarks' business, not a pass/fail matter.
    const QVector<double> times = logTimes(*sim, 0xB500000);
    const double meanMs = 1000.0 * (times.last() - times.first()) / (times.size() - 1);
    QVERIFY2(meanMs >= 90.0, qPrintable(QString::number(meanMs)));

    // The converter's status frames: counted, with a mean period near its 100 ms.
    RxFrameWidget* meas1 = view()->RxFrameWidgets().value(catalogueFrame(ObjMeas1));
    auto* count = meas1->findChild<QLineEdit*>(QStringLiteral("numberLineEdit"));
    auto* period = meas1->findChild<QLineEdit*>(QStringLiteral("periodLineEdit"));
    QTRY_VERIFY(count->text().toInt() >= 20);
    // The shown mean follows what really crossed the bus, whatever the machine's load.
    const QVector<double> meas1Times = logTimes(*sim, catalogueFrame(ObjMeas1)->identifier);
    QVERIFY(meas1Times.size() >= 20);
    const double busMs =
        1000.0 * (meas1Times.last() - meas1Times.first()) / (meas1Times.size() - 1);
    const int shownMs = period->text().section(' ', 0, 0).toInt();
    QVERIFY2(
        qAbs(shownMs - busMs) <= 0.3 * busMs,
        qPrintable(QStringLiteral("%1 shown, %2 ms on the bus").arg(period->text()).arg(busMs)));
    QVERIFY(period->text().endsWith(" ms"));
}

void TestMessagingEndToEnd::nodeAddressMustMatch()
{
    startSimulator({"--address", "5"});
    startController();
    QTest::qWait(1000);
    QCOMPARE(relay->frames.size(), 0); // address 0 here, 5 there

    answerAddressDialog(QStringLiteral("5"));
    controller->UpdateAddress();
    QTRY_VERIFY_WITH_TIMEOUT(relay->count(ObjMeas1) >= 3, 10000);
    QCOMPARE(relay->sources.last(), 5u);

    answerAddressDialog(QStringLiteral("6"));
    controller->UpdateAddress();
    QTest::qWait(300); // frames already on their way
    relay->frames.clear();
    QTest::qWait(1000);
    QCOMPARE(relay->frames.size(), 0);
}

QTEST_MAIN(TestMessagingEndToEnd)
#include "test_messaging_e2e.moc"
