/*
 * Keeps each frame's reception statistics and turns stored or received data into one integer per
 * field. The statistics are an arrival count and a sliding window of the gaps between arrivals.
 * Every statistics method takes `statsLock`, so the receive thread's recordReception never
 * interleaves with the GUI thread's reads and resets. Gaps are measured on one process-wide
 * monotonic clock.
 */
#include "can/frame.h"

#include "can/canstack.h"

#include <QElapsedTimer>

namespace {

// A monotonic clock: wall-clock changes must not produce negative or huge periods.
int64_t monotonicMs()
{
    // The lambda runs once, on first use, so every later elapsed() counts from that same start.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

void Frame::recordReception()
{
    recordReceptionAt(monotonicMs());
}

void Frame::recordReceptionAt(int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(statsLock);
    ++counterValue;
    // The first reception after a reset only sets the reference time. For example, arrivals at
    // 100, 350 and 600 ms give the samples 250 and 250.
    if (lastReceptionMs >= 0) {
        samples.append(int(nowMs - lastReceptionMs));
        // Drops the oldest gaps so the window never holds more than maxPeriodSamples.
        while (samples.size() > maxPeriodSamples)
            samples.removeFirst();
    }
    lastReceptionMs = nowMs;
}

uint32_t Frame::averagePeriod() const
{
    std::lock_guard<std::mutex> lock(statsLock);
    if (samples.isEmpty())
        return 0;
    uint32_t sum = 0;
    for (int s : samples)
        sum += uint32_t(s);
    // Integer mean, truncated: samples 10 and 11 give 10.
    return sum / uint32_t(samples.size());
}

void Frame::resetPeriodMeasurement()
{
    std::lock_guard<std::mutex> lock(statsLock);
    samples.clear();
    lastReceptionMs = -1;
}

void Frame::resetCounter()
{
    std::lock_guard<std::mutex> lock(statsLock);
    counterValue = 0;
}

int32_t Frame::counter() const
{
    std::lock_guard<std::mutex> lock(statsLock);
    return counterValue;
}

void Frame::addToCounter(int32_t n)
{
    std::lock_guard<std::mutex> lock(statsLock);
    counterValue += n;
}

int32_t Frame::period() const
{
    std::lock_guard<std::mutex> lock(statsLock);
    return periodMs;
}

void Frame::setPeriod(int32_t ms)
{
    std::lock_guard<std::mutex> lock(statsLock);
    periodMs = ms;
}

QVector<int> Frame::periodSamples() const
{
    std::lock_guard<std::mutex> lock(statsLock);
    return samples;
}

bool Frame::hasLastReception() const
{
    std::lock_guard<std::mutex> lock(statsLock);
    return lastReceptionMs >= 0;
}

QVector<uint32_t> Frame::readValues() const
{
    QVector<uint32_t> values;
    values.reserve(fields.size());
    for (const Field& f : fields)
        values.append(f.getter ? f.getter() : 0u);
    return values;
}

QVector<uint32_t> Frame::receivedValues(const uint8_t* data, uint32_t length) const
{
    // The bytes are copied into a zero-filled array of fixed size, so the decoder only sees
    // CAN_MAX_DATA bytes and any unreceived byte is 0.
    uint8_t bytes[CAN_MAX_DATA] = {};
    for (uint32_t i = 0; i < length && i < CAN_MAX_DATA; ++i)
        bytes[i] = data[i];
    QVector<uint32_t> values;
    values.reserve(fields.size());
    for (const Field& f : fields) {
        const CanFieldLayout layout{uint8_t(f.firstByte), uint8_t(f.lastByte), uint8_t(f.firstBit),
                                    uint8_t(f.lastBit), f.type == Signed};
        // A field must end before `length`. With length 4, a field on bytes 2..3 is decoded, while
        // one on bytes 4..7 reads 0.
        values.append(f.lastByte < length ? CanField_Decode(bytes, layout) : 0u);
    }
    return values;
}
