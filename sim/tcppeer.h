// Who is at the other end of a loopback TCP connection: the kernel's socket tables in
// /proc/net/tcp and tcp6 give the owner of the peer's socket, as SO_PEERCRED does for a
// Unix socket.
#ifndef BRELVIK_SIM_TCPPEER_H
#define BRELVIK_SIM_TCPPEER_H

#include <QHostAddress>
#include <QString>

// The uid owning the socket bound to `peer`:`peerPort` and connected to `local`:`localPort`,
// looked up in `table` (the text of /proc/net/tcp or /proc/net/tcp6); -1 when not found.
long tcpPeerUid(const QByteArray& table, const QHostAddress& peer, quint16 peerPort,
                const QHostAddress& local, quint16 localPort);

// Same, reading the kernel's table for the address family.
long tcpPeerUid(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                quint16 localPort);

// True for 127.0.0.0/8 and ::1.
bool isLoopback(const QHostAddress& a);

#endif
