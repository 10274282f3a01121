// What the status bar says about the link to the converter: since when nothing has arrived,
// and whether the adapter is gone or the converter is silent. Logic only; the window shows
// its text.
#ifndef BRELVIK_APP_LINKSTATUS_H
#define BRELVIK_APP_LINKSTATUS_H

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class LinkStatus : public QObject
{
    Q_OBJECT

public:
    enum class Adapter
    {
        Working, // open and taking frames
        Lost,    // it reported itself gone: unplugged
        Closed,  // none is open
    };

    // `adapter` tells how the adapter fares; asked at each communication-lost signal.
    explicit LinkStatus(std::function<Adapter()> adapter, QObject* parent = nullptr);

    bool isLost() const { return lost; }
    QString text() const { return shown; }

public slots:
    void frameReceived();
    void timeout();
    // After a (re)initialisation of the CAN layer the silence counts from now.
    void restarted();

signals:
    void textChanged(const QString& text);
    void communicationLost();
    void communicationBack();

private:
    void show(const QString& text);

    std::function<Adapter()> adapter;
    QDateTime lastHeard; // last reception, or the start of listening when none came yet
    bool heardSomething = false;
    bool lost = false;
    QString shown;
};

#endif
