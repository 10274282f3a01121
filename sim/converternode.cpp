#include "sim/converternode.h"

ConverterNode::ConverterNode(const Converter::Options& options, const QVector<uint32_t>& parameters,
                             VirtualBus* b, QObject* parent)
    : QObject(parent), bus(b),
      model(options, parameters, [this](const CanMessage& m) { bus->transmit(this, m); })
{
    clock.start();
    bus->attach(this);
    // Fine enough for the save delay and the watchdog; the periodic frames keep their own
    // schedule inside the converter.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(qMin(20, qMax(1, options.periodMs)));
    connect(&timer, &QTimer::timeout, this, &ConverterNode::poll);
    timer.start();
    poll();
}

ConverterNode::~ConverterNode()
{
    bus->detach(this);
}

void ConverterNode::deliver(const CanMessage& m)
{
    model.handleFrame(m, clock.elapsed());
}

void ConverterNode::poll()
{
    model.poll(clock.elapsed());
}
