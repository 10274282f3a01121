#include "sim/tcppeer.h"

#include <QFile>
#include <QList>
#include <cstdio>
#include <cstring>

namespace {

// The kernel prints an address as its 32-bit words in host order, each as %08X.
QByteArray procAddress(const QHostAddress& a, quint16 port)
{
    QByteArray out;
    unsigned char bytes[16];
    int n = 0;
    if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v = a.toIPv4Address();
        bytes[0] = uchar(v >> 24);
        bytes[1] = uchar(v >> 16);
        bytes[2] = uchar(v >> 8);
        bytes[3] = uchar(v);
        n = 4;
    } else {
        const Q_IPV6ADDR v6 = a.toIPv6Address();
        std::memcpy(bytes, v6.c, 16);
        n = 16;
    }
    char word[10];
    for (int i = 0; i < n; i += 4) {
        quint32 w;
        std::memcpy(&w, bytes + i, 4);
        std::snprintf(word, sizeof word, "%08X", w);
        out += word;
    }
    std::snprintf(word, sizeof word, ":%04X", port);
    out += word;
    return out;
}

} // namespace

bool isLoopback(const QHostAddress& a)
{
    return a.isLoopback();
}

long tcpPeerUid(const QByteArray& table, const QHostAddress& peer, quint16 peerPort,
                const QHostAddress& local, quint16 localPort)
{
    // The peer's own socket has the peer as its local end and us as its remote end.
    const QByteArray want1 = procAddress(peer, peerPort);
    const QByteArray want2 = procAddress(local, localPort);
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid ...
        if (f.size() < 8)
            continue;
        if (f[1] == want1 && f[2] == want2) {
            bool ok = false;
            const long uid = f[7].toLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

long tcpPeerUid(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                quint16 localPort)
{
    const bool v4 = peer.protocol() == QAbstractSocket::IPv4Protocol;
    QFile f(v4 ? QStringLiteral("/proc/net/tcp") : QStringLiteral("/proc/net/tcp6"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // /proc files report no size: read to the end.
    const QByteArray table = f.readAll();
    return tcpPeerUid(table, peer, peerPort, local, localPort);
}
