/*
 * Keeps the list of controllers that receive frames and hands each reception to them on the
 * stack's receive thread. onFrameReceivedFromStack reads the source address once, takes the
 * registry lock, and calls each receiver's event() directly with its own RxFrameEvent. Registering
 * the same controller twice does nothing.
 */
#include "can/controller.h"

#include "can/canstack.h"

#include <mutex>

namespace {

std::mutex g_receiverLock;
QVector<Controller*> g_receivers; // under g_receiverLock

} // namespace

void Controller::FrameReceived(Frame*, QVector<uint32_t>) {}
void Controller::FrameReceivedAddr(Frame*, QVector<uint32_t>, uint32_t) {}
void Controller::FrameSent(Frame*, QVector<uint32_t>) {}
void Controller::FrameSentAddr(Frame*, QVector<uint32_t>, uint32_t) {}

void Controller::FrameDelivered(const FrameReception& reception)
{
    FrameReceived(reception.frame, reception.values);
}

RxFrameEvent::RxFrameEvent(uint32_t channel, uint32_t objectIndex, uint32_t sourceAddress)
    : QEvent(registeredType()), channel(channel), objectIndex(uint16_t(objectIndex)),
      sourceAddress(sourceAddress)
{
}

RxFrameEvent::~RxFrameEvent() = default;

QEvent::Type RxFrameEvent::registeredType()
{
    // As a function-local static, the type is registered once, on the first call, and every event
    // carries it; -1 asks Qt for any free user type.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(-1));
    return type;
}

void registerFrameReceiver(Controller* receiver)
{
    std::lock_guard<std::mutex> lock(g_receiverLock);
    if (!g_receivers.contains(receiver))
        g_receivers.append(receiver);
}

void unregisterFrameReceiver(Controller* receiver)
{
    std::lock_guard<std::mutex> lock(g_receiverLock);
    g_receivers.removeAll(receiver);
}

void onFrameReceivedFromStack(uint32_t channel, uint32_t objectIndex)
{
    // One reading of the source address, so every receiver sees the same reception.
    const uint32_t source = CanStack_LastSourceAddress();
    std::lock_guard<std::mutex> lock(g_receiverLock);
    for (Controller* receiver : g_receivers) {
        // A fresh stack event for each receiver, handled synchronously while the lock is held.
        RxFrameEvent event(channel, objectIndex, source);
        receiver->event(&event);
    }
}
