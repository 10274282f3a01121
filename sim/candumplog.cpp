/*
 * Writes bus frames as candump log lines. write formats each frame with the current wall-clock
 * time and appends it to a memory buffer. flush writes the whole buffer in one call; the 100 ms
 * timer started by open and the destructor both call it. Until open succeeds, write and flush do
 * nothing.
 */
#include "sim/candumplog.h"

#include <cstdio>
#include <ctime>

CandumpLog::CandumpLog(QObject* parent) : QObject(parent)
{
    flushTimer.setInterval(100);
    connect(&flushTimer, &QTimer::timeout, this, &CandumpLog::flush);
}

CandumpLog::~CandumpLog()
{
    flush();
}

bool CandumpLog::open(const QString& path, QString* error)
{
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    flushTimer.start();
    return true;
}

QByteArray CandumpLog::formatLine(qint64 epochUs, const QString& node, const CanMessage& m)
{
    static const char hex[] = "0123456789ABCDEF";
    char head[40];
    // The time is split into whole seconds and six microsecond digits; for example, 5000042 µs
    // becomes "(5.000042) ".
    const int n = std::snprintf(head, sizeof head, "(%lld.%06lld) ", (long long)(epochUs / 1000000),
                                (long long)(epochUs % 1000000));
    QByteArray line(head, n);
    line += node.toUtf8();
    line += ' ';
    // The body holds at most 8 identifier digits, '#', and 16 data digits. The loop stops after 8
    // data bytes even when length is larger, so the body cannot overflow.
    char body[8 + 1 + 16 + 2];
    int p = 0;
    // For id 0x123, an extended frame prints "00000123" and a standard frame prints "123".
    const int idDigits = m.extended ? 8 : 3;
    for (int i = idDigits - 1; i >= 0; --i)
        body[p++] = hex[(m.id >> (4 * i)) & 0xF];
    body[p++] = '#';
    if (m.remote) {
        body[p++] = 'R';
    } else {
        for (int i = 0; i < m.length && i < 8; ++i) {
            body[p++] = hex[m.data[i] >> 4];
            body[p++] = hex[m.data[i] & 0xF];
        }
    }
    line.append(body, p);
    return line;
}

void CandumpLog::write(const QString& node, const CanMessage& m)
{
    if (!file.isOpen())
        return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    buffer += formatLine(qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000, node, m);
    buffer += '\n';
}

void CandumpLog::flush()
{
    if (!file.isOpen() || buffer.isEmpty())
        return;
    // A failed write is reported only once, and the buffer is cleared anyway so it does not keep
    // growing.
    if (file.write(buffer) != buffer.size() && !failed) {
        failed = true;
        std::fprintf(stderr, "converter-sim: cannot write the log: %s\n",
                     qPrintable(file.errorString()));
    }
    buffer.clear();
}
