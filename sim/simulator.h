// Everything converter-sim runs: the bus, its adapters, the converter, the load generator,
// the log and the status file, and the operator's commands.
#ifndef BRELVIK_SIM_SIMULATOR_H
#define BRELVIK_SIM_SIMULATOR_H

#include "sim/simoptions.h"
#include "sim/virtualbus.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVector>

class AdapterEndpoint;
class CandumpLog;
class ConverterNode;
class FloodNode;
class ReplayNode;
class TcpEndpoint;

class Simulator : public QObject
{
    Q_OBJECT
public:
    explicit Simulator(const SimOptions& options, QObject* parent = nullptr);
    ~Simulator() override;

    // Creates the runtime directory, the sockets, the converter and the files. False with a
    // reason when something cannot be set up; what did start goes with the destructor.
    bool start(QString* error);

    // Runs one command line; the answer is "ok", "error: …" or, for "status", the JSON.
    // Sets `quit` for "quit". The log is flushed before the answer, so whoever waited for
    // the answer finds every frame up to it in the log.
    QString command(const QString& line, bool* quit);

    QJsonObject status() const;
    VirtualBus& bus() { return virtualBus; }
    ConverterNode* converterNode() const { return converter; }
    TcpEndpoint* tcpEndpoint() const { return tcp; }
    AdapterEndpoint* adapter(const QString& name) const;
    ReplayNode* replayNode() const { return replay; }

private:
    QString runCommand(const QString& line, bool* quit);
    void writeStatus();

    SimOptions opts;
    VirtualBus virtualBus;
    QVector<AdapterEndpoint*> adapters;
    TcpEndpoint* tcp = nullptr;
    ConverterNode* converter = nullptr;
    FloodNode* flood = nullptr;
    ReplayNode* replay = nullptr;
    CandumpLog* log = nullptr;
    QTimer statusTimer;
};

#endif
