// What happened while the program ran, with the time: each alarm's appearance and clearance,
// the converter's state, communication lost and back, start and stop requests and mode
// changes. Kept in memory for the run and saved as CSV on request.
#ifndef BRELVIK_APP_EVENTLOG_H
#define BRELVIK_APP_EVENTLOG_H

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

class Frame;

class EventLog : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QDateTime time;
        QString kind; // "Alarme", "Communication", "Commande", "Mode", "Etat"
        QString text;
    };

    // The oldest entries go beyond this many, so a long run cannot grow without bound.
    static constexpr int kMaxEntries = 20000;

    explicit EventLog(QObject* parent = nullptr);

    const QVector<Entry>& entries() const { return log; }
    void add(const QString& kind, const QString& text);

    // Writes the whole log to `path` as CSV (UTF-8, comma-separated, quoted fields): the new
    // file complete, or the old one kept and `error` says why.
    bool saveCsv(const QString& path, QString* error) const;

public slots:
    // Every received frame; the errors, warnings and state frames are compared with the
    // previous ones.
    void frameReceived(Frame* frame, QVector<uint32_t> fieldValues);
    void communicationLost();
    void communicationBack();
    void startRequestChanged(bool requested);
    void modeChanged(bool expert);

signals:
    void added(const EventLog::Entry& entry);

private:
    void compareBits(const Frame* frame, int field, uint32_t now, uint32_t* before);

    QVector<Entry> log;
    uint32_t criticalBits = 0;
    uint32_t operatingBits = 0;
    uint32_t warningBits = 0;
    QString stateLabel;
};

#endif
