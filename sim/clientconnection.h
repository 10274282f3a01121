// One SLCAN client on the bus, over a Unix or TCP stream socket.
#ifndef BRELVIK_SIM_CLIENTCONNECTION_H
#define BRELVIK_SIM_CLIENTCONNECTION_H

#include "sim/slcansession.h"
#include "sim/virtualbus.h"

#include <QIODevice>
#include <QObject>

#include <functional>

class ClientConnection : public QObject, public BusNode
{
    Q_OBJECT
public:
    // Frames and answers waiting for a client beyond this many bytes (ours and the socket's
    // buffer together) mean the client has stopped reading: it is dropped.
    static constexpr qint64 DefaultMaxBuffered = 1 << 20;

    // Takes ownership of `socket` (a connected QLocalSocket or QTcpSocket).
    template <typename Socket>
    static ClientConnection* create(Socket* socket, const QString& name, VirtualBus* bus,
                                    qint64 maxBuffered, QObject* parent)
    {
        auto* c = new ClientConnection(socket, name, bus, maxBuffered, parent);
        c->abortSocket = [socket] { socket->abort(); };
        c->flushSocket = [socket] { socket->flush(); };
        connect(socket, &Socket::disconnected, c, [c] { c->drop(QString()); });
        return c;
    }
    ~ClientConnection() override;

    QString nodeName() const override { return name; }
    bool isOpen() const override { return !dropped && session.isOpen(); }
    int bitrateKbit() const override { return session.bitrateKbit(); }
    void deliver(const CanMessage& m) override;

    // Leaves the bus and closes the socket; `reason`, when given, goes to standard error.
    void drop(const QString& reason);

signals:
    void closed(ClientConnection* self);

private:
    ClientConnection(QIODevice* socket, const QString& name, VirtualBus* bus, qint64 maxBuffered,
                     QObject* parent);
    void onReadyRead();
    void scheduleFlush();
    void flush();
    qint64 buffered() const;

    QIODevice* socket;
    QString name;
    VirtualBus* bus;
    qint64 maxBuffered;
    SlcanSession session;
    QByteArray outgoing;
    bool flushScheduled = false;
    bool dropped = false;
    std::function<void()> abortSocket;
    std::function<void()> flushSocket;
};

#endif
