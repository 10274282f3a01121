#include "messaging/messageboxcontroller.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "messaging/messageboxwidget.h"
#include "messaging/rxframewidget.h"
#include "messaging/txframewidget.h"
#include "settings/addresswindow.h"
#include "settings/dialogloop.h"

#include <QMessageBox>
#include <QMetaMethod>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Above this many ticks without a reception the bus counts as silent (5 s at 100 ms).
constexpr uint8_t kSilentAfterTicks = 49;
constexpr uint32_t kMaxNodeAddress = 255;

qint64 wallClockUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

template <typename Map> Frame* frameOfRow(const Map& rows, QObject* row)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return nullptr;
}

} // namespace

MessageBoxController::MessageBoxController(QWidget* parent)
    : Controller(parent), widget(new MessageBoxWidget(parent))
{
    txFrameWidgets = widget->TxFrameWidgets();
    rxFrameWidgets = widget->RxFrameWidgets();

    clock.start();
    displayTimer = startTimer(100, Qt::CoarseTimer);
    CanStack_SetReceiveCallback(onFrameReceivedFromStack);

    for (TxFrameWidget* row : qAsConst(txFrameWidgets)) {
        connect(row, &TxFrameWidget::sendRequest, this, &MessageBoxController::SendFrame);
        connect(row, &TxFrameWidget::periodicSendRequest, this,
                &MessageBoxController::RecordPeriodicRequest);
    }
    for (RxFrameWidget* row : qAsConst(rxFrameWidgets)) {
        connect(row, &RxFrameWidget::ResetFrameCounterPeriod, this,
                &MessageBoxController::ResetPeriodAndCounter);
    }
    ApplyAddress();
}

MessageBoxController::~MessageBoxController()
{
    StopReceiving();
    delete widget.data();
}

void MessageBoxController::StartReceiving()
{
    registerFrameReceiver(this);
}

void MessageBoxController::StopReceiving()
{
    unregisterFrameReceiver(this);
}

QWidget* MessageBoxController::GetWidget()
{
    return widget;
}

void MessageBoxController::GetFrames(QVector<Frame*>& txFrames, QVector<Frame*>& rxFrames) const
{
    // In catalogue order: the maps are keyed by pointer, and whoever lists these frames (the
    // console's filter rows) should not show them in the order of the heap.
    txFrames.clear();
    rxFrames.clear();
    for (Frame* frame : frameCatalogue()) {
        if (txFrameWidgets.contains(frame))
            txFrames.append(frame);
        if (rxFrameWidgets.contains(frame))
            rxFrames.append(frame);
    }
}

void MessageBoxController::ApplyAddress()
{
    CanStack_SetNodeAddress(nodeAddress);
    for (Frame* frame : frameCatalogue()) {
        if (frame->addressed)
            frame->identifier = (frame->identifier & ~uint32_t(0xFF)) | (nodeAddress & 0xFF);
    }
    for (RxFrameWidget* row : qAsConst(rxFrameWidgets))
        row->UpdateIdentifier();
    for (TxFrameWidget* row : qAsConst(txFrameWidgets))
        row->UpdateIdentifier();
}

void MessageBoxController::UpdateAddress()
{
    AddressWindow dialog;
    dialog.SetValue(nodeAddress);
    runDialog(dialog);
    if (!dialog.wasAccepted())
        return;

    uint32_t address = dialog.GetValue();
    if (address > kMaxNodeAddress) {
        address = kMaxNodeAddress;
        dialog.SetValue(address);
    }
    nodeAddress = address;
    ApplyAddress();
}

void MessageBoxController::SendFrame()
{
    auto* row = qobject_cast<TxFrameWidget*>(sender());
    Frame* frame = frameOfRow(txFrameWidgets, row);
    // An adapter error is tried again: the adapter may have recovered (a bus that took no
    // frames for a while), and only this send's own outcome says whether it has.
    if ((CanStack_Errors() & ~AdapterError) != 0) {
        reportSendFailure(frame);
        return;
    }
    if (!frame)
        return;
    const QVector<uint32_t> values = row->GetFieldValues();
    writeAndSend(frame, values);
    // An adapter that could not send raises the stack's errors, and one that took the frame
    // clears its error: the user hears of a failure at this send, not the next one, and the
    // console does not trace it as sent.
    if (CanStack_Errors() != 0) {
        reportSendFailure(frame);
        return;
    }
    emit FrameSentEvent(frame, values);
}

void MessageBoxController::reportSendFailure(const Frame* frame)
{
    const uint8_t errors = CanStack_Errors();
    const QString reason = (errors & AdapterError)
                               ? tr("l'interface CAN est absente ou en erreur")
                               : tr("la pile CAN est en erreur (code 0x%1)")
                                     .arg(uint(errors), 2, 16, QLatin1Char('0'));
    const QString name = frame ? frame->name : QString();
    emit SendRefused(
        tr("Trame %1 non envoyée : %2. Faire 'Configuration->Reconnecter'.").arg(name, reason));
    if (!errorShown) {
        errorShown = true;
        ShowCommunicationError();
    }
}

void MessageBoxController::ShowCommunicationError()
{
    QMessageBox::critical(nullptr, tr("Erreur"),
                          tr("Une erreur est apparue lors de la communication avec l'interface "
                             "CAN.\nVeuillez (re)connecter l'interface CAN et faire "
                             "'Configuration->Reconnecter'."),
                          QMessageBox::Ok);
}

void MessageBoxController::RecordPeriodicRequest(bool requestOn, int msPeriod)
{
    Frame* frame = frameOfRow(txFrameWidgets, sender());
    if (!frame)
        return;
    frame->setPeriod(msPeriod);
    frame->resetCounter();

    if (requestOn) {
        nextDueMs[frame] = ClockMs() + periodOf(frame);
        if (!periodicFrames.contains(frame)) {
            periodicFrames.append(frame);
            if (periodicTimer == 0)
                periodicTimer = startTimer(kPeriodicStepMs, Qt::CoarseTimer);
        }
    } else {
        periodicFrames.removeAll(frame);
        nextDueMs.remove(frame);
        if (periodicFrames.isEmpty() && periodicTimer != 0) {
            killTimer(periodicTimer);
            periodicTimer = 0;
        }
    }
}

void MessageBoxController::ResetPeriodAndCounter()
{
    Frame* frame = frameOfRow(rxFrameWidgets, sender());
    if (!frame)
        return;
    frame->resetCounter();
    frame->resetPeriodMeasurement();
}

void MessageBoxController::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == displayTimer) {
        QHash<Frame*, QVector<uint32_t>> received;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            received.swap(lastValues);
        }
        for (auto it = received.cbegin(); it != received.cend(); ++it)
            shownValues.insert(it.key(), it.value());
        for (auto it = rxFrameWidgets.cbegin(); it != rxFrameWidgets.cend(); ++it) {
            Frame* frame = it.key();
            const auto last = shownValues.constFind(frame);
            it.value()->UpdateReception(last != shownValues.cend() ? last.value()
                                                                   : frame->readValues(),
                                        int(frame->averagePeriod()), frame->counter());
        }
    } else if (periodicTimer != 0 && e->timerId() == periodicTimer) {
        sendDuePeriodicFrames();
    }
    countIdleTick();
}

qint64 MessageBoxController::periodOf(const Frame* frame)
{
    return std::max<qint64>(frame->period(), kPeriodicStepMs);
}

void MessageBoxController::sendDuePeriodicFrames()
{
    // Each frame keeps its own deadline by the clock, not a count of ticks: a tick that
    // comes late (the GUI thread was busy) must not stretch the period.
    const qint64 now = ClockMs();
    for (Frame* frame : qAsConst(periodicFrames)) {
        qint64& due = nextDueMs[frame];
        if (now < due)
            continue;
        const qint64 period = periodOf(frame);
        due += period;
        // At most one frame per tick. A frame more than a period behind (the program did not
        // run) drops the slots it missed instead of making them up in a burst; the one still
        // owed goes out at the next tick.
        if (now - due >= period)
            due += (now - due) / period * period;
        writeAndSend(frame, txFrameWidgets.value(frame)->GetFieldValues());
    }
}

qint64 MessageBoxController::ClockMs() const
{
    return clock.elapsed();
}

void MessageBoxController::countIdleTick()
{
    uint8_t ticks = idleTicks.load();
    uint8_t next;
    do {
        next = ticks < UINT8_MAX ? uint8_t(ticks + 1) : ticks;
    } while (!idleTicks.compare_exchange_weak(ticks, next));
    if (next > kSilentAfterTicks)
        emit FrameTimeoutEvent();
}

bool MessageBoxController::event(QEvent* e)
{
    if (e->type() != RxFrameEvent::registeredType())
        return Controller::event(e);
    e->accept();
    const auto* rx = static_cast<RxFrameEvent*>(e);
    handleReception(rx->channelAndObject().second, rx->source());
    return true;
}

void MessageBoxController::handleReception(uint32_t objectIndex, uint32_t sourceAddress)
{
    // Frame i of the catalogue is message object i, and ApplyAddress gives both the same
    // identifier; looking the frame up by index spares this thread from reading
    // `identifier`, which the GUI thread rewrites.
    Frame* frame = catalogueFrame(objectIndex);
    MessageObject object;
    if (!frame || !rxFrameWidgets.contains(frame) || !CanStack_Snapshot(objectIndex, &object))
        return;
    FrameReception reception;
    reception.timeUs = wallClockUs();
    frame->recordReception();
    reception.frame = frame;
    reception.source = sourceAddress;
    // Only the bytes received: a shorter frame leaves a longer one's bytes in the buffer.
    reception.length = std::min<uint32_t>(object.length, CAN_MAX_DATA);
    std::memcpy(reception.data, object.data, reception.length);
    reception.values = frame->receivedValues(reception.data, reception.length);
    emit FrameReceivedEvent(frame, reception.values, sourceAddress);
    idleTicks.store(0);
    {
        std::lock_guard<std::mutex> lock(queueLock);
        lastValues.insert(frame, reception.values);
    }
    static const QMetaMethod guiSignal =
        QMetaMethod::fromSignal(&MessageBoxController::FrameReceptionEvent);
    if (isSignalConnected(guiSignal))
        queueForGuiThread(std::move(reception));
}

void MessageBoxController::queueForGuiThread(FrameReception reception)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        wake = queued.empty();
        queued.push_back(std::move(reception));
    }
    // A non-empty queue already has its wake-up on the way. By name: the call event is then
    // made inside Qt, whose hand-over between threads ThreadSanitizer cannot see.
    if (wake)
        QMetaObject::invokeMethod(this, "deliverQueued", Qt::QueuedConnection);
}

void MessageBoxController::deliverQueued()
{
    // A receiver that turns an event loop inside its slot must not get later frames before
    // the other receivers had this one: the delivery under way goes on after it returns.
    if (delivering)
        return;
    delivering = true;
    std::vector<FrameReception> batch;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        batch.swap(queued);
    }
    for (const FrameReception& reception : batch)
        emit FrameReceptionEvent(reception);
    delivering = false;
    // What came during the delivery has had its wake-up taken by a nested loop, or has one
    // coming; another is harmless.
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        more = !queued.empty();
    }
    if (more)
        QMetaObject::invokeMethod(this, "deliverQueued", Qt::QueuedConnection);
}

void MessageBoxController::writeAndSend(Frame* frame, const QVector<uint32_t>& values) const
{
    const int count = std::min(values.size(), frame->fields.size());
    for (int i = 0; i < count; ++i) {
        if (frame->fields[i].setter)
            frame->fields[i].setter(values[i]);
    }
    if (frame->sendHook)
        frame->sendHook();
}
