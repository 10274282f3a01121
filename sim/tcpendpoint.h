// SLCAN over TCP on the loopback interface, for third-party tools (python-can's
// "socket://" channel). Like the Unix sockets, it lets in only peers of our own user.
#ifndef BRELVIK_SIM_TCPENDPOINT_H
#define BRELVIK_SIM_TCPENDPOINT_H

#include <QHostAddress>
#include <QObject>

class QTcpServer;
class VirtualBus;

class TcpEndpoint : public QObject
{
    Q_OBJECT
public:
    TcpEndpoint(VirtualBus* bus, qint64 maxBuffered, QObject* parent = nullptr);

    // `spec` is HOST:PORT with a loopback HOST (127.x.y.z, ::1 as [::1], or localhost);
    // PORT 0 picks a free port. Anything else is refused.
    bool listen(const QString& spec, QString* error);
    QHostAddress address() const;
    quint16 port() const;

private:
    void onNewConnection();

    VirtualBus* bus;
    qint64 maxBuffered;
    QTcpServer* server;
};

// Splits HOST:PORT; false unless the host is a loopback address and the port a number.
bool parseLoopbackSpec(const QString& spec, QHostAddress* host, quint16* port, QString* error);

#endif
