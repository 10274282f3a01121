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
