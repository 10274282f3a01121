#include "console/consolemodel.h"

#include <algorithm>
#include <iterator>

ConsoleModel::ConsoleModel(QObject* parent) : QAbstractListModel(parent)
{
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(kBatchIntervalMs);
    connect(&batchTimer, &QTimer::timeout, this, &ConsoleModel::flush);
}

void ConsoleModel::append(ConsoleRecord record)
{
    pending.push_back(std::move(record));
    // More waiting than can be kept: the oldest go now, so memory stays bounded even when
    // the batch is late.
    if (pending.size() > size_t(cap)) {
        pending.pop_front();
        ++dropped;
    }
    if (!batchTimer.isActive())
        batchTimer.start();
}

void ConsoleModel::flush()
{
    batchTimer.stop();
    if (pending.empty())
        return;
    const size_t room = size_t(cap) - std::min(rows.size(), size_t(cap));
    const size_t inserted = std::min(room, pending.size());
    auto next = std::make_move_iterator(pending.begin());
    if (inserted > 0) {
        const int first = int(rows.size());
        beginInsertRows(QModelIndex(), first, first + int(inserted) - 1);
        rows.insert(rows.end(), next, next + inserted);
        endInsertRows();
        next += inserted;
    }
    // The rest replaces the oldest rows: the row count stays and every row shows the line
    // `shifted` places newer than before.
    const size_t shifted = pending.size() - inserted;
    if (shifted > 0) {
        dropOldest(qint64(shifted));
        rows.insert(rows.end(), next, std::make_move_iterator(pending.end()));
        emit dataChanged(index(0), index(int(rows.size()) - 1));
    }
    pending.clear();
    emit batchShown(int(shifted));
}

void ConsoleModel::dropOldest(qint64 n)
{
    rows.erase(rows.begin(), rows.begin() + n);
    dropped += n;
}

void ConsoleModel::clear()
{
    batchTimer.stop();
    beginResetModel();
    rows.clear();
    rows.shrink_to_fit();
    pending.clear();
    pending.shrink_to_fit();
    dropped = 0;
    endResetModel();
}

void ConsoleModel::setCapacity(int lines)
{
    cap = std::max(1, lines);
    flush();
    if (rows.size() > size_t(cap)) {
        const int excess = int(rows.size()) - cap;
        beginRemoveRows(QModelIndex(), 0, excess - 1);
        dropOldest(excess);
        endRemoveRows();
    }
}

const ConsoleRecord& ConsoleModel::line(int i) const
{
    return size_t(i) < rows.size() ? rows[size_t(i)] : pending[size_t(i) - rows.size()];
}

std::deque<ConsoleRecord> ConsoleModel::snapshot() const
{
    std::deque<ConsoleRecord> copy(rows);
    copy.insert(copy.end(), pending.begin(), pending.end());
    return copy;
}

int ConsoleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= rows.size())
        return QVariant();
    const ConsoleRecord& r = rows[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return consolePlainLine(r);
    if (role == TaggedLineRole)
        return consoleLine(r);
    return QVariant();
}
