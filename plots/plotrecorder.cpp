/*
 * Keeps the plotted fields as indices into a catalogue built once from the frames, and appends
 * each delivered value of those fields to a SampleStore. setChosen appends and removes at matching
 * positions in chosen and in the store, which keeps series s tied to chosen[s]. Every change of
 * choice is mirrored into the persisted settings, and the constructor restores the choice from
 * them. A basic timer runs only while the tab is displayed and emits redraw at the display pace.
 */
#include "plots/plotrecorder.h"

#include "can/frame.h"
#include "settings/persistencemanager.h"

#include <QDateTime>
#include <QTimerEvent>

#include <algorithm>

PlotRecorder::PlotRecorder(const QVector<Frame*>& frames, QObject* parent)
    : QObject(parent), catalogue(plottableFields(frames)),
      startUs(QDateTime::currentMSecsSinceEpoch() * 1000)
{
    PersistenceManager::instance()->registerItem(&stored);
    // Copied first, because each setChosen calls rememberChoice, which clears and rewrites
    // stored.fields while the loop would be reading it.
    const QStringList remembered = stored.fields;
    for (const QString& key : remembered)
        setChosen(key, true); // a field no longer in the catalogue is left out
    // Rewrites the settings with only the keys that were restored, so unknown or refused keys are
    // dropped.
    rememberChoice();
}

PlotRecorder::~PlotRecorder() = default;

int PlotRecorder::indexOf(const QString& key) const
{
    for (int i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i].key == key)
            return i;
    }
    return -1;
}

bool PlotRecorder::isChosen(const QString& key) const
{
    const int i = indexOf(key);
    return i >= 0 && chosen.contains(i);
}

int PlotRecorder::axisOf(int s) const
{
    // The first unit chosen goes left, the next different one right.
    return seriesField(s).unit == axisUnit(0) ? 0 : 1;
}

QString PlotRecorder::axisUnit(int axis) const
{
    QVector<QString> units;
    // Units are gathered in the order the fields were chosen, so axis 0 holds the unit of the
    // earliest chosen field still plotted; removing it moves the next unit onto the left axis.
    for (int i : chosen) {
        if (!units.contains(catalogue[i].unit))
            units.append(catalogue[i].unit);
    }
    return axis < units.size() ? units[axis] : QString();
}

bool PlotRecorder::axisUsed(int axis) const
{
    QVector<QString> units;
    for (int i : chosen) {
        if (!units.contains(catalogue[i].unit))
            units.append(catalogue[i].unit);
    }
    return axis < units.size();
}

QString PlotRecorder::setChosen(const QString& key, bool choose)
{
    const int i = indexOf(key);
    if (i < 0)
        return tr("Le champ %1 n'existe pas.").arg(key);
    const int position = chosen.indexOf(i);
    // Choosing a field already chosen, or removing one that is not, changes nothing and reports
    // success.
    if (choose == (position >= 0))
        return QString();
    if (choose) {
        const QString& unit = catalogue[i].unit;
        // Once both axes have a unit, a third one is refused: with V and A plotted, a °C field
        // fails while another V or A field is accepted.
        if (axisUsed(1) && unit != axisUnit(0) && unit != axisUnit(1)) {
            return tr("Deux unités au plus peuvent être tracées ensemble (%1 et %2).")
                .arg(axisUnit(0).isEmpty() ? tr("brut") : axisUnit(0),
                     axisUnit(1).isEmpty() ? tr("brut") : axisUnit(1));
        }
        chosen.append(i);
        samples.addSeries(key, catalogue[i].unit);
    } else {
        chosen.remove(position);
        samples.removeSeries(position);
    }
    rememberChoice();
    emit seriesChanged();
    return QString();
}

void PlotRecorder::rememberChoice()
{
    stored.fields.clear();
    for (int i : chosen)
        stored.fields.append(catalogue[i].key);
}

void PlotRecorder::setDisplayed(bool displayed)
{
    if (displayed && !displayTimer.isActive())
        displayTimer.start(kDisplayPeriodMs, this);
    else if (!displayed)
        displayTimer.stop();
}

int64_t PlotRecorder::nowMs() const
{
    // Both terms are microseconds, so one division gives milliseconds since construction.
    return (QDateTime::currentMSecsSinceEpoch() * 1000 - startUs) / 1000;
}

void PlotRecorder::FrameDelivered(const FrameReception& reception)
{
    // The reception's own microsecond stamp is used, so the sample keeps the time the receive
    // thread saw, not the time it reached this thread.
    store(reception.frame, reception.values, (reception.timeUs - startUs) / 1000);
}

void PlotRecorder::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    store(frame, fieldValues, nowMs());
}

void PlotRecorder::store(Frame* frame, const QVector<uint32_t>& values, int64_t timeMs)
{
    for (int s = 0; s < chosen.size(); ++s) {
        const PlotField& f = catalogue[chosen[s]];
        // Only series of this frame take a value, and an index past the delivered values is
        // skipped.
        if (f.frame != frame || f.field >= values.size())
            continue;
        // A wall clock set back must not break the time order the store relies on.
        const int n = samples.count(s);
        // Clamped to the series' last time: last sample at 5000 ms and a new stamp of 4800 ms
        // store the value at 5000 ms.
        const int64_t t = n > 0 ? std::max(timeMs, samples.timeAt(s, n - 1)) : timeMs;
        samples.append(s, t, f.value(values[f.field]));
    }
}

void PlotRecorder::timerEvent(QTimerEvent* event)
{
    // Other timers belong to QObject and are passed on.
    if (event->timerId() == displayTimer.timerId())
        emit redraw();
    else
        QObject::timerEvent(event);
}
