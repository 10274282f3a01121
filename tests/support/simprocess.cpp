/*
 * Runs converter-sim from $BRELVIK_BIN_DIR as a child process that writes a bus log, talks to it
 * over standard input, and parses that log back into BusLogLine records. start and command both
 * block in waitForOutput, which gathers standard output into `output` and consumes it up to a
 * marker while the caller's event loop keeps running. command clears leftover output first, so an
 * earlier "ok" cannot answer it. quit, also run by the destructor, asks the process to exit and
 * kills it after five seconds. readLog rereads the whole file on every call, and framesOf filters
 * that.
 */
#include "simprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

SimProcess::~SimProcess()
{
    quit();
}

bool SimProcess::prepareRuntimeDir()
{
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    if (run.isEmpty() || !QDir().mkpath(QString::fromLocal8Bit(run)))
        return false;
    // mkpath has made sure the directory exists; mode 0700 leaves it readable only by its owner.
    return ::chmod(run.constData(), 0700) == 0;
}

bool SimProcess::start(const QString& logPath, const QStringList& extraArgs)
{
    log = logPath;
    // Removes the old log so readLog never returns lines from an earlier run.
    QFile::remove(log);
    process.setProgram(QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR")) + "/converter-sim");
    process.setArguments(QStringList{"--log", log} + extraArgs);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000))
        return false;
    // A process that exits before printing the ready line makes this return false at once instead
    // of after 20 s.
    return waitForOutput("converter-sim: ready\n", 20000);
}

bool SimProcess::command(const QByteArray& line)
{
    output.clear();
    process.write(line + '\n');
    return waitForOutput("ok\n", 10000);
}

void SimProcess::quit()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.write("quit\n");
    // The kill comes only after five seconds without an exit, and the two further seconds let the
    // process be reaped.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

bool SimProcess::waitForOutput(const QByteArray& needle, int timeoutMs)
{
    // Keeps the caller's event loop turning: the program under test runs in the same thread.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        output += process.readAllStandardOutput();
        const int at = output.indexOf(needle);
        if (at >= 0) {
            // Consumes everything up to and including the needle; later bytes stay for the next
            // wait.
            output.remove(0, at + needle.size());
            return true;
        }
        if (process.state() == QProcess::NotRunning)
            return false;
        // Each turn spends at most about 20 ms in events and 5 ms asleep, so the timeout is
        // checked at least every 25 ms or so.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return false;
}

QVector<BusLogLine> SimProcess::readLog() const
{
    QVector<BusLogLine> lines;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QList<QByteArray> parts = raw.split(' ');
        // The time field must have at least 3 characters because its first and last are dropped:
        // "[0.5]" gives 0.5.
        if (parts.size() != 3 || parts[0].size() < 3)
            continue;
        const int hash = parts[2].indexOf('#');
        if (hash < 0)
            continue;
        BusLogLine l;
        l.seconds = parts[0].mid(1, parts[0].size() - 2).toDouble();
        l.node = QString::fromLatin1(parts[1]);
        // Hexadecimal before the '#', bytes after it: "1A0#0102" gives identifier 0x1A0 and bytes
        // 01 02; an unreadable identifier gives 0.
        l.identifier = parts[2].left(hash).toUInt(nullptr, 16);
        l.data = QByteArray::fromHex(parts[2].mid(hash + 1));
        lines.append(l);
    }
    return lines;
}

QVector<BusLogLine> SimProcess::framesOf(uint32_t identifier, const QString& node) const
{
    QVector<BusLogLine> out;
    for (const BusLogLine& l : readLog()) {
        // An empty node matches lines from every node.
        if (l.identifier == identifier && (node.isEmpty() || l.node == node))
            out.append(l);
    }
    return out;
}
