#include "sim/adapterendpoint.h"

#include "platform/runtimedir.h"
#include "sim/clientconnection.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

bool AdapterEndpoint::isValidName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(pcan-usb1|nican-CAN[0-9])$"));
    return re.match(name).hasMatch();
}

bool clearStaleSocket(const QString& path, QString* error)
{
    const QByteArray p = path.toLocal8Bit();
    struct stat st;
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
    const bool live = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (live) {
        *error = QStringLiteral("%1 is served by another running bus").arg(path);
        return false;
    }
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
    if (server)
        return true;
    if (!clearStaleSocket(path, error))
        return false;
    server = new QLocalServer(this);
    if (!server->listen(path)) {
        *error = server->errorString();
        delete server;
        server = nullptr;
        return false;
    }
    ::chmod(path.toLocal8Bit().constData(), 0600);
    connect(server, &QLocalServer::newConnection, this, &AdapterEndpoint::onNewConnection);
    return true;
}

void AdapterEndpoint::unplug()
{
    for (const QPointer<ClientConnection>& c : clients) {
        if (c)
            c->drop(QString());
    }
    clients.clear();
    if (server) {
        server->close(); // also removes the socket file
        delete server;
        server = nullptr;
    }
}

bool AdapterEndpoint::isPlugged() const
{
    return server != nullptr;
}

int AdapterEndpoint::clientCount() const
{
    int n = 0;
    for (const QPointer<ClientConnection>& c : clients)
        n += c ? 1 : 0;
    return n;
}

void AdapterEndpoint::onNewConnection()
{
    while (QLocalSocket* s = server->nextPendingConnection()) {
        if (!brelvik::peerIsSameUser(int(s->socketDescriptor()))) {
            std::fprintf(stderr, "converter-sim: refused a client of %s run by another user\n",
                         qPrintable(adapterName));
            s->abort();
            s->deleteLater();
            continue;
        }
        clients.removeAll(nullptr);
        clients.append(ClientConnection::create(s, adapterName, bus, maxBuffered, this));
    }
}
