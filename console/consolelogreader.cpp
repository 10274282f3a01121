/*
 * Turns a candump log into ConsoleRecords on a worker thread and hands them to the GUI thread in
 * chunks. start() opens and checks the file and launches run(), which reads 64 KiB blocks, splits
 * lines, parses each with Candump_ParseLine and decodes it through consoleRecordFromLog. Full
 * chunks go into a deque guarded by chunksLock, where take() moves records out and wakes a worker
 * waiting for room. Counts are copied from the worker's local Totals at each hand-over, so
 * totals() reads them under the lock. Once the worker has ended and the deque is empty, take()
 * joins it and queues finished().
 */
#include "console/consolelogreader.h"

#include "can/candumpformat.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The catalogue frame of a log's identifier, whatever node address the log was taken at.
Frame* frameOfLoggedIdentifier(uint32_t identifier, bool extended)
{
    // Only extended identifiers are looked up; a standard identifier never matches.
    if (!extended)
        return nullptr;
    for (Frame* f : frameCatalogue()) {
        // For an addressed frame the low byte is the node address and is masked away: a logged
        // 0x18FF1234 matches a catalogue 0x18FF1200. Other frames must match all 32 bits, and the
        // first match in the catalogue wins.
        const uint32_t mask = f->addressed ? ~0xFFu : ~0u;
        if ((f->identifier & mask) == (identifier & mask))
            return f;
    }
    return nullptr;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ConsoleRecord consoleRecordFromLog(const CandumpRecord& line)
{
    Frame* frame = frameOfLoggedIdentifier(line.id, line.extended != 0);
    QVector<uint32_t> values;
    uint8_t data[CAN_MAX_DATA] = {};
    std::memcpy(data, line.data, sizeof data);
    if (frame) {
        values.reserve(frame->fields.size());
        for (const Field& field : frame->fields) {
            const CanFieldLayout layout{uint8_t(field.firstByte), uint8_t(field.lastByte),
                                        uint8_t(field.firstBit), uint8_t(field.lastBit),
                                        field.type == Signed};
            // A field whose last byte lies past the logged length gets 0, since the line carried
            // no bytes for it; ConsoleRecord::shows later hides it.
            values.append(field.lastByte < line.length ? CanField_Decode(data, layout) : 0);
        }
    }
    FrameReception reception;
    reception.frame = frame;
    reception.values = values;
    reception.timeUs = line.timeUs;
    reception.length = line.length;
    std::memcpy(reception.data, data, sizeof data);
    ConsoleRecord r(reception);
    r.identifier = line.id;
    r.extended = line.extended != 0;
    // The log's own direction letter wins; without one, a catalogue frame's received flag gives
    // 'R' or 'T', and an unknown frame gets 0, shown as "?".
    r.direction = line.direction ? line.direction : frame ? (frame->received ? 'R' : 'T') : 0;
    return r;
}

ConsoleLogReader::ConsoleLogReader(QObject* parent) : QObject(parent) {}

ConsoleLogReader::~ConsoleLogReader()
{
    // Setting stopping and notifying wakes a worker waiting for room in the deque, so the join
    // below can return.
    stopping.store(true);
    chunkTaken.notify_all();
    if (worker.joinable())
        worker.join();
}

bool ConsoleLogReader::start(const QString& path, QString* error)
{
    // A worker that has ended but is not yet joined still blocks a new start; take() joins it once
    // every record is taken.
    if (worker.joinable()) {
        *error = tr("un journal est déjà en cours d'ouverture");
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // Never blocks: a FIFO would otherwise wait for a writer. The checks are made on what was
    // opened, so the file cannot be swapped between a look and the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = tr("ce n'est pas un fichier ordinaire");
        return false;
    }
    // The size is checked before anything is read; run() checks again in case the file grows.
    if (st.st_size > kMaxBytes) {
        ::close(fd);
        *error = tr("il dépasse %1 Mio, la taille maximale d'un journal").arg(kMaxBytes >> 20);
        return false;
    }
    {
        // Reset under the lock while no worker runs, so the new worker and take() start from an
        // empty deque.
        std::lock_guard<std::mutex> locker(chunksLock);
        chunks.clear();
        chunkOffset = 0;
        counts = Totals();
        counts.bytesTotal = st.st_size;
        ended = false;
        endOk = true;
        endError.clear();
    }
    // Lets take() emit finished() once for this log.
    finishedSent = false;
    stopping.store(false);
    // The worker owns fd and closes it when it ends.
    worker = std::thread([this, fd] { run(fd); });
    return true;
}

void ConsoleLogReader::cancel()
{
    stopping.store(true);
    chunkTaken.notify_all();
}

void ConsoleLogReader::run(int fd)
{
    std::vector<ConsoleRecord> chunk;
    chunk.reserve(kChunkLines);
    Totals local;
    // Moves the filled chunk into the deque and publishes the counts. It waits while
    // kMaxWaitingChunks chunks wait, unless stopping is set, which bounds the records held at any
    // time.
    auto hand = [&](bool last) {
        std::unique_lock<std::mutex> locker(chunksLock);
        if (!chunk.empty()) {
            // Wait while the GUI thread has enough to do.
            chunkTaken.wait(
                locker, [this] { return chunks.size() < kMaxWaitingChunks || stopping.load(); });
            chunks.push_back(std::move(chunk));
            chunk = std::vector<ConsoleRecord>();
            chunk.reserve(kChunkLines);
        }
        const qint64 total = counts.bytesTotal;
        // bytesTotal comes from start(); the worker's local counts do not hold it.
        counts = local;
        counts.bytesTotal = total;
        (void)last;
    };

    QString error;
    bool ok = true;
    // Lines longer than any frame line are malformed; their rest is skipped.
    char buf[64 * 1024];
    std::string line;
    bool overlong = false;
    auto endLine = [&] {
        CandumpRecord r;
        if (overlong) {
            ++local.malformed;
        } else if (Candump_ParseLine(line.data(), line.size(), &r)) {
            ++local.frames;
            ConsoleRecord record = consoleRecordFromLog(r);
            if (!record.frame)
                ++local.unknown;
            chunk.push_back(std::move(record));
        } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
            ++local.malformed;
        }
        line.clear();
        overlong = false;
    };
    // stopping is checked once per block, so cancel() takes effect after the block being split.
    while (!stopping.load()) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            error = systemError(errno);
            break;
        }
        if (n == 0)
            break;
        local.bytesRead += n;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                endLine();
                // Chunks are handed over only at line ends, and recordsReady is emitted after
                // hand() has released the lock.
                if (chunk.size() >= kChunkLines) {
                    hand(false);
                    emit recordsReady();
                }
                continue;
            }
            // Past CANDUMP_LINE_MAX the rest of the line is dropped and the line marked malformed,
            // so a file without line breaks cannot grow the line without bound.
            if (line.size() >= CANDUMP_LINE_MAX)
                overlong = true;
            else
                line.push_back(buf[i]);
        }
        if (local.bytesRead > kMaxBytes)
            break; // it grew since it was opened
    }
    if (!line.empty() || overlong)
        endLine(); // a last line without its line break
    ::close(fd);
    // Hands over the last partial chunk and the final counts; this too may wait for room.
    hand(true);
    {
        std::lock_guard<std::mutex> locker(chunksLock);
        // ended is set only after the last chunk is in the deque, so take() reports done only once
        // every record is there.
        ended = true;
        endOk = ok;
        endError = error;
    }
    // Lets the GUI call take() and see the end even when no records remain.
    emit recordsReady();
}

// Moves records out across chunks, stopping part way through one; chunkOffset marks where. With
// chunks of 4096 and maxRecords 1000, the fifth call takes the first chunk's last 96 records, then
// 904 from the second.
std::vector<ConsoleRecord> ConsoleLogReader::take(size_t maxRecords)
{
    std::vector<ConsoleRecord> out;
    bool done = false;
    QString error;
    bool ok = true;
    {
        std::lock_guard<std::mutex> locker(chunksLock);
        while (!chunks.empty() && out.size() < maxRecords) {
            std::vector<ConsoleRecord>& front = chunks.front();
            const size_t n = std::min(maxRecords - out.size(), front.size() - chunkOffset);
            for (size_t i = 0; i < n; ++i)
                out.push_back(std::move(front[chunkOffset + i]));
            chunkOffset += n;
            if (chunkOffset == front.size()) {
                chunks.pop_front();
                chunkOffset = 0;
            }
        }
        done = ended && chunks.empty();
        ok = endOk;
        error = endError;
    }
    // Notified after the lock is released, so a worker waiting in hand() can push its chunk.
    chunkTaken.notify_all();
    if (done && !finishedSent) {
        finishedSent = true;
        // The worker has already set ended, so the join only waits for run() to return.
        if (worker.joinable())
            worker.join();
        const bool cancelled = stopping.load();
        // Queued, so a caller that takes the last records sees them before the end.
        QMetaObject::invokeMethod(
            this, [this, ok, cancelled, error] { emit finished(ok, cancelled, error); },
            Qt::QueuedConnection);
    }
    return out;
}

ConsoleLogReader::Totals ConsoleLogReader::totals() const
{
    std::lock_guard<std::mutex> locker(chunksLock);
    return counts;
}
