// What the benchmarks share: the main window with its message boxes on standard error, and
// a wait that keeps the event loop turning.
#ifndef BRELVIK_BENCH_BENCHWINDOW_H
#define BRELVIK_BENCH_BENCHWINDOW_H

#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

class SilentWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;

protected:
    void showMessage(int, const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(title), qPrintable(text));
    }
};

inline void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A private bus and settings directory, so that a bench neither joins a running bus nor
// touches the user's settings; offscreen unless a platform is named. Before the application.
inline bool useScratchEnvironment(const QTemporaryDir& scratch)
{
    if (!scratch.isValid())
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", scratch.filePath("home").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.filePath("run").toLocal8Bit());
    return QDir().mkpath(scratch.filePath("home"));
}

// converter-sim on the private bus with its log in the scratch directory and `args`, and the
// program's CAN stack over the real adapter layer. Prints why when it fails.
inline bool startSimulator(SimProcess& sim, const QTemporaryDir& scratch,
                           const QStringList& args = {"--adapter", "pcan-usb1"})
{
    if (qEnvironmentVariableIsEmpty("BRELVIK_BIN_DIR"))
        qputenv("BRELVIK_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    if (!SimProcess::prepareRuntimeDir()) {
        std::fprintf(stderr, "cannot prepare the runtime directory\n");
        return false;
    }
    if (!sim.start(scratch.filePath("bus.log"), args)) {
        std::fprintf(stderr, "converter-sim does not start\n");
        return false;
    }
    registerBrelvikMetaTypes();
    CanStack_SetAdapter(Can_LayerOps());
    return true;
}

// The program at 1 Mbit/s (bitrate code 5), as "Changer le débit" would set it, for the
// benchmarks that load a full-rate bus. Prints why when it fails.
inline bool openAdapterAt1Mbit()
{
    CanStack_SetBitrateCode(5);
    if (!CanStack_Init()) {
        std::fprintf(stderr, "the program cannot open the simulator's adapter\n");
        return false;
    }
    return true;
}

#endif
