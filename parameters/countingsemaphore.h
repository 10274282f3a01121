// A counting semaphore over the standard library's mutex and condition variable. The
// parameter threads use it instead of QSemaphore so that ThreadSanitizer, which cannot see
// inside Debian's uninstrumented Qt, sees the order it gives between the threads.
#ifndef BRELVIK_PARAMETERS_COUNTINGSEMAPHORE_H
#define BRELVIK_PARAMETERS_COUNTINGSEMAPHORE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

class CountingSemaphore
{
public:
    void release()
    {
        {
            std::lock_guard<std::mutex> locker(lock);
            ++count;
        }
        available.notify_all();
    }

    bool tryAcquire()
    {
        std::lock_guard<std::mutex> locker(lock);
        if (count == 0)
            return false;
        --count;
        return true;
    }

    // Waits at most `timeoutMs` for one unit.
    bool tryAcquire(int timeoutMs)
    {
        std::unique_lock<std::mutex> locker(lock);
        if (!available.wait_for(locker, std::chrono::milliseconds(timeoutMs),
                                [this] { return count > 0; }))
            return false;
        --count;
        return true;
    }

    void acquire()
    {
        std::unique_lock<std::mutex> locker(lock);
        available.wait(locker, [this] { return count > 0; });
        --count;
    }

private:
    std::mutex lock; // guards `count`
    std::condition_variable available;
    int count = 0;
};

#endif
