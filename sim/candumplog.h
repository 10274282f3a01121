// The bus log in candump's log format, one line per frame:
// "(seconds.microseconds) NODE IIIIIIII#DATA". Flushed by a 100 ms timer, after each
// operator command and at close.
#ifndef BRELVIK_SIM_CANDUMPLOG_H
#define BRELVIK_SIM_CANDUMPLOG_H

#include "sim/canmessage.h"

#include <QFile>
#include <QObject>
#include <QTimer>

class CandumpLog : public QObject
{
    Q_OBJECT
public:
    explicit CandumpLog(QObject* parent = nullptr);
    ~CandumpLog() override;

    bool open(const QString& path, QString* error);
    void write(const QString& node, const CanMessage& m);
    void flush();

    // One log line without its newline, at the given wall-clock time in microseconds.
    static QByteArray formatLine(qint64 epochUs, const QString& node, const CanMessage& m);

private:
    QFile file;
    QByteArray buffer;
    QTimer flushTimer;
    bool failed = false;
};

#endif
