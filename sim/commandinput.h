// Reads operator commands line by line from a file descriptor (standard input) inside the
// event loop. The end of the input only stops the reading.
#ifndef BRELVIK_SIM_COMMANDINPUT_H
#define BRELVIK_SIM_COMMANDINPUT_H

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

class CommandInput : public QObject
{
    Q_OBJECT
public:
    explicit CommandInput(int fd, QObject* parent = nullptr);

signals:
    void lineReceived(const QString& line);

private:
    void onReadable();

    int fd;
    QSocketNotifier* notifier = nullptr;
    QByteArray pending;
};

// Turns SIGINT and SIGTERM into a signal of the event loop (through a self-pipe).
class TerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject* parent = nullptr);

signals:
    void terminationRequested();
};

#endif
