// The base of every frame-consuming controller, and the road of a received frame from the
// CAN stack's receive thread to the registered receivers.
#ifndef BRELVIK_CAN_CONTROLLER_H
#define BRELVIK_CAN_CONTROLLER_H

#include "can/frame.h"

#include <QEvent>
#include <QObject>
#include <QPair>
#include <QVector>

#include <cstdint>

class QWidget;

// One accepted reception as the receive thread saw it: the frame and its values, and what was
// on the bus, for whoever keeps a record of it.
struct FrameReception
{
    Frame* frame = nullptr;
    QVector<uint32_t> values; // one per field; 0 for a field past the received bytes
    uint32_t source = 0;      // node address of the sender
    qint64 timeUs = 0;        // wall clock on the receive thread, microseconds since the epoch
    uint32_t length = 0;      // data bytes received
    uint8_t data[8] = {};     // the first `length` are the received bytes, the rest 0
};
Q_DECLARE_METATYPE(FrameReception)

class Controller : public QObject
{
    Q_OBJECT

public:
    explicit Controller(QObject* parent) : QObject(parent) {}
    virtual QWidget* GetWidget() = 0;

public slots:
    virtual void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues);
    virtual void FrameReceivedAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr);
    virtual void FrameSent(Frame* frame, QVector<uint32_t> fieldValues);
    virtual void FrameSentAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr);
    // A reception handed over on the controller's own thread, in reception order. By default
    // FrameReceived with the frame and its values.
    virtual void FrameDelivered(const FrameReception& reception);
};

// Made on the receive thread for one delivery and handed straight to event(), never posted.
class RxFrameEvent : public QEvent
{
public:
    RxFrameEvent(uint32_t channel, uint32_t objectIndex, uint32_t sourceAddress);
    virtual ~RxFrameEvent();

    QPair<uint32_t, uint32_t> channelAndObject() const { return {channel, objectIndex}; }
    uint32_t source() const { return sourceAddress; }
    static QEvent::Type registeredType();

private:
    uint32_t channel;
    uint16_t objectIndex;
    uint32_t sourceAddress;
};

// The receiver registry. Changes come from the GUI thread when the hub is built or destroyed,
// deliveries from the receive thread; both take `g_receiverLock`, so a receiver is never
// removed in the middle of its delivery.
void registerFrameReceiver(Controller* receiver);
void unregisterFrameReceiver(Controller* receiver);

// The CAN stack's receive callback: delivers one RxFrameEvent to every registered receiver.
void onFrameReceivedFromStack(uint32_t channel, uint32_t objectIndex);

#endif
