#include "sim/clientconnection.h"

#include "sim/slcancodec.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {
qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

ClientConnection::ClientConnection(QIODevice* s, const QString& n, VirtualBus* b, qint64 max,
                                   QObject* parent)
    : QObject(parent), socket(s), name(n), bus(b), maxBuffered(max), session(b->bitrateKbit())
{
    socket->setParent(this);
    bus->attach(this);
    connect(socket, &QIODevice::readyRead, this, &ClientConnection::onReadyRead);
    // Bytes that arrived before the connection was wired up.
    QTimer::singleShot(0, this, &ClientConnection::onReadyRead);
}

ClientConnection::~ClientConnection()
{
    bus->detach(this);
}

void ClientConnection::onReadyRead()
{
    if (dropped)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    QByteArray reply;
    // Answers and frames are interleaved in the order they happened: flush our answers into
    // the outgoing stream before each frame goes on the bus, whose delivery may add to it.
    session.feed(bytes, &reply, [this, &reply](const CanMessage& m) {
        outgoing += reply;
        reply.clear();
        bus->transmit(this, m);
    });
    outgoing += reply;
    scheduleFlush();
}

void ClientConnection::deliver(const CanMessage& m)
{
    if (dropped)
        return;
    outgoing += slcan::format(m, session.timestamps() ? int(monotonicMs() % 60000) : -1);
    scheduleFlush();
}

qint64 ClientConnection::buffered() const
{
    return outgoing.size() + socket->bytesToWrite();
}

void ClientConnection::scheduleFlush()
{
    // Frames and answers alike: a client that only writes must not grow our memory either.
    if (buffered() > maxBuffered) {
        drop(QStringLiteral("does not read its frames"));
        return;
    }
    // One write per client per turn of the event loop, however many frames it carried.
    if (flushScheduled || outgoing.isEmpty())
        return;
    flushScheduled = true;
    QTimer::singleShot(0, this, &ClientConnection::flush);
}

void ClientConnection::flush()
{
    flushScheduled = false;
    if (dropped || outgoing.isEmpty())
        return;
    socket->write(outgoing);
    outgoing.clear();
    // Hand it to the kernel now: what stays in the socket's own buffer afterwards is what the
    // client has not read, which is what the limit is about.
    if (flushSocket)
        flushSocket();
}

void ClientConnection::drop(const QString& reason)
{
    if (dropped)
        return;
    dropped = true;
    if (!reason.isEmpty())
        std::fprintf(stderr, "converter-sim: dropped a client of %s: %s\n", qPrintable(name),
                     qPrintable(reason));
    bus->detach(this);
    outgoing.clear();
    socket->disconnect(this);
    // Aborted, not closed: closing would wait to hand over what a stalled client never reads.
    if (abortSocket)
        abortSocket();
    else
        socket->close();
    emit closed(this);
    deleteLater();
}
