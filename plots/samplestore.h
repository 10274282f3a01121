// The samples of the plotted fields, kept for the last minutes at the rate they arrive. Each
// series is a ring bounded both in time and in count, so memory stays flat however long the
// program runs and however fast a frame comes. Drawing reads a decimated copy; what is stored
// is never thinned.
#ifndef BRELVIK_PLOTS_SAMPLESTORE_H
#define BRELVIK_PLOTS_SAMPLESTORE_H

#include <QPointF>
#include <QString>
#include <QVector>

#include <cstdint>

class SampleStore
{
public:
    // Thirty minutes, and at most that long at 1 kHz per series: a frame sent faster keeps the
    // newest samples only.
    static constexpr int64_t kDefaultKeepMs = 30 * 60 * 1000;
    static constexpr int kDefaultMaxSamples = 30 * 60 * 1000;

    explicit SampleStore(int64_t keepMs = kDefaultKeepMs, int maxSamples = kDefaultMaxSamples);

    // A new empty series, last in order; returns its index.
    int addSeries(const QString& name, const QString& unit);
    // Drops series s and its samples; the later ones move down by one.
    void removeSeries(int s);
    int seriesCount() const { return int(series.size()); }
    QString name(int s) const { return series[s].name; }
    QString unit(int s) const { return series[s].unit; }

    // Times in milliseconds, never decreasing within a series.
    void append(int s, int64_t timeMs, double value);
    int count(int s) const { return series[s].count; }
    // Sample i of series s, oldest first.
    int64_t timeAt(int s, int i) const;
    double valueAt(int s, int i) const;
    // The newest time of any series, or -1 when nothing is stored.
    int64_t newestTime() const;
    // The value of series s at time t: its last sample at or before t; false when it has none.
    bool valueAtTime(int s, int64_t t, double* value) const;
    // Samples of series s for drawing [t0, t1] on `columns` pixel columns: at most the first,
    // lowest, highest and last sample of each column, in time order, so no peak is lost. The
    // sample just outside each end is kept so the line reaches the edges. Times in seconds.
    QVector<QPointF> decimated(int s, int64_t t0, int64_t t1, int columns) const;

    // Writes every kept sample as CSV: the time in seconds, then one column per series headed
    // with its name and unit; a row per distinct time, empty cells where a series has no
    // sample at that time. The old file stays unless the new one is complete; false and
    // *error say why.
    bool writeCsv(const QString& path, QString* error) const;

    // Memory held by the samples, in bytes.
    qint64 bytesUsed() const;

private:
    struct Series
    {
        QString name;
        QString unit;
        QVector<int64_t> times; // ring storage; grows by doubling up to maxSamples
        QVector<double> values;
        int head = 0; // index of the oldest sample
        int count = 0;
    };
    int slot(const Series& r, int i) const { return (r.head + i) % r.times.size(); }
    // First index whose time is >= t (count when none).
    int lowerBound(const Series& r, int64_t t) const;
    void grow(Series& r);

    int64_t keepMs;
    int maxSamples;
    QVector<Series> series;
};

#endif
