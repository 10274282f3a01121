// converter-sim's operator commands on arbitrary lines, against a running simulator with its
// converter and adapter: every line gets "ok", "error: ..." or the status/help text, and the
// simulator still answers "status" afterwards.
#include "sim/simulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

Simulator* g_sim = nullptr;

bool answered(const QString& a)
{
    return a.isEmpty() || a == QLatin1String("ok") || a.startsWith(QLatin1String("error: ")) ||
           a.startsWith(QLatin1Char('{')) || a.startsWith(QLatin1String("Commands"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SimOptions options;
    options.adapters << QStringLiteral("pcan-usb1");
    g_sim = new Simulator(options);
    QString error;
    if (!runtime.isValid() || !g_sim->start(&error)) {
        fprintf(stderr, "fuzz_simcommand: %s\n", qPrintable(error));
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    bool quit = false;
    const QString answer = g_sim->command(line, &quit);
    if (!answered(answer))
        abort();
    // Let the converter run a little between commands, as the event loop would.
    QCoreApplication::processEvents();
    if (!g_sim->command(QStringLiteral("status"), &quit).startsWith(QLatin1Char('{')))
        abort();
    return 0;
}
