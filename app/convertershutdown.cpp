/*
 * Asks for a stop, then turns a local event loop that polls every 20 ms until the converter no
 * longer reports running or a single-shot deadline fires.
 */
#include "app/convertershutdown.h"

#include "control/controlwidgetcontroller.h"

#include <QEventLoop>
#include <QTimer>

bool stopConverterAndWait(ControlWidgetController* control, int deadlineMs)
{
    if (!control)
        return true;
    control->requestStop();
    if (!control->isConverterRunning())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!control->isConverterRunning())
            loop.quit();
    });
    // With deadlineMs 5000 that allows about 250 polls.
    deadline.start(deadlineMs);
    poll.start(20);
    loop.exec();
    return !control->isConverterRunning();
}
