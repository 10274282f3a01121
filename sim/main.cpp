// converter-sim: a virtual CAN bus with a simulated converter (see --help).
#include "sim/commandinput.h"
#include "sim/simoptions.h"
#include "sim/simulator.h"
#include "sim/tcpendpoint.h"

#include <QCoreApplication>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Run without standard input (as CI may), fd 0 would be handed to the first socket we
    // open and read as commands: keep 0, 1 and 2 taken.
    for (int fd = 0; fd <= 2; ++fd) {
        // `F_GETFD` fails only for a descriptor that is not open.
        if (::fcntl(fd, F_GETFD) < 0) {
            // `open` takes the lowest free descriptor, so for a closed 0 it normally lands on that
            // slot directly and needs no `dup2`.
            const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("converter-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    SimOptions options;
    QString error;
    // Bad options exit with 2, while a failed start below exits with 1.
    if (!parseSimOptions(QCoreApplication::arguments(), &options, &error)) {
        std::fprintf(stderr, "converter-sim: %s\n", qPrintable(error));
        return 2;
    }
    TerminationWatcher termination;
    // A termination request ends the event loop the same way the quit command does.
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app,
                     &QCoreApplication::quit);
    Simulator sim(options);
    if (!sim.start(&error)) {
        std::fprintf(stderr, "converter-sim: %s\n", qPrintable(error));
        return 1;
    }
    // The commands come from descriptor 0, which is /dev/null when standard input was closed, so
    // that input never yields a command.
    CommandInput input(0);
    QObject::connect(&input, &CommandInput::lineReceived, &sim, [&sim](const QString& line) {
        bool quit = false;
        const QString reply = sim.command(line, &quit);
        if (!reply.isEmpty()) {
            // Each reply is flushed right away so a reader on a pipe sees it as soon as it is
            // written.
            std::printf("%s\n", qPrintable(reply));
            std::fflush(stdout);
        }
        if (quit)
            QCoreApplication::quit();
    });
    if (TcpEndpoint* tcp = sim.tcpEndpoint())
        std::printf("converter-sim: tcp %s:%u\n", qPrintable(tcp->address().toString()),
                    unsigned(tcp->port()));
    // Printed only after a successful start, and after the tcp line when there is one.
    std::printf("converter-sim: ready\n");
    std::fflush(stdout);
    return app.exec();
}
