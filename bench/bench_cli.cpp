// A production bench's cycle with brelvik-cli against converter-sim: a full import (every
// parameter the file changes), its verification and the save, each timed from the
// command's start to its exit and set against the protocol's floor: every request of a bulk
// transfer paced by 50 ms, plus the converter's answer delays measured on the simulator's
// bus log, plus the pause a save waits for the converter to store its parameters.
// Usage: bench_cli [--rounds N]
#include "parameters/parametercommunication.h"
#include "sim/simparameters.h"
#include "simprocess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kParamReqId = 0x8300000;
constexpr uint32_t kParamValId = 0x8D00000;
// The CAN address, time-out and bitrate stay as they are: the bench must keep its link.
constexpr int kCanAddrId = 57;
constexpr int kCanBitrateId = 59;

struct Exchange
{
    int bulkRequests = 0;
    int saves = 0;
    double answerSeconds = 0;
    // A save's answer comes while the engine waits its pause; the longer of the two counts.
    double saveSeconds = 0;
};

// Requests the command sent after `from` (bus-log seconds) and their answer delays. A bulk
// request is paced; the serial-number read of every command and the save are not.
Exchange exchangesSince(SimProcess& sim, double from)
{
    sim.command("release all"); // the log then holds every frame up to the answer
    Exchange e;
    double pending = -1;
    bool pendingSave = false;
    int singles = 0;
    for (const BusLogLine& line : sim.readLog()) {
        if (line.seconds < from)
            continue;
        if (line.identifier == kParamReqId && line.node == QLatin1String("pcan-usb1")) {
            const uint8_t action = line.data.isEmpty() ? 0 : uint8_t(line.data[0]);
            const uint16_t id = line.data.size() >= 3
                                    ? uint16_t(uint8_t(line.data[1]) | uint8_t(line.data[2]) << 8)
                                    : 0;
            pendingSave = action == ParameterCommunication::Save;
            if (pendingSave)
                ++e.saves;
            else if (action == ParameterCommunication::Read && id == 2 && singles == 0)
                ++singles; // the serial number, read once at the start
            else
                ++e.bulkRequests;
            pending = line.seconds;
        } else if (line.identifier == kParamValId && pending >= 0) {
            const double answer = line.seconds - pending;
            if (pendingSave)
                e.saveSeconds += qMax(answer, ParameterCommunication::kSavePauseMs / 1000.0);
            else
                e.answerSeconds += answer;
            pending = -1;
        }
    }
    return e;
}

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString writeFile(const QString& path, const QVector<uint32_t>& values)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("HMI version :,v00.00.02.09,\nParameter Id,Value,\n");
        for (int i = 0; i < values.size(); ++i)
            f.write(QStringLiteral("%1,%2,\n").arg(i).arg(values[i], 0, 16).toUpper().toLatin1());
    }
    return path;
}

bool timeCommand(SimProcess& sim, const char* name, const QStringList& args, double* total,
                 double* totalFloor)
{
    const double from = nowSeconds();
    QElapsedTimer clock;
    clock.start();
    QProcess cli;
    cli.setProgram(QString::fromLocal8Bit(qgetenv("BRELVIK_BIN_DIR")) + "/brelvik-cli");
    cli.setArguments(args);
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
    cli.start();
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit %d)\n", name, cli.exitCode());
        return false;
    }
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const Exchange e = exchangesSince(sim, from);
    const double floor = e.bulkRequests * ParameterCommunication::kBulkPacingMs / 1000.0 +
                         e.saves * ParameterCommunication::kSavePauseMs / 1000.0 + e.answerSeconds;
    const int requests = e.bulkRequests + e.saves;
    std::printf("%-7s %4d requests  %6.3f s  answers %5.2f ms each  floor %6.3f s  ratio %.4f\n",
                name, requests, elapsed, requests ? 1000.0 * e.answerSeconds / requests : 0.0,
                floor, floor > 0 ? elapsed / floor : 0.0);
    *total += elapsed;
    *totalFloor += floor;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The simulator's sockets and the settings file in a scratch folder, never the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QByteArray home = QFile::encodeName(scratch.path());
    const QByteArray run = home + "/run";
    QDir().mkpath(QString::fromLocal8Bit(run));
    QFile::setPermissions(QString::fromLocal8Bit(run),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", run.constData(), 1);
    if (qgetenv("BRELVIK_BIN_DIR").isEmpty())
        ::setenv("BRELVIK_BIN_DIR", QFile::encodeName(QFileInfo(argv[0]).absolutePath()), 1);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Bench cycles to time (default 1).", "N", "1"});
    parser.process(app);
    const int rounds = qMax(1, parser.value("rounds").toInt());

    SimProcess sim;
    if (!sim.start(scratch.filePath("bus.log"))) {
        std::fprintf(stderr, "converter-sim did not start\n");
        return 1;
    }
    const QVector<uint32_t> defaults = simparams::defaults(simparams::Setup{});
    double total = 0;
    double totalFloor = 0;
    for (int round = 0; round < rounds; ++round) {
        // Every other round changes every value the bench may change, then puts them back.
        QVector<uint32_t> values = defaults;
        for (int i = 0; i < values.size(); ++i) {
            if (round % 2 == 0 && (i < kCanAddrId || i > kCanBitrateId))
                values[i] += 1;
        }
        const QString file = writeFile(scratch.filePath("reference.csv"), values);
        const QString log = scratch.filePath("bench.log");
        if (!timeCommand(sim, "import", {"--log", log, "params", "import", "--yes", file}, &total,
                         &totalFloor) ||
            !timeCommand(sim, "verify", {"--log", log, "params", "verify", file}, &total,
                         &totalFloor) ||
            !timeCommand(sim, "save", {"--log", log, "params", "save"}, &total, &totalFloor)) {
            return 1;
        }
    }
    std::printf("cycle   %d round(s)  %6.3f s  floor %6.3f s  ratio %.4f\n", rounds, total,
                totalFloor, totalFloor > 0 ? total / totalFloor : 0.0);
    return 0;
}
