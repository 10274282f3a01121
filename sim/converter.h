// The simulated converter: its state machine, its answers to the parameter protocol, its
// periodic frames and its measurement chains over the plant. Time comes in as milliseconds
// from the caller, so the logic runs the same under a test's clock and the event loop's.
#ifndef BRELVIK_SIM_CONVERTER_H
#define BRELVIK_SIM_CONVERTER_H

#include "sim/canmessage.h"
#include "sim/measurementchain.h"
#include "sim/plant.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

class Converter
{
public:
    enum State : uint32_t
    {
        Emergency = 0,
        Standby = 1,
        Running = 2,
        Powerdown = 3,
        Settings = 4,
        Maintenance = 5,
    };
    enum class Word
    {
        Errors1,
        Errors2,
        Warnings
    };

    static constexpr uint32_t DefaultMaintenanceKey = 0x7A3C19E5;
    static constexpr uint32_t ComIsLost = 0x400; // bit of "errors2"

    struct Options
    {
        uint8_t address = 0;
        bool doubleProduct = false;
        uint32_t maintenanceKey = DefaultMaintenanceKey;
        uint32_t paramFailFrom = 129; // identifiers from here up answer Failure
        bool noBuckParams = false;
        QString paramsPath; // empty: saves are kept in memory only
        int periodMs = 100;
        int saveDelayMs = 300;
    };
    using Sink = std::function<void(const CanMessage&)>;

    Converter(const Options& options, const QVector<uint32_t>& parameters, Sink sink);

    // A frame heard on the bus.
    void handleFrame(const CanMessage& m, qint64 nowMs);
    // Advances the plant and the timers to `nowMs` and sends the periodic frames when due.
    void poll(qint64 nowMs);

    // Control from the operator of the simulator.
    void setSilent(bool silent);
    bool isSilent() const { return silent; }
    // A raised error cause latches its bit until an alarm reset after the cause is cleared;
    // a warning follows its cause directly.
    void raiseCause(Word w, uint32_t mask);
    void clearCause(Word w, uint32_t mask);
    // Pins the true value of a measurement ("vHigh1", …, "iLow2", "inTemp", "outTemp",
    // "inTemp2", "outTemp2") in V, A or °C; false for an unknown name.
    bool pin(const QString& name, double value);
    bool release(const QString& name); // "all" releases every pin
    // Pins a measurement to a straight line from `from` to `to` over `seconds`, counted from
    // the next poll; the value then stays pinned at `to`. A release or a new pin ends it.
    bool ramp(const QString& name, double from, double to, double seconds);
    // A refused identifier answers every "update" (or "read") with Failure and keeps its
    // value.
    void refuseWrites(uint32_t id, bool refuse);
    void refuseReads(uint32_t id, bool refuse);
    // A lost identifier applies every "update" but its answer never reaches the bus.
    void loseWriteAnswers(uint32_t id, bool lose);
    void acceptAll()
    {
        refusedWrites.clear();
        refusedReads.clear();
        lostWriteAnswers.clear();
    }
    Plant& plant() { return model; }

    // Observation.
    State state() const { return current; }
    uint32_t word(Word w) const;
    uint32_t parameter(uint32_t id) const;
    const QVector<uint32_t>& parameters() const { return params; }
    double trueValue(chains::Chain c) const;     // V or A
    uint32_t reportedRaw(chains::Chain c) const; // 0.1 V or 0.1 A as in the frames
    QVector<CanMessage> periodicFrames() const;
    QJsonObject status() const;
    static QString stateName(State s);

private:
    void send(const CanMessage& m);
    void sendPeriodic();
    void handleParamReq(const QVector<uint32_t>& v, qint64 nowMs);
    void answer(uint32_t id, uint32_t value, bool ok);
    void enter(State s, qint64 nowMs);
    // An error word's causes: the raised ones plus the watchdog's loss of communication.
    uint32_t errorCause(int word) const;
    void latchErrors(qint64 nowMs);
    bool knownParameter(uint32_t id) const;
    bool isBuck() const { return converterMode == 1; }
    double trueMilli(chains::Chain c) const;
    double readingMilli(chains::Chain c) const;
    int currentSign(chains::Chain c) const;
    uint32_t gainId(chains::Chain c) const;
    uint32_t offsetId(chains::Chain c) const;
    int32_t temperature(int which) const;
    CanMessage frame(int index) const;

    Options opts;
    QVector<uint32_t> params;
    Sink sink;
    Plant model;

    State current = Standby;
    bool silent = false;
    uint32_t converterMode = 0;
    uint32_t controlType = 0;
    uint32_t startCommand = 0;
    uint32_t setpoint = 0;
    uint32_t currentLimit = 0;
    bool startBlocked = false; // after an emergency, until a control frame without start
    uint32_t modeWarnings = 0; // mode change refused while running
    uint32_t calTarget = 0;

    // Raised and cleared only by the simulator's operator: a "comIsLost" raised here holds
    // however many "control" frames arrive.
    uint32_t causes[3] = {0, 0, 0};
    // The converter's own watchdog: set when "control" stops, cleared by the next one.
    bool comTimedOut = false;
    uint32_t latched[2] = {0, 0};
    uint32_t disabled[2] = {0, 0};

    bool controlSeen = false; // the communication watchdog starts with the first "control"
    qint64 lastControlMs = 0;
    qint64 lastPollMs = -1;
    qint64 nextPeriodicMs = 0;
    qint64 powerdownSinceMs = 0;
    bool savePending = false;
    qint64 saveAtMs = 0;

    QMap<QString, double> pins;
    struct Ramp
    {
        double from = 0, to = 0;
        qint64 durationMs = 0;
        qint64 startMs = -1; // set by the first poll after the command
    };
    QMap<QString, Ramp> ramps;
    QSet<uint32_t> refusedWrites;
    QSet<uint32_t> refusedReads;
    QSet<uint32_t> lostWriteAnswers;
};

#endif
