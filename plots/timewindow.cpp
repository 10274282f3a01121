#include "plots/timewindow.h"

#include <algorithm>

namespace {
// From a tenth of a second (a few frames at 100 Hz) to the thirty minutes kept.
constexpr double kMinSpan = 0.1;
constexpr double kMaxSpan = 30.0 * 60.0;
} // namespace

void TimeWindow::setSpan(double seconds)
{
    width = std::clamp(seconds, kMinSpan, kMaxSpan);
}

void TimeWindow::pause(double now)
{
    if (follow)
        fixedEnd = now;
    follow = false;
}

void TimeWindow::zoom(double factor, double anchor, double now)
{
    const double s = start(now);
    const double e = end(now);
    const double newWidth = std::clamp(width * factor, kMinSpan, kMaxSpan);
    const double ratio = e > s ? std::clamp((anchor - s) / (e - s), 0.0, 1.0) : 1.0;
    fixedEnd = anchor + (1.0 - ratio) * newWidth;
    width = newWidth;
    follow = false;
}

void TimeWindow::pan(double seconds, double now)
{
    fixedEnd = end(now) + seconds;
    follow = false;
}
