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
