// How long the bulk read and the bulk write of the converter's parameters take against
// converter-sim, as a ratio of the protocol's floor: every request paced by 50 ms plus the
// converter's answer delay, both measured on the simulator's bus log.
// Usage: bench_parameters [--rounds N]
#include "app/application.h"
#include "app/mainwindow.h"
#include "benchwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "parameters/parametercommunication.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr uint32_t kParamReqId = 0x8300000;
constexpr uint32_t kParamValId = 0x8D00000;

// Requests sent after `from` (bus-log seconds) and the sum of their answer delays.
struct Exchange
{
    int requests = 0;
    double answerSeconds = 0;
};

Exchange exchangesSince(SimProcess& sim, double from)
{
    sim.command("release all"); // the log then holds every frame up to the answer
    Exchange e;
    double pending = -1;
    for (const BusLogLine& line : sim.readLog()) {
        if (line.seconds < from)
            continue;
        if (line.identifier == kParamReqId && line.node == QLatin1String("pcan-usb1")) {
            ++e.requests;
            pending = line.seconds;
        } else if (line.identifier == kParamValId && pending >= 0) {
            e.answerSeconds += line.seconds - pending;
            pending = -1;
        }
    }
    return e;
}

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void report(const char* name, double elapsed, const Exchange& e)
{
    const double floor =
        e.requests * ParameterCommunication::kBulkPacingMs / 1000.0 + e.answerSeconds;
    std::printf("%-11s %4d requests  %6.3f s  answers %6.1f ms each  floor %6.3f s  "
                "ratio %.4f\n",
                name, e.requests, elapsed, e.requests ? 1000.0 * e.answerSeconds / e.requests : 0.0,
                floor, floor > 0 ? elapsed / floor : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!useScratchEnvironment(scratch))
        return 1;

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Bulk reads and writes to time (default 1 each).", "N", "1"});
    parser.process(app);
    const int rounds = qMax(1, parser.value("rounds").toInt());

    SimProcess sim;
    if (!startSimulator(sim, scratch))
        return 1;
    LangInfo lang;
    auto* window = new SilentWindow(&lang);
    window->show();
    wait(500);
    // Writes are accepted in settings mode only.
    if (auto* button = window->findChild<QPushButton*>("maintenanceButton"))
        button->click();
    Field& mode = catalogueFrame(ObjSetpointInfos)->fields[0];
    for (int i = 0; i < 50 && mode.getter() != 4; ++i)
        wait(100);
    if (mode.getter() != 4) {
        std::fprintf(stderr, "the converter does not enter settings mode\n");
        return 1;
    }

    ParameterManager* manager = window->parameterManagerObject();
    // The bench takes the results itself; the menu's controller would ask for a file.
    QObject::disconnect(manager, nullptr, window->parameterController(), nullptr);
    QVector<uint32_t> values;
    QEventLoop loop;
    QObject::connect(manager, &ParameterManager::DownloadAllParametersFinished, &loop,
                     [&](QVector<uint32_t> v) {
                         values = v;
                         loop.quit();
                     });
    QObject::connect(manager, &ParameterManager::UploadParameterArrayFinished, &loop,
                     &QEventLoop::quit);
    for (int round = 0; round < rounds; ++round) {
        double from = nowSeconds();
        QElapsedTimer clock;
        clock.start();
        emit manager->DownloadAllParameters();
        loop.exec();
        double elapsed = clock.nsecsElapsed() / 1e9;
        report("bulk read", elapsed, exchangesSince(sim, from));

        from = nowSeconds();
        clock.start();
        emit manager->UploadParameterArray(values); // the converter's own values: no change
        loop.exec();
        elapsed = clock.nsecsElapsed() / 1e9;
        report("bulk write", elapsed, exchangesSince(sim, from));
    }

    delete window;
    CanStack_Close();
    return 0;
}
