/*
 * Runs one virtual adapter on a raw Unix listening socket. plug clears a stale socket file, then
 * binds, sets mode 0600, listens and records the file's inode before a QSocketNotifier starts
 * watching. onNewConnection accepts until the queue is empty and wraps each peer in a
 * ClientConnection. When descriptors run short, refuseOne frees the spare descriptor to reject the
 * waiting client. unplug drops every client and unlinks the socket file only when its inode is
 * still the recorded one; isPlugged uses the same inode test.
 */
#include "sim/adapterendpoint.h"

#include "platform/runtimedir.h"
#include "sim/clientconnection.h"

#include <QLocalSocket>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

bool AdapterEndpoint::isValidName(const QString& name)
{
    // Anchored pattern, so "pcan-usb2" and "nican-CAN10" are rejected.
    static const QRegularExpression re(QStringLiteral("^(pcan-usb1|nican-CAN[0-9])$"));
    return re.match(name).hasMatch();
}

bool clearStaleSocket(const QString& path, QString* error)
{
    const QByteArray p = path.toLocal8Bit();
    struct stat st;
    // lstat is used so that a link found at the path is judged itself rather than what it points
    // to; a missing path counts as already clear.
    if (::lstat(p.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
        *error = QStringLiteral("%1 exists and is not a socket").arg(path);
        return false;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The >= test keeps at least one zero byte at the end of the zero-initialised sun_path, which
    // terminates the path.
    if (size_t(p.size()) >= sizeof addr.sun_path) {
        *error = QStringLiteral("socket path too long: %1").arg(path);
        return false;
    }
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A successful connect means a process is accepting on this file. The probe descriptor is
    // closed at once in either case.
    const bool live = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (live) {
        *error = QStringLiteral("%1 is served by another running bus").arg(path);
        return false;
    }
    // ENOENT here means the file vanished after the probe, which is the same result as removing
    // it.
    if (::unlink(p.constData()) != 0 && errno != ENOENT) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

AdapterEndpoint::AdapterEndpoint(const QString& name, const QString& p, VirtualBus* b, qint64 max,
                                 QObject* parent)
    : QObject(parent), adapterName(name), path(p), bus(b), maxBuffered(max)
{
}

AdapterEndpoint::~AdapterEndpoint()
{
    unplug();
}

bool AdapterEndpoint::plug(QString* error)
{
    // Calling plug again while listening does nothing.
    if (listenFd >= 0)
        return true;
    if (!clearStaleSocket(path, error))
        return false;
    const QByteArray p = path.toLocal8Bit();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof addr.sun_path) {
        *error = QStringLiteral("socket path too long: %1").arg(path);
        return false;
    }
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    struct stat st;
    // The calls run in order and stop at the first failure, so errno names that call. The unlink
    // removes any socket file bind already created.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(p.constData(), 0600) != 0 || ::listen(fd, 16) != 0 ||
        ::lstat(p.constData(), &st) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
            ::unlink(p.constData());
        }
        return false;
    }
    listenFd = fd;
    // Kept so unplug and isPlugged can tell our socket file from one another bus created at the
    // same path later.
    listenInode = st.st_ino;
    if (spareFd < 0)
        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &AdapterEndpoint::onNewConnection);
    return true;
}

void AdapterEndpoint::unplug()
{
    for (const QPointer<ClientConnection>& c : clients) {
        if (c)
            c->drop(QString());
    }
    clients.clear();
    if (listenFd >= 0) {
        // Possibly from the notifier's own signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
        ::close(listenFd);
        listenFd = -1;
        // Only our own file: another bus may have taken the name since.
        const QByteArray p = path.toLocal8Bit();
        struct stat st;
        // The file is removed only when the inode still matches; a replaced or missing file is
        // left untouched.
        if (::lstat(p.constData(), &st) == 0 && st.st_ino == listenInode)
            ::unlink(p.constData());
    }
    if (spareFd >= 0) {
        ::close(spareFd);
        spareFd = -1;
    }
}

bool AdapterEndpoint::isPlugged() const
{
    if (listenFd < 0)
        return false;
    struct stat st;
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_ino == listenInode;
}

int AdapterEndpoint::clientCount() const
{
    int n = 0;
    // Connections that were deleted leave null pointers in the list; they are not counted and are
    // pruned at the next accept.
    for (const QPointer<ClientConnection>& c : clients)
        n += c ? 1 : 0;
    return n;
}

void AdapterEndpoint::onNewConnection()
{
    // The loop drains every waiting client until accept reports EAGAIN. It also stops once unplug
    // has reset listenFd.
    while (listenFd >= 0) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // A shortage of descriptors or memory rejects one client and keeps listening. Any
            // other accept error stops the adapter entirely.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                refuseOne();
                return;
            }
            std::fprintf(stderr, "converter-sim: %s stops listening: %s\n", qPrintable(adapterName),
                         std::strerror(errno));
            unplug();
            return;
        }
        // A successful accept ends a shortage, so the next shortage is logged again.
        refusing = false;
        if (!brelvik::peerIsSameUser(fd)) {
            std::fprintf(stderr, "converter-sim: refused a client of %s run by another user\n",
                         qPrintable(adapterName));
            ::close(fd);
            continue;
        }
        auto* s = new QLocalSocket;
        if (!s->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete s;
            continue;
        }
        // Null entries are pruned before each append so the list does not grow with dead
        // connections.
        clients.removeAll(nullptr);
        clients.append(ClientConnection::create(s, adapterName, bus, maxBuffered, this));
    }
}

// Out of descriptors: the waiting client is accepted on the spare one and closed at once, so
// it sees a refusal and the adapter goes on listening for the next.
void AdapterEndpoint::refuseOne()
{
    if (!refusing) {
        refusing = true;
        std::fprintf(stderr, "converter-sim: %s refuses clients: no file descriptor left (%s)\n",
                     qPrintable(adapterName), std::strerror(errno));
    }
    if (spareFd >= 0) {
        ::close(spareFd);
        spareFd = -1;
        // Accepting on the descriptor just freed, then closing it, lets the client see a refusal
        // instead of staying in the queue.
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        // If this open fails, spareFd stays -1 and the pause below takes over.
        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    if (spareFd < 0) {
        // Nothing to refuse with: pause rather than spin, and try again shortly.
        notifier->setEnabled(false);
        // Re-enables accepting after 100 ms unless unplug has cleared the notifier meanwhile.
        QTimer::singleShot(100, this, [this] {
            if (notifier)
                notifier->setEnabled(true);
        });
    }
}
