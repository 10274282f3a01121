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
        if (viewRows > 0)
            ++shiftedSinceBatch;
    }
    if (!batchTimer.isActive())
        batchTimer.start();
}

void ConsoleModel::flush()
{
    batchTimer.stop();
    const size_t kept = store.size();
    if (kept == viewRows && shiftedSinceBatch == 0)
        return;
    if (kept > viewRows) {
        beginInsertRows(QModelIndex(), int(viewRows), int(kept) - 1);
        viewRows = kept;
        endInsertRows();
    }
    const int shifted = shiftedSinceBatch;
    shiftedSinceBatch = 0;
    if (shifted > 0)
        emit dataChanged(index(0), index(int(viewRows) - 1));
    emit batchShown(shifted);
}

void ConsoleModel::clear()
{
    batchTimer.stop();
    beginResetModel();
    store.clear();
    viewRows = 0;
    shiftedSinceBatch = 0;
    dropped = 0;
    endResetModel();
}

void ConsoleModel::setCapacity(int lines)
{
    cap = std::max(1, lines);
    flush();
    if (store.size() > size_t(cap)) {
        const int excess = int(store.size()) - cap;
        beginRemoveRows(QModelIndex(), 0, excess - 1);
        for (int i = 0; i < excess; ++i)
            store.dropOldest();
        viewRows = store.size();
        dropped += excess;
        endRemoveRows();
    }
}

int ConsoleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(viewRows);
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= viewRows)
        return QVariant();
    const ConsoleRecord& r = store[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return consolePlainLine(r);
    if (role == TaggedLineRole)
        return consoleLine(r);
    return QVariant();
}
