#include "sim/commandinput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int kMaxLine = 4096;
int g_signalFds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    const ssize_t ignored = ::write(g_signalFds[1], &c, 1);
    (void)ignored;
}
} // namespace

CommandInput::CommandInput(int f, QObject* parent) : QObject(parent), fd(f)
{
    if (::fcntl(fd, F_GETFD) < 0)
        return; // no standard input at all
    // Left blocking: the descriptor may be shared with the shell or a sibling process, and
    // one read per notification never waits.
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CommandInput::onReadable);
}

void CommandInput::onReadable()
{
    char buf[4096];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        pending.append(buf, int(n));
    } else {
        notifier->setEnabled(false); // end of input: keep running without commands
        if (!pending.isEmpty())
            pending.append('\n');
    }
    int nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(nl);
        pending.remove(0, nl + 1);
        emit lineReceived(QString::fromUtf8(line).trimmed());
    }
    if (pending.size() > kMaxLine)
        pending.clear(); // nobody types a line that long; do not keep it
}

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    if (g_signalFds[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0)
        return;
    auto* n = new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read, this);
    connect(n, &QSocketNotifier::activated, this, [this] {
        char c[16];
        while (::read(g_signalFds[0], c, sizeof c) > 0) {
        }
        emit terminationRequested();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}
