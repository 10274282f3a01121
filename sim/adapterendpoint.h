// A virtual adapter: a listening Unix socket in the private runtime directory, named after
// the adapter, whose clients are SLCAN nodes on the bus. Only peers of our own user get in.
#ifndef BRELVIK_SIM_ADAPTERENDPOINT_H
#define BRELVIK_SIM_ADAPTERENDPOINT_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class ClientConnection;
class VirtualBus;

class AdapterEndpoint : public QObject
{
    Q_OBJECT
public:
    // True for "pcan-usb1" and "nican-CAN0" … "nican-CAN9".
    static bool isValidName(const QString& name);

    AdapterEndpoint(const QString& name, const QString& path, VirtualBus* bus, qint64 maxBuffered,
                    QObject* parent = nullptr);
    ~AdapterEndpoint() override;

    // Starts listening. A socket file left by a crashed run is replaced; a socket another
    // live bus still serves, or a file that is not a socket, is left alone and refused.
    bool plug(QString* error);
    // Disconnects every client and removes the socket file, as pulling the adapter would.
    void unplug();
    bool isPlugged() const;
    QString name() const { return adapterName; }
    int clientCount() const;

private:
    void onNewConnection();

    QString adapterName;
    QString path;
    VirtualBus* bus;
    qint64 maxBuffered;
    QLocalServer* server = nullptr;
    QList<QPointer<ClientConnection>> clients;
};

// Removes a stale socket at `path`. False with a reason when the path is served by a live
// process or is not a socket.
bool clearStaleSocket(const QString& path, QString* error);

#endif
