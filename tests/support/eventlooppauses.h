// The longest pause of the event loop this object lives in, from construction to stop():
// a wait without an end in the code under test shows as seconds, where the machine's
// scheduling shows as tens of milliseconds.
#ifndef BRELVIK_TESTS_EVENTLOOPPAUSES_H
#define BRELVIK_TESTS_EVENTLOOPPAUSES_H

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class EventLoopPauses
{
public:
    EventLoopPauses()
    {
        sinceTick.start();
        QObject::connect(&tick, &QTimer::timeout,
                         [this] { longestMs = std::max(longestMs, sinceTick.restart()); });
        tick.start(50);
    }
    void stop() { tick.stop(); }
    qint64 longest() const { return longestMs; }

private:
    QElapsedTimer sinceTick;
    QTimer tick;
    qint64 longestMs = 0;
};

#endif
