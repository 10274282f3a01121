// Load for tests: another node sending frames at a fixed rate, up to the bus's capacity.
// Half are identifiers the converter does not use, half copies of the converter's frames (or all
// copies), paused and resumed on demand.
#ifndef BRELVIK_SIM_FLOODNODE_H
#define BRELVIK_SIM_FLOODNODE_H

#include "sim/virtualbus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class FloodNode : public QObject, public BusNode
{
    Q_OBJECT
public:
    using Source = std::function<QVector<CanMessage>()>;

    // Frames per second a bus carries at most: 8-byte extended frames of 131 bits with
    // their interframe space and no stuffing.
    static int capacity(int bitrateKbit) { return bitrateKbit * 1000 / 131; }

    // `copies` gives the frames to copy (the converter's latest ones).
    FloodNode(int framesPerSecond, VirtualBus* bus, Source copies, QObject* parent = nullptr);
    ~FloodNode() override;

    QString nodeName() const override { return QStringLiteral("flood"); }
    bool isOpen() const override { return true; }
    int bitrateKbit() const override { return bus->bitrateKbit(); }
    void deliver(const CanMessage&) override {}
    int rate() const { return fps; }
    quint64 sent() const { return count; }
    // Paused, it sends nothing; resumed, it starts at its rate again without a burst.
    void setRunning(bool on);
    // Every frame a copy, so a receiver of the converter's frames gets the whole flood.
    void setCopiesOnly(bool on) { copiesOnly = on; }
    // A new rate from now on, not capped at the bus's capacity: the virtual bus carries what it
    // is given, so a receiver can be loaded past what a real bus would bring it.
    void setRate(int framesPerSecond);

    // The n-th frame of the flood that is not a copy.
    static CanMessage foreignFrame(quint64 n);

private:
    void tick();

    VirtualBus* bus;
    Source copies;
    int fps;
    bool copiesOnly = false;
    quint64 count = 0;
    quint64 countAtStart = 0; // `count` when the clock last started
    QElapsedTimer clock;
    QTimer timer;
};

#endif
