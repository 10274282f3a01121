/*
 * Lets SLCAN clients in over loopback TCP: parseLoopbackSpec checks and splits the HOST:PORT text,
 * listen binds the server to the result, and each incoming socket is checked against the kernel's
 * owner of the peer socket before a ClientConnection joins it to the shared bus. A socket whose
 * owner differs from this process's real uid, or cannot be found, is aborted.
 */
#include "sim/tcpendpoint.h"

#include "sim/clientconnection.h"
#include "sim/tcppeer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <unistd.h>

bool parseLoopbackSpec(const QString& spec, QHostAddress* host, quint16* port, QString* error)
{
    // The last colon is used so that the colons of an IPv6 host stay in the host part. A colon at
    // index 0 means an empty host.
    const int colon = spec.lastIndexOf(':');
    if (colon <= 0) {
        *error = QStringLiteral("expected HOST:PORT, got \"%1\"").arg(spec);
        return false;
    }
    QString h = spec.left(colon);
    // Example: "[::1]:5000" gives the host "::1" and the port 5000.
    if (h.startsWith('[') && h.endsWith(']'))
        h = h.mid(1, h.size() - 2);
    bool ok = false;
    // toUInt fails on an empty or non-numeric port. Values over 65535 are refused before the
    // narrowing to quint16.
    const uint p = spec.mid(colon + 1).toUInt(&ok);
    if (!ok || p > 65535) {
        *error = QStringLiteral("bad port in \"%1\"").arg(spec);
        return false;
    }
    const QHostAddress a =
        h == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(h);
    if (a.isNull() || !isLoopback(a)) {
        *error = QStringLiteral("\"%1\" is not a loopback address").arg(h);
        return false;
    }
    *host = a;
    *port = quint16(p);
    return true;
}

TcpEndpoint::TcpEndpoint(VirtualBus* b, qint64 max, QObject* parent)
    : QObject(parent), bus(b), maxBuffered(max), server(new QTcpServer(this))
{
    connect(server, &QTcpServer::newConnection, this, &TcpEndpoint::onNewConnection);
}

bool TcpEndpoint::listen(const QString& spec, QString* error)
{
    QHostAddress host;
    quint16 p = 0;
    if (!parseLoopbackSpec(spec, &host, &p, error))
        return false;
    if (!server->listen(host, p)) {
        *error = server->errorString();
        return false;
    }
    return true;
}

QHostAddress TcpEndpoint::address() const
{
    return server->serverAddress();
}

quint16 TcpEndpoint::port() const
{
    return server->serverPort();
}

void TcpEndpoint::onNewConnection()
{
    // Drains every pending connection, because one newConnection signal can stand for several.
    while (QTcpSocket* s = server->nextPendingConnection()) {
        const long uid =
            tcpPeerUid(s->peerAddress(), s->peerPort(), s->localAddress(), s->localPort());
        // tcpPeerUid gives -1 when the lookup fails. That never equals a uid, so an unknown owner
        // is refused too.
        if (uid != long(::getuid())) {
            std::fprintf(stderr, "converter-sim: refused a TCP client %s\n",
                         uid < 0 ? "whose owner is unknown" : "run by another user");
            s->abort();
            s->deleteLater();
            continue;
        }
        // Turns off Nagle's algorithm, so short SLCAN answers are not held back.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ClientConnection::create(s, QStringLiteral("tcp"), bus, maxBuffered, this);
    }
}
