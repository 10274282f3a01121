// The stretch of time a plot shows: either the newest `span` seconds, moving with the samples,
// or a fixed stretch once the user paused, zoomed or panned.
#ifndef BRELVIK_PLOTS_TIMEWINDOW_H
#define BRELVIK_PLOTS_TIMEWINDOW_H

class TimeWindow
{
public:
    // Times in seconds of the recorder's clock.
    void setSpan(double seconds);
    double span() const { return width; }
    bool following() const { return follow; }
    // Back to the newest samples, at the current span.
    void resume() { follow = true; }
    // Stops at the stretch shown at `now`.
    void pause(double now);
    // Narrows (factor < 1) or widens the stretch around `anchor`; stops following.
    void zoom(double factor, double anchor, double now);
    // Moves the stretch by `seconds` (negative: back in time); stops following.
    void pan(double seconds, double now);
    double start(double now) const { return end(now) - width; }
    double end(double now) const { return follow ? now : fixedEnd; }

private:
    double width = 60.0;
    double fixedEnd = 0.0;
    bool follow = true;
};

#endif
