// A recorded bus put back on the virtual bus: the frames of a candump log at their recorded
// pace (scaled by a speed), once or in a loop, so the program can be shown a field trace as if
// the converter were there.
#ifndef BRELVIK_SIM_REPLAYNODE_H
#define BRELVIK_SIM_REPLAYNODE_H

#include "sim/virtualbus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

class ReplayNode : public QObject, public BusNode
{
    Q_OBJECT
public:
    struct Entry
    {
        int64_t timeUs = 0; // the log's clock
        CanMessage message;
    };
    struct Log
    {
        QVector<Entry> entries;
        int malformedLines = 0; // neither blank nor a frame line
        int programFrames = 0;  // frames the program itself sends, left out
    };
    // A log larger than this is refused before it is read (about six million lines).
    static constexpr qint64 kMaxLogBytes = qint64(256) << 20;

    // Reads a regular file of at most kMaxLogBytes. The frames this program's side sends
    // (control, requests) are left out: replayed, they would only echo the program's role.
    // False with a reason when the file cannot be read or holds no frame to replay.
    static bool load(const QString& path, Log* log, QString* error);

    ReplayNode(Log log, double speed, bool loop, VirtualBus* bus, QObject* parent = nullptr);
    ~ReplayNode() override;

    QString nodeName() const override { return QStringLiteral("replay"); }
    bool isOpen() const override { return true; }
    int bitrateKbit() const override { return bus->bitrateKbit(); }
    void deliver(const CanMessage&) override {}

    quint64 sent() const { return count; }
    bool isFinished() const { return finished; }
    int malformedLines() const { return log.malformedLines; }

signals:
    // The last frame went out (never with a loop).
    void replayFinished();

private:
    void tick();

    VirtualBus* bus;
    Log log;
    double speed;
    bool loop;
    int next = 0;
    quint64 count = 0;
    bool finished = false;
    // Log time of the pass's first frame, and the elapsed time at which the pass started.
    int64_t passStartUs = 0;
    int64_t passOffsetUs = 0;
    QElapsedTimer clock;
    QTimer timer;
};

#endif
