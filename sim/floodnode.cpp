/*
 * Puts test load on the virtual bus at a steady rate. Each tick works out how many frames are due
 * since `countAtStart`, from the clock's elapsed time and `fps`, and sends the difference from
 * `count`. `setRunning` and `setRate` both rebase `countAtStart` and restart the clock, so time
 * spent paused or at an old rate never turns into a burst. Frames alternate between foreign frames
 * and copies taken from the `copies` source, unless `copiesOnly` is set.
 */
#include "sim/floodnode.h"

#include <algorithm>

FloodNode::FloodNode(int framesPerSecond, VirtualBus* b, Source c, QObject* parent)
    : QObject(parent), bus(b), copies(std::move(c)),
      fps(std::min(framesPerSecond, capacity(b->bitrateKbit())))
{
    bus->attach(this);
    clock.start();
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &FloodNode::tick);
    // At a rate of 0 the timer stays off, and `setRunning(true)` will not start it either.
    if (fps > 0)
        timer.start();
}

FloodNode::~FloodNode()
{
    bus->detach(this);
}

CanMessage FloodNode::foreignFrame(quint64 n)
{
    CanMessage m;
    // The low byte of `n` goes into bits 8 to 15, so n = 0x1234 gives 0x18F034FE. The low byte
    // stays 0xFE, and that is the byte `framecodec::indexOf` compares with an address.
    m.id = 0x18F000FEu | uint32_t((n & 0xFF) << 8);
    m.extended = true;
    m.length = 8;
    for (int i = 0; i < 8; ++i)
        m.data[i] = uint8_t(n >> (8 * i));
    return m;
}

void FloodNode::setRunning(bool on)
{
    if (!on) {
        timer.stop();
        return;
    }
    if (timer.isActive() || fps <= 0)
        return;
    countAtStart = count;
    clock.restart();
    timer.start();
}

void FloodNode::setRate(int framesPerSecond)
{
    fps = std::max(0, framesPerSecond);
    countAtStart = count;
    clock.restart();
    if (fps <= 0)
        timer.stop();
}

void FloodNode::tick()
{
    // Catch up with the clock, but after a stall send at most 100 ms worth at once.
    const quint64 due = countAtStart + quint64(clock.elapsed()) * quint64(fps) / 1000u;
    quint64 n = due > count ? due - count : 0;
    const quint64 burst = quint64(fps) / 10 + 1;
    if (n > burst) {
        // Frames beyond the burst are skipped but still counted, so `sent()` includes them. At
        // 1000 fps the burst is 101, so 500 due frames give 399 skipped and 101 sent.
        count += n - burst;
        n = burst;
    }
    if (n == 0)
        return; // most ticks at low rates: no need to build the converter's copies
    const QVector<CanMessage> c = copies ? copies() : QVector<CanMessage>();
    for (quint64 i = 0; i < n; ++i) {
        // When copies are mixed in, odd `k` sends copy (k/2) mod size and even `k` sends a foreign
        // frame.
        const quint64 k = count++;
        if (copiesOnly && !c.isEmpty())
            bus->transmit(this, c[int(k % quint64(c.size()))]);
        else if (k % 2 == 1 && !c.isEmpty())
            bus->transmit(this, c[int((k / 2) % quint64(c.size()))]);
        else
            bus->transmit(this, foreignFrame(k));
    }
}
