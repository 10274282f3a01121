// The simulated converter as a node of the virtual bus, run by the event loop's clock.
#ifndef BRELVIK_SIM_CONVERTERNODE_H
#define BRELVIK_SIM_CONVERTERNODE_H

#include "sim/converter.h"
#include "sim/virtualbus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Wraps the converter model as a bus node: frames from the bus go to `handleFrame` and the timer's
// ticks to `poll`, both stamped with the same elapsed clock, and the model's own sends go back out
// through the bus.
class ConverterNode : public QObject, public BusNode
{
    Q_OBJECT
public:
    ConverterNode(const Converter::Options& options, const QVector<uint32_t>& parameters,
                  VirtualBus* bus, QObject* parent = nullptr);
    ~ConverterNode() override;

    QString nodeName() const override { return QStringLiteral("converter"); }
    bool isOpen() const override { return true; }
    // The bitrate is whatever the bus reports, since the node has no rate of its own.
    int bitrateKbit() const override { return bus->bitrateKbit(); }
    void deliver(const CanMessage& m) override;

    // Gives the operator's controls and the observers direct access to the model the node drives.
    Converter& converter() { return model; }
    const Converter& converter() const { return model; }

private:
    void poll();

    VirtualBus* bus;
    Converter model;
    // Started in the constructor, so the model's milliseconds count from the node's creation.
    QElapsedTimer clock;
    QTimer timer;
};

#endif
