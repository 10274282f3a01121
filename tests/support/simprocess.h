// converter-sim as a child process of a test, driven without blocking the test's event loop.
#ifndef BRELVIK_TESTS_SIMPROCESS_H
#define BRELVIK_TESTS_SIMPROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

struct BusLogLine
{
    double seconds = 0;
    QString node;
    uint32_t identifier = 0;
    QByteArray data;
};

class SimProcess
{
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Makes $XDG_RUNTIME_DIR private (the adapters refuse anything else).
    static bool prepareRuntimeDir();

    // Starts converter-sim with a bus log at logPath and waits for its ready line.
    bool start(const QString& logPath, const QStringList& extraArgs = {});
    // Sends one standard-input command and waits for its "ok" answer.
    bool command(const QByteArray& line);
    void quit();

    QString logPath() const { return log; }
    qint64 processId() const { return process.processId(); }
    QVector<BusLogLine> readLog() const;
    // Frames of one identifier that came from `node` ("" for any).
    QVector<BusLogLine> framesOf(uint32_t identifier, const QString& node = QString()) const;

private:
    bool waitForOutput(const QByteArray& needle, int timeoutMs);

    QProcess process;
    QByteArray output;
    QString log;
};

#endif
