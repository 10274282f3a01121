// The reception hub and the messaging controller's sending, timing and address handling,
// over the adapter test double. Timers are driven tick by tick, never by wall time.
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "fakeadapter.h"
#include "messaging/fieldwidget.h"
#include "messaging/messageboxcontroller.h"
#include "messaging/messageboxwidget.h"
#include "messaging/rxframewidget.h"
#include "messaging/txframewidget.h"
#include "messaging/unsignededit.h"
#include "settings/addresswindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimerEvent>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

class TestableController : public MessageBoxController
{
public:
    using MessageBoxController::MessageBoxController;

    void tickDisplay()
    {
        QTimerEvent e(DisplayTimerId());
        timerEvent(&e);
    }
    // One tick of the periodic timer, `lateMs` after the one it should have been.
    void tickPeriodic(qint64 lateMs = 0)
    {
        now += 10 + lateMs;
        QTimerEvent e(PeriodicTimerId());
        timerEvent(&e);
    }
    TxFrameWidget* txRow(uint32_t objectIndex) const
    {
        auto* w =
            static_cast<MessageBoxWidget*>(const_cast<TestableController*>(this)->GetWidget());
        return w->TxFrameWidgets().value(catalogueFrame(objectIndex));
    }
    RxFrameWidget* rxRow(uint32_t objectIndex) const
    {
        auto* w =
            static_cast<MessageBoxWidget*>(const_cast<TestableController*>(this)->GetWidget());
        return w->RxFrameWidgets().value(catalogueFrame(objectIndex));
    }

    int errorBoxes = 0;
    qint64 now = 1000;

protected:
    void ShowCommunicationError() override { ++errorBoxes; }
    qint64 ClockMs() const override { return now; }
};

// A GUI-side controller fed by the hub's deliveries on the test thread.
class Sink : public Controller
{
public:
    Sink() : Controller(nullptr) {}
    QWidget* GetWidget() override { return nullptr; }
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override
    {
        frames.append(frame);
        values.append(fieldValues);
    }
    QVector<Frame*> frames;
    QVector<QVector<uint32_t>> values;
};

// The queued calls that reach an object (the hub's stack deliveries are direct calls, not
// events, and pass no filter).
class PostedEvents : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
    int count = 0;
};

// Receives FrameReceivedEvent queued, on the test thread.
class Relay : public QObject
{
    Q_OBJECT
public:
    QList<QPair<Frame*, QVector<uint32_t>>> frames;
public slots:
    void onFrame(Frame* frame, QVector<uint32_t> values, uint) { frames.append({frame, values}); }
};

void receive(uint32_t identifier, std::vector<uint8_t> data)
{
    FakeAdapter::push(identifier, std::move(data));
    CanStack_Receive(0);
}

// Identifiers of what the adapter sent since the last call.
QVector<uint32_t> takeSent()
{
    QVector<uint32_t> ids;
    for (const RawFrame& f : FakeAdapter::sent())
        ids.append(f.identifier);
    FakeAdapter::clearSent();
    return ids;
}

void requestPeriodic(TxFrameWidget* row, int period, bool on)
{
    auto* button = row->findChild<QPushButton*>(QStringLiteral("periodicSendbutton"));
    auto* spin = row->findChild<QSpinBox*>(QStringLiteral("periodSpinBox"));
    QSignalBlocker blockSpin(spin); // only the explicit request below
    spin->setValue(period);
    button->setChecked(on);
    row->periodicButtonClicked();
}

// Types `text` into the address dialog as soon as it opens, then presses OK or Cancel.
void answerAddressDialog(const QString& text, bool accept)
{
    QTimer::singleShot(0, [text, accept] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<AddressWindow*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            auto* edit = dialog->findChild<UnsignedEdit*>();
            edit->clear();
            QTest::keyClicks(edit, text);
            accept ? dialog->accept() : dialog->reject();
            return;
        }
        QFAIL("no address dialog");
    });
}

} // namespace

class TestMessageBoxController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QVector<uint32_t>>("QVector<uint32_t>");
        qRegisterMetaType<Frame*>("Frame*");
        FakeAdapter::install();
    }
    void init();
    void cleanup() { controller.reset(); }

    void silenceRaisesTimeout();
    void receptionUpdatesRows();
    void receptionOnAnotherThread();
    void shortFrameAfterLongOne();
    void burstDeliveredOnceInOrderWithOneWakeUp();
    void periodicBookkeeping();
    void latePeriodicTicksKeepTheRate();
    void singleSendAndRefusal();
    void addressIsClampedAndApplied_data();
    void addressIsClampedAndApplied();
    void cancelledAddressChangesNothing();
    void noDeliveryBeforeConstructionEnds();
    void framesListedInCatalogueOrder();

private:
    std::unique_ptr<TestableController> controller;
};

// A subclass in the middle of its constructor, while the bus already delivers: its own
// members are not built yet, so its event() must not run.
class HalfBuiltController : public MessageBoxController
{
public:
    HalfBuiltController() : MessageBoxController(nullptr)
    {
        receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0}); // as the receive thread would, now
        built = true;
    }
    bool event(QEvent* e) override
    {
        if (e->type() == RxFrameEvent::registeredType())
            (built ? deliveredAfter : deliveredBefore)++;
        return MessageBoxController::event(e);
    }
    bool built = false;
    int deliveredBefore = 0;
    int deliveredAfter = 0;
};

void TestMessageBoxController::init()
{
    QVERIFY(CanStack_Init());
    FakeAdapter::clearSent();
    for (Frame* frame : frameCatalogue()) {
        frame->resetCounter();
        frame->resetPeriodMeasurement();
    }
    controller.reset(new TestableController(nullptr));
    controller->StartReceiving();
}

void TestMessageBoxController::silenceRaisesTimeout()
{
    QSignalSpy timeouts(controller.get(), &MessageBoxController::FrameTimeoutEvent);
    for (int i = 0; i < 49; ++i)
        controller->tickDisplay();
    QCOMPARE(timeouts.count(), 0);
    controller->tickDisplay();
    QCOMPARE(timeouts.count(), 1);
    controller->tickDisplay();
    QCOMPARE(timeouts.count(), 2);

    receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0});
    QCOMPARE(controller->IdleTicks(), uint8_t(0));
    for (int i = 0; i < 49; ++i)
        controller->tickDisplay();
    QCOMPARE(timeouts.count(), 2);

    // A long silence keeps the signal coming: the count stops at 255 instead of wrapping.
    timeouts.clear();
    for (int i = 0; i < 300; ++i)
        controller->tickDisplay();
    QCOMPARE(timeouts.count(), 300);
    QCOMPARE(controller->IdleTicks(), uint8_t(255));

    // A reception that matches no message object leaves the count alone.
    receive(0x1234500, {1});
    QCOMPARE(controller->IdleTicks(), uint8_t(255));
}

void TestMessageBoxController::receptionUpdatesRows()
{
    QSignalSpy received(controller.get(), &MessageBoxController::FrameReceivedEvent);
    receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0});
    receive(0x3300000, {5, 0, 6, 0, 7, 0, 8, 0});
    QCOMPARE(received.count(), 2);
    QCOMPARE(received.at(1).at(0).value<Frame*>(), catalogueFrame(ObjMeas1));
    QCOMPARE(received.at(1).at(1).value<QVector<uint32_t>>(), (QVector<uint32_t>{5, 6, 7, 8}));

    RxFrameWidget* row = controller->rxRow(ObjMeas1);
    auto* count = row->findChild<QLineEdit*>(QStringLiteral("numberLineEdit"));
    controller->tickDisplay();
    QCOMPARE(count->text(), QStringLiteral("2"));
    QCOMPARE(row->FieldWidgets()[3]->GetValue(), 8u);

    emit row->ResetFrameCounterPeriod();
    controller->tickDisplay();
    QCOMPARE(count->text(), QStringLiteral("0"));
    QCOMPARE(row->findChild<QLineEdit*>(QStringLiteral("periodLineEdit"))->text(),
             QStringLiteral("0 ms"));
}

void TestMessageBoxController::receptionOnAnotherThread()
{
    Relay relay;
    connect(controller.get(), &MessageBoxController::FrameReceivedEvent, &relay, &Relay::onFrame,
            Qt::QueuedConnection);
    for (int i = 0; i < 20; ++i)
        controller->tickDisplay();
    std::thread receiver([] {
        for (uint8_t i = 0; i < 5; ++i)
            receive(0x4700000, {0xFE, 0xFF, i, 0, 0, 0, 0, 0});
    });
    for (int i = 0; i < 20; ++i)
        controller->tickDisplay();
    receiver.join();
    // Checked before the event loop turns again: the real display timer would add ticks.
    QVERIFY(controller->IdleTicks() <= 20);
    QTRY_COMPARE(relay.frames.size(), 5);
    QCOMPARE(relay.frames.last().first, catalogueFrame(ObjMeas3));
    QCOMPARE(relay.frames.last().second, (QVector<uint32_t>{0xFFFFFFFE, 4, 0, 0}));
}

// A 4-byte meas4 after an 8-byte one: the fields it does not carry read 0, not the older
// frame's bytes still in the buffer, and the reception keeps the received length and bytes.
void TestMessageBoxController::shortFrameAfterLongOne()
{
    QSignalSpy direct(controller.get(), &MessageBoxController::FrameReceivedEvent);
    QVector<FrameReception> delivered;
    connect(controller.get(), &MessageBoxController::FrameReceptionEvent, this,
            [&](const FrameReception& r) { delivered.append(r); });
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    receive(0x4800000, {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0});
    receive(0x4800000, {0x11, 0, 0x21, 0});
    QCOMPARE(direct.count(), 2);
    QCOMPARE(direct.at(0).at(1).value<QVector<uint32_t>>(),
             (QVector<uint32_t>{0x10, 0x20, 0x30, 0x40}));
    QCOMPARE(direct.at(1).at(1).value<QVector<uint32_t>>(), (QVector<uint32_t>{0x11, 0x21, 0, 0}));

    QTRY_COMPARE(delivered.size(), 2);
    const FrameReception& shortOne = delivered.at(1);
    QCOMPARE(shortOne.frame, catalogueFrame(ObjMeas4));
    QCOMPARE(shortOne.length, 4u);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(shortOne.data), 8),
             QByteArray("\x11\x00\x21\x00\x00\x00\x00\x00", 8));
    QCOMPARE(shortOne.values, (QVector<uint32_t>{0x11, 0x21, 0, 0}));
    QVERIFY(shortOne.timeUs >= before && shortOne.timeUs >= delivered.at(0).timeUs);
    QVERIFY(shortOne.timeUs <= QDateTime::currentMSecsSinceEpoch() * 1000 + 1000);

    // The messaging tab's row shows the same.
    controller->tickDisplay();
    RxFrameWidget* row = controller->rxRow(ObjMeas4);
    QCOMPARE(row->FieldWidgets()[0]->GetValue(), 0x11u);
    QCOMPARE(row->FieldWidgets()[2]->GetValue(), 0u);
    QCOMPARE(row->FieldWidgets()[3]->GetValue(), 0u);
}

// A burst from another thread while the GUI thread is busy: the parameter manager's direct
// connection has every frame before the burst ends; each GUI receiver then gets every frame
// once, in order, after a single wake-up of the GUI thread.
void TestMessageBoxController::burstDeliveredOnceInOrderWithOneWakeUp()
{
    const int count = 5000;
    std::atomic<int> direct{0};
    connect(
        controller.get(), &MessageBoxController::FrameReceivedEvent, this,
        [&direct](Frame*, QVector<uint32_t>, uint) { direct.fetch_add(1); }, Qt::DirectConnection);
    Sink sinks[3];
    for (Sink& sink : sinks)
        connect(controller.get(), &MessageBoxController::FrameReceptionEvent, &sink,
                &Controller::FrameDelivered);
    QCoreApplication::processEvents(); // nothing of the set-up left in the queue
    PostedEvents wakeUps;
    controller->installEventFilter(&wakeUps);

    std::thread receiver([count] {
        for (int i = 0; i < count; ++i) {
            const uint32_t n = uint32_t(i);
            receive(0x3D00000, {uint8_t(n), uint8_t(n >> 8), 0, 0, 1, 2, 3, 4});
        }
    });
    receiver.join();
    QCOMPARE(direct.load(), count);
    for (const Sink& sink : sinks)
        QCOMPARE(sink.frames.size(), 0); // nothing before the GUI thread turns

    for (const Sink& sink : sinks)
        QTRY_COMPARE_WITH_TIMEOUT(sink.frames.size(), count, 30000);
    controller->removeEventFilter(&wakeUps);
    QCOMPARE(wakeUps.count, 1);
    for (const Sink& sink : sinks) {
        for (int i = 0; i < count; ++i) {
            if (sink.frames[i] != catalogueFrame(ObjMeas2) ||
                sink.values[i] != QVector<uint32_t>{uint32_t(i), 0x04030201u})
                QFAIL(qPrintable(QString("frame %1 lost, doubled or out of order").arg(i)));
        }
    }
}

void TestMessageBoxController::periodicBookkeeping()
{
    QSignalSpy sentEvents(controller.get(), &MessageBoxController::FrameSentEvent);
    TxFrameWidget* control = controller->txRow(ObjControl);
    TxFrameWidget* disAlarms = controller->txRow(ObjDisAlarms);
    control->FieldWidgets()[0]->SetValue(1);
    const uint32_t controlId = catalogueFrame(ObjControl)->identifier;
    const uint32_t disAlarmsId = catalogueFrame(ObjDisAlarms)->identifier;

    requestPeriodic(control, 100, true);
    requestPeriodic(disAlarms, 100, true);
    requestPeriodic(disAlarms, 250, true); // a new period, still one entry
    QCOMPARE(controller->PeriodicFrames().size(), 2);
    QVERIFY(controller->PeriodicTimerRunning());

    QVector<int> controlTicks;
    QVector<int> disAlarmsTicks;
    for (int tick = 1; tick <= 50; ++tick) {
        controller->tickPeriodic();
        const QVector<uint32_t> ids = takeSent();
        if (ids.contains(controlId))
            controlTicks.append(tick);
        if (ids.contains(disAlarmsId))
            disAlarmsTicks.append(tick);
    }
    QCOMPARE(controlTicks, (QVector<int>{10, 20, 30, 40, 50}));
    QCOMPARE(disAlarmsTicks, (QVector<int>{25, 50}));
    QCOMPARE(sentEvents.count(), 0);

    requestPeriodic(control, 100, false);
    QVERIFY(controller->PeriodicTimerRunning());
    requestPeriodic(disAlarms, 100, false);
    QVERIFY(controller->PeriodicFrames().isEmpty());
    QVERIFY(!controller->PeriodicTimerRunning());
}

void TestMessageBoxController::latePeriodicTicksKeepTheRate()
{
    TxFrameWidget* disAlarms = controller->txRow(ObjDisAlarms);
    requestPeriodic(disAlarms, 100, true);

    // A busy GUI thread: every tick comes 15 ms late. One second still carries ten frames.
    int sent = 0;
    for (int tick = 0; tick < 40; ++tick) {
        controller->tickPeriodic(15);
        const int now = takeSent().size();
        QVERIFY(now <= 1);
        sent += now;
    }
    QCOMPARE(sent, 10);

    // A stall of a third of a second: one frame at once, the one still owed at the next
    // tick, never two in one tick, and then the schedule again.
    controller->tickPeriodic(340);
    QCOMPARE(takeSent().size(), 1);
    QVector<int> ticks;
    for (int tick = 1; tick <= 20; ++tick) {
        controller->tickPeriodic();
        const int now = takeSent().size();
        QVERIFY(now <= 1);
        if (now)
            ticks.append(tick);
    }
    QCOMPARE(ticks.size(), 3);
    QCOMPARE(ticks.first(), 1);
    QCOMPARE(ticks[2] - ticks[1], 10);
    requestPeriodic(disAlarms, 100, false);
}

void TestMessageBoxController::singleSendAndRefusal()
{
    QSignalSpy sentEvents(controller.get(), &MessageBoxController::FrameSentEvent);
    TxFrameWidget* row = controller->txRow(ObjDisAlarms);
    for (FieldWidget* field : row->FieldWidgets())
        field->SetValue(1);

    emit row->sendRequest();
    const std::vector<RawFrame> sent = FakeAdapter::sent();
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0].identifier, catalogueFrame(ObjDisAlarms)->identifier);
    QCOMPARE(sent[0].data[0], uint8_t(1));
    QCOMPARE(sentEvents.count(), 1);
    QCOMPARE(sentEvents.at(0).at(1).value<QVector<uint32_t>>(), row->GetFieldValues());
    FakeAdapter::clearSent();

    // While the adapter cannot send nothing goes out; the box appears only once, every
    // refusal is said with its reason.
    QSignalSpy refusals(controller.get(), &MessageBoxController::SendRefused);
    FakeAdapter::setSendFails(true);
    emit row->sendRequest();
    emit row->sendRequest();
    QCOMPARE(FakeAdapter::sent().size(), size_t(0));
    QCOMPARE(sentEvents.count(), 1);
    QCOMPARE(controller->errorBoxes, 1);
    QCOMPARE(refusals.count(), 2);
    const QString said = refusals.last().at(0).toString();
    QVERIFY2(said.contains("disAlarms") && said.contains("interface CAN"), qPrintable(said));

    // The adapter takes frames again: the next send goes out without a reconnection.
    FakeAdapter::setSendFails(false);
    QVERIFY(CanStack_Errors() & AdapterError);
    emit row->sendRequest();
    QCOMPARE(FakeAdapter::sent().size(), size_t(1));
    QCOMPARE(sentEvents.count(), 2);
    QCOMPARE(refusals.count(), 2);
    QCOMPARE(uint(CanStack_Errors()), 0u);

    // Any other error of the stack refuses the send without trying it.
    FakeAdapter::clearSent();
    CanStack_RaiseErrors(BadHandle);
    emit row->sendRequest();
    QCOMPARE(FakeAdapter::sent().size(), size_t(0));
    QCOMPARE(refusals.count(), 3);
    QCOMPARE(controller->errorBoxes, 1);
    QVERIFY(CanStack_Init());
    controller->ApplyAddress();
}

void TestMessageBoxController::addressIsClampedAndApplied_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("address");
    QTest::addColumn<QString>("meas1Id");

    QTest::newRow("300 is clamped") << "300" << 255u << "0x33000FF";
    QTest::newRow("5") << "5" << 5u << "0x3300005";
    QTest::newRow("hexadecimal") << "0x10" << 16u << "0x3300010";
}

void TestMessageBoxController::addressIsClampedAndApplied()
{
    QFETCH(QString, typed);
    QFETCH(uint, address);
    QFETCH(QString, meas1Id);

    answerAddressDialog(typed, true);
    controller->UpdateAddress();
    QCOMPARE(controller->NodeAddress(), address);
    QCOMPARE(catalogueFrame(ObjMeas1)->identifier, meas1Id.toUInt(nullptr, 16));
    QCOMPARE(catalogueFrame(ObjDisAlarms)->identifier & 0xFF, address);
    QCOMPARE(controller->rxRow(ObjMeas1)->findChild<QLineEdit*>("idLineEdit")->text(), meas1Id);
    MessageObject object;
    QVERIFY(CanStack_Snapshot(ObjMeas1, &object));
    QCOMPARE(object.identifier, catalogueFrame(ObjMeas1)->identifier);

    // The hub now takes frames from this node only.
    QSignalSpy received(controller.get(), &MessageBoxController::FrameReceivedEvent);
    receive(0x3300000, {1});
    receive(catalogueFrame(ObjMeas1)->identifier, {1});
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(2).toUInt(), address);
}

void TestMessageBoxController::cancelledAddressChangesNothing()
{
    answerAddressDialog(QStringLiteral("7"), false);
    controller->UpdateAddress();
    QCOMPARE(controller->NodeAddress(), 0u);
    QCOMPARE(catalogueFrame(ObjMeas1)->identifier, 0x3300000u);
}

void TestMessageBoxController::noDeliveryBeforeConstructionEnds()
{
    controller.reset(); // only the controller under test receives
    HalfBuiltController probe;
    QCOMPARE(probe.deliveredBefore, 0);
    receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0});
    QCOMPARE(probe.deliveredAfter, 0);
    probe.StartReceiving();
    receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0});
    QCOMPARE(probe.deliveredAfter, 1);
    probe.StopReceiving();
    receive(0x3300000, {1, 0, 2, 0, 3, 0, 4, 0});
    QCOMPARE(probe.deliveredAfter, 1);
}

// The console builds its filter rows from these lists: they must follow the catalogue, not
// the order of the pointers that key the rows.
void TestMessageBoxController::framesListedInCatalogueOrder()
{
    QVector<Frame*> tx;
    QVector<Frame*> rx;
    controller->GetFrames(tx, rx);
    QVERIFY(!tx.isEmpty() && !rx.isEmpty());
    QCOMPARE(tx.size() + rx.size(), frameCatalogue().size());
    QVector<Frame*> expectedTx;
    QVector<Frame*> expectedRx;
    for (Frame* frame : frameCatalogue())
        (tx.contains(frame) ? expectedTx : expectedRx).append(frame);
    QCOMPARE(tx, expectedTx);
    QCOMPARE(rx, expectedRx);
}

QTEST_MAIN(TestMessageBoxController)
#include "test_messageboxcontroller.moc"
