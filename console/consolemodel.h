// The console's lines: a bounded list of records shown through a view. Records are taken at
// any rate and handed to the view in batches a few times a second; once the bound is reached
// the oldest lines go and are counted, and the view keeps its row count, so a full console
// costs the view no more than an empty one.
//
// Paused, the view keeps the lines it had while records go on into the store (a snapshot
// holds the paused lines, so none of them goes while the user reads). Filtered, the view
// shows only the lines that hold a text; the kept lines are tested a batch at a time, so
// filtering a million lines never holds the window.
#ifndef BRELVIK_CONSOLE_CONSOLEMODEL_H
#define BRELVIK_CONSOLE_CONSOLEMODEL_H

#include "console/consolerecord.h"
#include "console/consolestore.h"

#include <QAbstractListModel>
#include <QTimer>
#include <QVector>

class ConsoleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kDefaultCapacity = 1000000;
    static constexpr int kBatchIntervalMs = 66; // 15 refreshes a second at the most
    // Lines tested against the filter per batch: a few tens of milliseconds of formatting.
    static constexpr int kFilterLinesPerBatch = 10000;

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

    void setPaused(bool on);
    bool isPaused() const { return paused; }
    // Only the lines whose text holds `text` (case-insensitive); empty shows every line.
    void setFilter(const QString& text);
    QString filter() const { return filterText; }
    // Whether kept lines remain to be tested against the filter.
    bool isFiltering() const;
    // The first of `count` rows from `from` on (past the last row comes the first) whose line
    // holds `text`, case-insensitive; -1 when none of them does.
    int findRow(const QString& text, int from, int count) const;
    // The record a row of the view shows.
    const ConsoleRecord& rowRecord(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The vertical header is the direction column: "Rx" or "Tx".
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // After each batch: `shifted` rows left at the top, so row r now shows what row
    // r + shifted showed (a view that does not follow the newest line moves up by as much).
    void batchShown(int shifted);

private:
    // The record of absolute line number n (counted from the last clear, dropped ones
    // included), from the paused snapshot or the store.
    const ConsoleRecord& recordAt(qint64 n) const;
    bool matches(const ConsoleRecord& r) const;
    // Filtered: drops the rows whose lines are gone, tests the next lines; returns the rows
    // the top lost.
    int advanceFilter();
    void resetView();

    // Every kept line, oldest first. Unfiltered and not paused, the view knows the first
    // `viewRows` of them; the rest wait for the next batch. Row r then shows line r, so a line
    // dropped as the oldest moves every row up by one, which the next batch reports as
    // `shifted`.
    ConsoleStore store;
    size_t viewRows = 0;
    int shiftedSinceBatch = 0;
    QTimer batchTimer;
    int cap = kDefaultCapacity;
    qint64 dropped = 0;

    bool paused = false;
    ConsoleSnapshot frozen; // the lines the paused view shows
    qint64 frozenBase = 0;  // absolute number of frozen[0]

    QString filterText;
    QVector<qint64> shownLines; // filtered: the absolute numbers of the rows, ascending
    qint64 testedUpTo = 0;      // filtered: lines below this absolute number were tested
};

#endif
