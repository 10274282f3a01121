// The virtual CAN bus: every frame an open node sends reaches every other open node at the
// bus's bitrate, in the order the frames were sent.
#ifndef BRELVIK_SIM_VIRTUALBUS_H
#define BRELVIK_SIM_VIRTUALBUS_H

#include "sim/canmessage.h"

#include <QString>
#include <QVector>

#include <deque>
#include <functional>

class BusNode
{
public:
    virtual ~BusNode() = default;
    virtual QString nodeName() const = 0;
    virtual bool isOpen() const = 0;
    virtual int bitrateKbit() const = 0;
    virtual void deliver(const CanMessage& m) = 0;
};

class VirtualBus
{
public:
    using Observer = std::function<void(const QString& node, const CanMessage& m)>;

    explicit VirtualBus(int bitrateKbit);

    int bitrateKbit() const { return bitrate; }
    void attach(BusNode* node);
    // Safe from inside a delivery: the node receives nothing more.
    void detach(BusNode* node);

    // Queues the frame and, unless a delivery is already running (a node answering from
    // inside deliver), carries every queued frame before returning. A node that is closed
    // or runs at another bitrate puts nothing on the bus.
    void transmit(BusNode* from, const CanMessage& m);

    // Called once for every frame that crosses the bus, before its delivery.
    void setObserver(Observer o) { observer = std::move(o); }
    quint64 framesCarried() const { return carried; }
    int nodeCount() const;

private:
    bool hears(const BusNode* n) const;

    struct Pending
    {
        BusNode* from;
        QString fromName; // kept: the sender may leave before its frame is carried
        CanMessage message;
    };
    int bitrate;
    QVector<BusNode*> nodes; // null slots are compacted after a delivery
    std::deque<Pending> queue;
    bool dispatching = false;
    Observer observer;
    quint64 carried = 0;
};

#endif
