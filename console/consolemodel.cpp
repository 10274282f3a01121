/*
 * Keeps the console's records in a bounded ConsoleStore and shows them to a list view three ways.
 * Live, the view's row count trails the store until flush() runs on a single-shot batch timer.
 * Paused, rows come from a snapshot taken at pause while the store keeps growing. Filtered, rows
 * are the absolute line numbers in shownLines, extended a batch at a time by advanceFilter. Lines
 * are numbered from the last clear: dropped is the number of the store's first line and frozenBase
 * that of the snapshot's. Leaving pause and changing the filter both flush and then reset the
 * view.
 */
#include "console/consolemodel.h"

#include <algorithm>
#include <utility>

ConsoleModel::ConsoleModel(QObject* parent) : QAbstractListModel(parent)
{
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(kBatchIntervalMs);
    connect(&batchTimer, &QTimer::timeout, this, &ConsoleModel::flush);
}

void ConsoleModel::append(ConsoleRecord record)
{
    store.append(std::move(record));
    // Never more than the bound, even when the batch is late.
    if (store.size() > size_t(cap)) {
        store.dropOldest();
        ++dropped;
        // Only a live, unfiltered view with rows shows store lines by index, so only there does a
        // drop shift the rows.
        if (viewRows > 0 && !paused && filterText.isEmpty())
            ++shiftedSinceBatch;
    }
    // Started only when idle, so a steady stream is shown every kBatchIntervalMs instead of
    // waiting for the stream to pause.
    if (!batchTimer.isActive())
        batchTimer.start();
}

const ConsoleRecord& ConsoleModel::recordAt(qint64 n) const
{
    if (paused)
        return frozen[size_t(n - frozenBase)];
    return store[size_t(n - dropped)];
}

bool ConsoleModel::matches(const ConsoleRecord& r) const
{
    // The filter also matches when it equals the direction text, so "rx" keeps every received
    // line.
    return consolePlainLine(r).contains(filterText, Qt::CaseInsensitive) ||
           consoleDirectionText(r).compare(filterText, Qt::CaseInsensitive) == 0;
}

bool ConsoleModel::isFiltering() const
{
    if (filterText.isEmpty())
        return false;
    const qint64 end = paused ? frozenBase + qint64(frozen.size()) : dropped + qint64(store.size());
    return testedUpTo < end;
}

int ConsoleModel::advanceFilter()
{
    int lost = 0;
    if (!paused) {
        // Lines dropped as the oldest leave the top.
        while (lost < shownLines.size() && shownLines[lost] < dropped)
            ++lost;
        if (lost > 0) {
            beginRemoveRows(QModelIndex(), 0, lost - 1);
            shownLines.remove(0, lost);
            endRemoveRows();
        }
        // Lines below dropped no longer exist, so testing resumes at the store's first line.
        testedUpTo = std::max(testedUpTo, dropped);
    }
    const qint64 end = paused ? frozenBase + qint64(frozen.size()) : dropped + qint64(store.size());
    const qint64 stop = std::min(end, testedUpTo + kFilterLinesPerBatch);
    QVector<qint64> found;
    for (qint64 n = testedUpTo; n < stop; ++n) {
        if (matches(recordAt(n)))
            found.append(n);
    }
    testedUpTo = stop;
    if (!found.isEmpty()) {
        // New matches are above every line already shown, so they always go at the end.
        beginInsertRows(QModelIndex(), shownLines.size(), shownLines.size() + found.size() - 1);
        shownLines += found;
        endInsertRows();
    }
    return lost;
}

void ConsoleModel::flush()
{
    // flush() can be called directly, so the pending timer is stopped and the interval restored
    // after a start(0).
    batchTimer.stop();
    batchTimer.setInterval(kBatchIntervalMs);
    if (!filterText.isEmpty()) {
        const int lost = advanceFilter();
        // Lines left to test come at once, not at the refresh rate.
        if (isFiltering())
            batchTimer.start(0);
        emit batchShown(lost);
        return;
    }
    if (paused)
        return; // the view keeps its lines; the store goes on
    const size_t kept = store.size();
    // Nothing new and no shift: no signals.
    if (kept == viewRows && shiftedSinceBatch == 0)
        return;
    // Only the new rows are inserted. At cap viewRows stays equal to the store's size and drops
    // show up as shifts instead.
    if (kept > viewRows) {
        beginInsertRows(QModelIndex(), int(viewRows), int(kept) - 1);
        viewRows = kept;
        endInsertRows();
    }
    const int shifted = shiftedSinceBatch;
    shiftedSinceBatch = 0;
    // Every row now shows a different line, so the rows are reported changed rather than removed
    // and inserted, which keeps the row count steady.
    if (shifted > 0)
        emit dataChanged(index(0), index(int(viewRows) - 1));
    emit batchShown(shifted);
}

void ConsoleModel::resetView()
{
    batchTimer.stop();
    batchTimer.setInterval(kBatchIntervalMs);
    beginResetModel();
    shownLines.clear();
    // Filtered, testing restarts at the first line the rows can show: the snapshot's first when
    // paused, otherwise the store's.
    testedUpTo = paused ? frozenBase : dropped;
    viewRows = store.size();
    shiftedSinceBatch = 0;
    endResetModel();
    if (!filterText.isEmpty())
        batchTimer.start(0);
}

void ConsoleModel::clear()
{
    batchTimer.stop();
    beginResetModel();
    store.clear();
    viewRows = 0;
    shiftedSinceBatch = 0;
    dropped = 0;
    // A paused view then shows an empty snapshot, and the pause itself stays on.
    frozen = store.snapshot();
    frozenBase = 0;
    shownLines.clear();
    testedUpTo = 0;
    endResetModel();
}

void ConsoleModel::setCapacity(int lines)
{
    cap = std::max(1, lines);
    // Brings viewRows up to the store before excess rows are removed from it.
    flush();
    if (store.size() <= size_t(cap))
        return;
    const int excess = int(store.size()) - cap;
    if (paused || !filterText.isEmpty()) {
        // The paused lines stay in their snapshot; filtered rows go at the next batch.
        for (int i = 0; i < excess; ++i)
            store.dropOldest();
        dropped += excess;
        flush();
        return;
    }
    // Live and unfiltered, row r is line r, so the excess lines are the top rows and are removed
    // as rows.
    beginRemoveRows(QModelIndex(), 0, excess - 1);
    for (int i = 0; i < excess; ++i)
        store.dropOldest();
    viewRows = store.size();
    dropped += excess;
    endRemoveRows();
}

void ConsoleModel::setPaused(bool on)
{
    if (on == paused)
        return;
    if (on) {
        // Flushed first, so nothing is left for a batch when the snapshot is taken.
        flush();
        frozen = store.snapshot();
        frozenBase = dropped;
        paused = true;
        // Filtered, the rows stay; what was tested of the store is in the snapshot.
        if (!filterText.isEmpty())
            testedUpTo = std::min(testedUpTo, frozenBase + qint64(frozen.size()));
        return;
    }
    paused = false;
    // Releases the snapshot; resetView rebuilds the rows from the live store.
    frozen = ConsoleSnapshot();
    resetView();
}

void ConsoleModel::setFilter(const QString& text)
{
    if (text == filterText)
        return;
    flush();
    filterText = text;
    resetView();
}

int ConsoleModel::findRow(const QString& text, int from, int count) const
{
    const int rows = rowCount();
    for (int i = 0; i < count && i < rows; ++i) {
        // Wraps around: with 10 rows, from 8 and count 4 tests rows 8, 9, 0 and 1. With no rows
        // nothing is tested, so the modulo never sees zero.
        const int row = (from + i) % rows;
        if (consolePlainLine(rowRecord(row)).contains(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

const ConsoleRecord& ConsoleModel::rowRecord(int row) const
{
    if (!filterText.isEmpty())
        return recordAt(shownLines[row]);
    if (paused)
        return frozen[size_t(row)];
    return store[size_t(row)];
}

int ConsoleModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!filterText.isEmpty())
        return shownLines.size();
    // Live, the count is viewRows, not the store's size, so lines waiting for the batch stay
    // unseen.
    return paused ? int(frozen.size()) : int(viewRows);
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const ConsoleRecord& r = rowRecord(index.row());
    if (role == Qt::DisplayRole)
        return consolePlainLine(r);
    if (role == TaggedLineRole)
        return consoleLine(r);
    return QVariant();
}

QVariant ConsoleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Vertical || section < 0 || section >= rowCount())
        return QAbstractListModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return consoleDirectionText(rowRecord(section));
    if (role == Qt::ToolTipRole) {
        const char d = rowRecord(section).direction;
        return d == 'T'   ? tr("Envoyée par le programme")
               : d == 'R' ? tr("Reçue du convertisseur")
                          : tr("Direction inconnue");
    }
    return QVariant();
}
