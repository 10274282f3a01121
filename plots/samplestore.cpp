/*
 * Each series is a pair of parallel rings of times and values; slot() maps a logical index (0 is
 * the oldest) to its physical place counted from head. append first drops samples by age, then
 * grows the ring by doubling up to maxSamples, and after that overwrites the oldest. Every reader
 * goes through logical indices and relies on times never decreasing for its binary search.
 * Removing a series shifts the indices of the later ones down by one.
 */
#include "plots/samplestore.h"

#include <QSaveFile>

#include <algorithm>
#include <limits>

SampleStore::SampleStore(int64_t keep, int maxCount) : keepMs(keep), maxSamples(maxCount) {}

int SampleStore::addSeries(const QString& name, const QString& unit)
{
    Series r;
    r.name = name;
    r.unit = unit;
    series.append(r);
    // The index stays valid until an earlier series is removed.
    return series.size() - 1;
}

void SampleStore::removeSeries(int s)
{
    if (s >= 0 && s < series.size())
        series.remove(s);
}

void SampleStore::grow(Series& r)
{
    const int oldSize = r.times.size();
    // Capacity goes 0, 64, 128 and onward by doubling; with the default cap of 1,800,000 the step
    // after 1,048,576 stops at the cap.
    const int newSize = std::min(maxSamples, std::max(64, oldSize * 2));
    QVector<int64_t> times(newSize);
    QVector<double> values(newSize);
    // Copying in logical order unrolls the ring so the oldest sample lands at 0; it must run
    // before the swap, because slot() uses the old size.
    for (int i = 0; i < r.count; ++i) {
        times[i] = r.times[slot(r, i)];
        values[i] = r.values[slot(r, i)];
    }
    r.times.swap(times);
    r.values.swap(values);
    r.head = 0;
}

void SampleStore::append(int s, int64_t timeMs, double value)
{
    if (s < 0 || s >= series.size())
        return;
    Series& r = series[s];
    // Samples older than the kept span leave first; their slots are reused before the ring
    // grows.
    while (r.count > 0 && r.times[r.head] < timeMs - keepMs) {
        r.head = (r.head + 1) % r.times.size();
        --r.count;
    }
    if (r.count == r.times.size() && r.count < maxSamples)
        grow(r);
    // Still full means the count bound was reached.
    if (r.count == r.times.size()) {
        // Full at the count bound: the oldest sample makes room.
        r.head = (r.head + 1) % r.times.size();
        --r.count;
    }
    // The slot just after the newest sample.
    const int at = (r.head + r.count) % r.times.size();
    r.times[at] = timeMs;
    r.values[at] = value;
    ++r.count;
}

int64_t SampleStore::timeAt(int s, int i) const
{
    // There is no bounds check: the caller keeps s and i in range.
    return series[s].times[slot(series[s], i)];
}

double SampleStore::valueAt(int s, int i) const
{
    return series[s].values[slot(series[s], i)];
}

int64_t SampleStore::newestTime() const
{
    int64_t newest = -1;
    for (const Series& r : series) {
        if (r.count > 0)
            newest = std::max(newest, r.times[slot(r, r.count - 1)]);
    }
    return newest;
}

int SampleStore::lowerBound(const Series& r, int64_t t) const
{
    int lo = 0;
    int hi = r.count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (r.times[slot(r, mid)] < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool SampleStore::valueAtTime(int s, int64_t t, double* value) const
{
    if (s < 0 || s >= series.size())
        return false;
    const Series& r = series[s];
    // lowerBound(t+1) is the first sample later than t. For times 10, 20 and 30 with t = 20 it
    // gives 2, so index 1 (time 20) is read; t = 5 gives 0 and false.
    const int after = lowerBound(r, t + 1);
    if (after == 0)
        return false;
    *value = r.values[slot(r, after - 1)];
    return true;
}

QVector<QPointF> SampleStore::decimated(int s, int64_t t0, int64_t t1, int columns) const
{
    QVector<QPointF> out;
    if (s < 0 || s >= series.size() || columns <= 0 || t1 <= t0)
        return out;
    const Series& r = series[s];
    // One sample before the window and one after it, clamped to the stored range.
    const int first = std::max(0, lowerBound(r, t0) - 1);
    const int end = std::min(r.count, lowerBound(r, t1 + 1) + 1);
    const auto point = [&r, this](int i) {
        return QPointF(double(r.times[slot(r, i)]) / 1000.0, r.values[slot(r, i)]);
    };
    // For t0 = 0, t1 = 1000 and 100 columns there are 10 ms per column: t = 995 goes to column 99,
    // and t = 1000 would compute 100 and is clamped to 99.
    const double perColumn = double(t1 - t0) / double(columns);
    const auto columnOf = [&](int64_t t) {
        return std::min(columns - 1, int(double(t - t0) / perColumn));
    };
    int i = first;
    while (i < end) {
        const int64_t t = r.times[slot(r, i)];
        // Only the edge samples fall outside [t0, t1]; they pass through unchanged.
        if (t < t0 || t > t1) {
            out.append(point(i++));
            continue;
        }
        // One pixel column: its first, lowest, highest and last sample, in time order.
        const int column = columnOf(t);
        const int start = i;
        int lowest = i;
        int highest = i;
        // Sample i always qualifies, so each pass consumes at least one sample and the outer loop
        // advances.
        while (i < end && r.times[slot(r, i)] <= t1 && columnOf(r.times[slot(r, i)]) == column) {
            if (r.values[slot(r, i)] < r.values[slot(r, lowest)])
                lowest = i;
            if (r.values[slot(r, i)] > r.values[slot(r, highest)])
                highest = i;
            ++i;
        }
        int picks[4] = {start, lowest, highest, i - 1};
        // Sorting restores time order, and equal picks end up adjacent: a column holding one
        // sample gives four equal picks and writes it once.
        std::sort(picks, picks + 4);
        int last = -1;
        for (int p : picks) {
            if (p != last)
                out.append(point(p));
            last = p;
        }
    }
    return out;
}

bool SampleStore::writeCsv(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A file format, not a screen text: the header is the same in every language.
    QByteArray out("temps (s)");
    for (const Series& r : series) {
        out += ';' + r.name.toUtf8();
        if (!r.unit.isEmpty())
            out += " (" + r.unit.toUtf8() + ')';
    }
    out += '\n';
    // Merge the series by time: fields of one frame share their times and so share a row.
    QVector<int> next(series.size(), 0);
    for (;;) {
        int64_t t = std::numeric_limits<int64_t>::max();
        for (int s = 0; s < series.size(); ++s) {
            if (next[s] < series[s].count)
                t = std::min(t, timeAt(s, next[s]));
        }
        if (t == std::numeric_limits<int64_t>::max())
            break;
        out += QByteArray::number(double(t) / 1000.0, 'f', 3);
        for (int s = 0; s < series.size(); ++s) {
            out += ';';
            if (next[s] < series[s].count && timeAt(s, next[s]) == t)
                out += QByteArray::number(valueAt(s, next[s]++), 'g', 10);
        }
        out += '\n';
        // Flushing at every MiB bounds the buffer; a short write ends the loop and leaves the
        // outcome to the final write and commit.
        if (out.size() > (1 << 20)) {
            if (file.write(out) != out.size())
                break;
            out.clear();
        }
    }
    if (file.write(out) != out.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

qint64 SampleStore::bytesUsed() const
{
    qint64 bytes = 0;
    for (const Series& r : series)
        bytes += qint64(r.times.size()) * qint64(sizeof(int64_t) + sizeof(double));
    return bytes;
}
