/*
 * Loads a candump text log into memory and replays its frames on the virtual bus. load() reads and
 * filters the file into a Log, dropping malformed lines and frames the program itself sends. The
 * node then owns that Log, and a 2 ms timer drives tick(), which transmits every entry whose
 * scaled log time has come on a monotonic clock started at construction. With looping, each pass
 * is shifted by an accumulated offset.
 */
#include "sim/replaynode.h"

#include "can/candumpformat.h"
#include "can/framecatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Base identifiers (node address byte cleared) of the frames the program sends.
QSet<uint32_t> programIdentifiers()
{
    QSet<uint32_t> ids;
    // Only catalogue frames not marked received are collected. Their low byte is cleared, so a
    // match ignores the node address.
    for (const Frame* f : frameCatalogue()) {
        if (!f->received)
            ids.insert(f->identifier & ~0xFFu);
    }
    return ids;
}

} // namespace

bool ReplayNode::load(const QString& path, Log* log, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    if (info.size() > kMaxLogBytes) {
        *error = QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(kMaxLogBytes >> 20);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QSet<uint32_t> program = programIdentifiers();
    // Frames are gathered in this local Log and moved out only on success, so *log is untouched on
    // any failure.
    Log read;
    char line[CANDUMP_LINE_MAX + 3];
    qint64 total = 0;
    while (!file.atEnd()) {
        const qint64 n = file.readLine(line, sizeof line);
        if (n < 0)
            break;
        total += n;
        if (total > kMaxLogBytes)
            break; // the file grew while it was read
        // A read that fills the buffer without ending in a newline means the line did not fit. The
        // inner loop reads further chunks until one ends the line, and the whole line counts once
        // as malformed.
        if (n == qint64(sizeof line) - 1 && line[n - 1] != '\n') {
            // Longer than any frame line: skip the rest of it.
            ++read.malformedLines;
            while (!file.atEnd() && file.readLine(line, sizeof line) == qint64(sizeof line) - 1 &&
                   line[sizeof line - 2] != '\n') {
            }
            continue;
        }
        CandumpRecord r;
        if (!Candump_ParseLine(line, size_t(n), &r)) {
            bool blank = true;
            for (qint64 i = 0; i < n; ++i)
                blank = blank &&
                        (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n');
            if (!blank)
                ++read.malformedLines;
            continue;
        }
        // Only extended identifiers are matched against the program's frames; standard frames are
        // always kept.
        if (r.extended && program.contains(r.id & ~0xFFu)) {
            ++read.programFrames;
            continue;
        }
        Entry e;
        e.timeUs = r.timeUs;
        e.message.id = r.id;
        e.message.extended = r.extended != 0;
        e.message.remote = r.remote != 0;
        e.message.length = r.length;
        std::copy(r.data, r.data + CANDUMP_DATA_MAX, e.message.data);
        read.entries.append(e);
    }
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (read.entries.isEmpty()) {
        *error = QStringLiteral("%1 holds no frame to replay (%2 malformed lines, %3 frames of the "
                                "program)")
                     .arg(path)
                     .arg(read.malformedLines)
                     .arg(read.programFrames);
        return false;
    }
    // A log merged from several sources may step back in time: keep the order of the file,
    // but never wait for a time already passed.
    *log = std::move(read);
    return true;
}

// A speed of zero or less falls back to 1. Times are measured from the first entry, so a log
// starting at any clock value plays from construction onward.
ReplayNode::ReplayNode(Log l, double s, bool lp, VirtualBus* b, QObject* parent)
    : QObject(parent), bus(b), log(std::move(l)), speed(s > 0 ? s : 1.0), loop(lp)
{
    bus->attach(this);
    passStartUs = log.entries.isEmpty() ? 0 : log.entries.first().timeUs;
    clock.start();
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(2);
    connect(&timer, &QTimer::timeout, this, &ReplayNode::tick);
    timer.start();
}

ReplayNode::~ReplayNode()
{
    bus->detach(this);
}

void ReplayNode::tick()
{
    const int64_t elapsedUs = clock.nsecsElapsed() / 1000;
    while (next < log.entries.size()) {
        const Entry& e = log.entries[next];
        // A frame is due at the pass offset plus its log time since the pass's first frame,
        // divided by the speed. At speed 2, a frame 500 ms into the log goes out 250 ms into the
        // pass. Every frame already due goes out in this tick, so a late timer sends a burst.
        const int64_t dueUs = passOffsetUs + int64_t(double(e.timeUs - passStartUs) / speed);
        if (dueUs > elapsedUs)
            return;
        bus->transmit(this, e.message);
        ++count;
        ++next;
    }
    if (!loop) {
        timer.stop();
        finished = true;
        emit replayFinished();
        return;
    }
    // The next pass starts one average frame interval after the last frame.
    const int n = log.entries.size();
    const int64_t spanUs = log.entries.last().timeUs - passStartUs;
    // For example, 11 frames over 1 s give a 100 ms gap, so the next pass starts 1.1 s / speed
    // after this one. A single frame repeats every 100 ms / speed.
    const int64_t gapUs = n > 1 ? qMax<int64_t>(1000, spanUs / (n - 1)) : 100000;
    // The offset is added to the previous schedule rather than read from the clock, so a late tick
    // does not shift later passes.
    passOffsetUs += int64_t(double(qMax<int64_t>(0, spanUs) + gapUs) / speed);
    next = 0;
}
