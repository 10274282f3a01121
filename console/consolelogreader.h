// Reads a candump log into console records away from the GUI thread: the file is parsed on a
// worker, the records come to the GUI thread in chunks, and the worker waits while too many
// chunks are waiting, so a log of millions of lines costs bounded memory and never holds the
// window.
#ifndef BRELVIK_CONSOLE_CONSOLELOGREADER_H
#define BRELVIK_CONSOLE_CONSOLELOGREADER_H

#include "console/consolerecord.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct CandumpRecord;

// The record of one log line: the catalogue frame with that identifier whatever its node
// address (null when the catalogue has none), its fields decoded from the line's bytes, the
// fields past them left out.
ConsoleRecord consoleRecordFromLog(const CandumpRecord& line);

class ConsoleLogReader : public QObject
{
    Q_OBJECT

public:
    // Larger logs are refused before anything is read (some twelve million lines).
    static constexpr qint64 kMaxBytes = qint64(512) << 20;
    static constexpr size_t kChunkLines = 4096;
    static constexpr size_t kMaxWaitingChunks = 8;

    struct Totals
    {
        qint64 frames = 0;    // frame lines read
        qint64 unknown = 0;   // of which the catalogue does not hold the identifier
        qint64 malformed = 0; // lines neither blank nor a frame, skipped
        qint64 bytesRead = 0;
        qint64 bytesTotal = 0;
    };

    explicit ConsoleLogReader(QObject* parent = nullptr);
    // Stops the worker and waits for it.
    ~ConsoleLogReader() override;

    // Starts reading `path`: a regular file of at most kMaxBytes, or false with `error`.
    bool start(const QString& path, QString* error);
    // The worker stops at its next line; finished() follows once it has.
    void cancel();
    bool isRunning() const { return worker.joinable(); }

    // Up to `maxRecords` of the records read, oldest first.
    std::vector<ConsoleRecord> take(size_t maxRecords);
    Totals totals() const;

signals:
    // From the worker's thread, queued to the reader's: records are waiting.
    void recordsReady();
    // Once the worker has ended and every record was taken: `ok` false when reading failed
    // (`error` says why) and `cancelled` when cancel() stopped it.
    void finished(bool ok, bool cancelled, const QString& error);

private:
    void run(int fd);
    void workerEnded(bool ok, const QString& error);

    std::thread worker;
    std::atomic<bool> stopping{false};
    // Guards chunks, totals, ended, endOk and endError, between the worker and the GUI thread.
    mutable std::mutex chunksLock;
    std::condition_variable chunkTaken;
    std::deque<std::vector<ConsoleRecord>> chunks;
    size_t chunkOffset = 0; // records of the front chunk already taken
    Totals counts;
    bool ended = false;
    bool endOk = true;
    QString endError;
    bool finishedSent = true;
};

#endif
