// The event log's dockable panel: one line per event, newest last, and a button to save it.
#ifndef BRELVIK_APP_EVENTLOGPANEL_H
#define BRELVIK_APP_EVENTLOGPANEL_H

#include "app/eventlog.h"

#include <QWidget>

class QTableWidget;

class EventLogPanel : public QWidget
{
    Q_OBJECT

public:
    explicit EventLogPanel(QWidget* parent = nullptr);

    int rowCount() const;

public slots:
    void append(const EventLog::Entry& entry);

signals:
    void saveRequested();

private:
    QTableWidget* table;
};

#endif
