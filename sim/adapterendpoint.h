// A virtual adapter: a listening Unix socket in the private runtime directory, named after
// the adapter, whose clients are SLCAN nodes on the bus. Only peers of our own user get in.
#ifndef BRELVIK_SIM_ADAPTERENDPOINT_H
#define BRELVIK_SIM_ADAPTERENDPOINT_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QSocketNotifier;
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
    // Listening, and the socket file at the path is still ours.
    bool isPlugged() const;
    QString name() const { return adapterName; }
    int clientCount() const;

private:
    void onNewConnection();
    void refuseOne();

    QString adapterName;
    QString path;
    VirtualBus* bus;
    qint64 maxBuffered;
    // Our own listening socket rather than a QLocalServer: that one closes itself and
    // deletes the socket file at the first failed accept, as when descriptors run out.
    int listenFd = -1;
    unsigned long listenInode = 0; // of the socket file we bound
    QSocketNotifier* notifier = nullptr;
    // Kept open so that, with every descriptor in use, one can be freed to accept and close
    // the client that does not fit, instead of leaving it to wake the loop forever.
    int spareFd = -1;
    bool refusing = false; // the shortage has been logged; cleared by the next accept
    QList<QPointer<ClientConnection>> clients;
};

// Removes a stale socket at `path`. False with a reason when the path is served by a live
// process or is not a socket.
bool clearStaleSocket(const QString& path, QString* error);

#endif
