// The console's lines: a bounded list of records shown through a view. Records are taken at
// any rate and handed to the view in batches a few times a second; once the bound is reached
// the oldest lines go and are counted, and the view keeps its row count, so a full console
// costs the view no more than an empty one.
#ifndef BRELVIK_CONSOLE_CONSOLEMODEL_H
#define BRELVIK_CONSOLE_CONSOLEMODEL_H

#include "console/consolerecord.h"
#include "console/consolestore.h"

#include <QAbstractListModel>
#include <QTimer>

class ConsoleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kDefaultCapacity = 1000000;
    static constexpr int kBatchIntervalMs = 66; // 15 refreshes a second at the most

    // The line with its value parts between <i> and </i>, for the view's painter.
    static constexpr int TaggedLineRole = Qt::UserRole + 1;

    explicit ConsoleModel(QObject* parent = nullptr);

    // Takes one line; the view sees it at the next batch.
    void append(ConsoleRecord record);
    // Hands the waiting lines to the view now (the batch timer does it otherwise).
    void flush();
    // Forgets every line, those waiting included, and the count of dropped ones.
    void clear();

    void setCapacity(int lines);
    int capacity() const { return cap; }
    // Lines kept (shown or waiting) and lines dropped as the oldest since the last clear.
    int lineCount() const { return int(store.size()); }
    qint64 droppedCount() const { return dropped; }
    // Kept lines, oldest first, waiting ones included.
    const ConsoleRecord& line(int i) const { return store[size_t(i)]; }
    // Every kept line, for work away from the GUI thread; taken without copying the lines.
    ConsoleSnapshot snapshot() const { return store.snapshot(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // After each batch: `shifted` rows left at the top, so row r now shows what row
    // r + shifted showed (a view that does not follow the newest line moves up by as much).
    void batchShown(int shifted);

private:
    // Every kept line, oldest first. The view knows the first `viewRows` of them; the rest
    // wait for the next batch. Row r always shows line r, so a line dropped as the oldest
    // moves every row up by one, which the next batch reports as `shifted`.
    ConsoleStore store;
    size_t viewRows = 0;
    int shiftedSinceBatch = 0;
    QTimer batchTimer;
    int cap = kDefaultCapacity;
    qint64 dropped = 0;
};

#endif
