// A slow file operation (a sync on a busy disk or a network share) while the 20 ms "control"
// frame must keep going out, in the window and in brelvik-cli alike: the work runs on a
// thread of its own and this thread's event loop turns, without user input, until it is done.
#ifndef BRELVIK_PARAMETERS_RUNASIDE_H
#define BRELVIK_PARAMETERS_RUNASIDE_H

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <atomic>
#include <thread>

// `work` must touch nothing this thread uses meanwhile. Its result is written before `done`
// is set and read after `done` is seen and the thread joined, so the atomic orders it.
template <typename Work> auto runAside(Work work) -> decltype(work())
{
    decltype(work()) result{};
    std::atomic<bool> done{false};
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::thread worker([&] {
        result = work();
        done.store(true);
        if (dispatcher)
            dispatcher->wakeUp();
    });
    while (!done.load()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    worker.join();
    return result;
}

#endif
