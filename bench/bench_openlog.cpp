// Opening a candump log of a million lines in the console, as a service engineer opens a
// trace from the field: how long it takes, how much memory it holds at its peak, and how long
// the event loop (which also runs the 20 ms commands) ever waits meanwhile.
// Usage: bench_openlog [--lines N]   (run by hand; prints its figures)
#include "can/framecatalogue.h"
#include "console/consolecontroller.h"
#include "console/consolemodel.h"
#include "console/consolewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory now and at its peak, in KiB, from /proc/self/status.
qint64 statusKiB(const char* key)
{
    // The whole status file is read and scanned for the line that starts with the key. A key that
    // is not found gives -1, as does a file that cannot be opened, as on systems without /proc.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray makeLog(int lines)
{
    // The converter's status frames with changing values, one unknown frame in ten.
    const char* const templates[] = {"03300000#%02X01%02X020000A401", "04800000#E803%02X0A%02X",
                                     "06F00000#02E8030000%02X00", "1F000000#0000%02X000000%02X00",
                                     "18F000FE#%02X%02X"};
    QByteArray text;
    // At 44 bytes a line this is only an estimate: longer lines simply grow the array past the
    // reserve.
    text.reserve(qsizetype(lines) * 44);
    char line[96];
    for (int i = 0; i < lines; ++i) {
        // Every tenth line (i % 10 == 9) takes template 4, the unknown frame, and the others cycle
        // through 0 to 3. For example, i = 9 gives 4 and i = 10 gives 2.
        const int kind = i % 10 == 9 ? 4 : i % 4;
        // Timestamps advance by 1 ms a line: i = 1234 gives "(1700000001.234000) can0 ".
        const int head = std::snprintf(line, sizeof line, "(%d.%06d) can0 ", 1700000000 + i / 1000,
                                       (i % 1000) * 1000);
        // The low and high bytes of i fill the template's %02X slots. Templates with a single slot
        // leave the second argument unused.
        std::snprintf(line + head, sizeof line - size_t(head), templates[kind], i & 0xFF,
                      (i >> 8) & 0xFF);
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption linesOption("lines", "Lines in the log (default 1000000).", "N",
                                         "1000000");
    parser.addOption(linesOption);
    parser.addHelpOption();
    parser.process(app);
    const int lines = parser.value(linesOption).toInt();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("field.log"));
    {
        QFile f(path);
        // The file is closed when this scope ends, so the whole log is on disk before the console
        // opens it.
        if (!f.open(QIODevice::WriteOnly) || f.write(makeLog(lines)) < 0) {
            std::fprintf(stderr, "bench_openlog: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const qint64 fileKiB = QFile(path).size() / 1024;

    QVector<Frame*> tx;
    QVector<Frame*> rx;
    // Frames are split by their received flag into the two lists the controller takes.
    for (Frame* f : frameCatalogue())
        (f->received ? rx : tx).append(f);
    QWidget window;
    window.resize(1024, 700);
    auto* controller = new ConsoleController(tx, rx, &window);
    ConsoleWidget* console = controller->consoleWidget();
    console->findChild<QCheckBox*>("displayAllRx")->setChecked(true);
    console->findChild<QCheckBox*>("displayAllTx")->setChecked(true);
    console->setParent(&window);
    console->resize(window.size());
    window.show();
    // Lets the window show and lay out before the baseline memory reading, so setup is not counted
    // as growth from the log.
    QApplication::processEvents();

    const qint64 rssBefore = statusKiB("VmRSS:");
    // A 5 ms timer: every gap beyond its period is a wait of the event loop.
    std::vector<qint64> gapsUs;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    // Each tick stores the microseconds since the previous one. With a 5 ms period, 5000 means no
    // wait, and 80000 means the loop was held about 75 ms.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        gapsUs.push_back(sinceTick.nsecsElapsed() / 1000);
        sinceTick.restart();
    });
    // The spy is attached before openLog, so a logOpened emitted at once is still caught.
    QSignalSpy opened(controller, &ConsoleController::logOpened);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    tick.start(5);
    controller->openLog(path);
    // Events are pumped until logOpened arrives or 600000 ms pass. WaitForMoreEvents blocks
    // between events rather than spinning.
    while (opened.isEmpty() && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The time is taken before the last processEvents, so it leaves out the view's final batch.
    const qint64 ms = clock.elapsed();
    tick.stop();
    // The view's last batch.
    QApplication::processEvents();
    // VmHWM is the process's peak resident size since start, so it covers the whole open.
    const qint64 peak = statusKiB("VmHWM:");
    const qint64 rssAfter = statusKiB("VmRSS:");

    // After sorting, the longest gap is the last element and p99 is at index size*99/100; for 2000
    // ticks that is index 1980.
    std::sort(gapsUs.begin(), gapsUs.end());
    const double longest = gapsUs.empty() ? 0 : gapsUs.back() / 1000.0;
    const double p99 = gapsUs.empty() ? 0 : gapsUs[gapsUs.size() * 99 / 100] / 1000.0;
    const ConsoleModel* model = console->lines();
    std::printf("log: %d lines, %lld KiB\n", lines, static_cast<long long>(fileKiB));
    // opened[0][0] is the first argument of the first logOpened emission, read as the success
    // flag.
    std::printf("opened: %s in %.2f s, %.0f lines/s; %d lines kept, %lld dropped as the oldest\n",
                opened.isEmpty() ? "NOT FINISHED" : (opened[0][0].toBool() ? "yes" : "FAILED"),
                ms / 1000.0, ms > 0 ? lines * 1000.0 / ms : 0.0, model->lineCount(),
                static_cast<long long>(model->droppedCount()));
    std::printf("event loop: longest wait %.1f ms (goal <= 100), p99 %.1f ms, over %zu ticks\n",
                longest, p99, gapsUs.size());
    // The ratio divides peak growth by the file size plus lineCount × sizeof(ConsoleRecord), both
    // in KiB.
    std::printf(
        "memory: %lld KiB before, %lld KiB after, peak %lld KiB; peak growth %lld KiB "
        "= %.2f x (file %lld KiB + kept records %lld KiB)\n",
        static_cast<long long>(rssBefore), static_cast<long long>(rssAfter),
        static_cast<long long>(peak), static_cast<long long>(peak - rssBefore),
        double(peak - rssBefore) /
            double(fileKiB + qint64(model->lineCount()) * qint64(sizeof(ConsoleRecord)) / 1024),
        static_cast<long long>(fileKiB),
        static_cast<long long>(qint64(model->lineCount()) * qint64(sizeof(ConsoleRecord)) / 1024));
    // Exits with 1 when the open never finished or reported failure, and with 0 otherwise.
    return opened.isEmpty() || !opened[0][0].toBool() ? 1 : 0;
}
