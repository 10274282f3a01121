// What the benchmarks that run the main window share: a window whose boxes go to standard
// error instead of a modal loop, a private home and bus directory, and a plain wait.
#ifndef BRELVIK_BENCH_BENCHWINDOW_H
#define BRELVIK_BENCH_BENCHWINDOW_H

#include "app/mainwindow.h"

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

// The offscreen platform unless a display is asked for, and a private bus and settings
// directory, so a benchmark neither joins a running bus nor touches the user's settings.
inline void usePrivateHome(const QTemporaryDir& scratch)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", scratch.filePath("home").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.filePath("run").toLocal8Bit());
    QDir().mkpath(scratch.filePath("home"));
}

#endif
