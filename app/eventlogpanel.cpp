/*
 * Shows the event log as a read-only table of time, kind and text, with one row per
 * EventLog::added entry. The save button only emits saveRequested, so the owner picks the file.
 * Rows are capped at the log's own kMaxEntries, and the oldest row is dropped first.
 */
#include "app/eventlogpanel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

EventLogPanel::EventLogPanel(QWidget* parent) : QWidget(parent), table(new QTableWidget(this))
{
    table->setObjectName(QStringLiteral("eventTable"));
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({tr("Heure"), tr("Type"), tr("Evénement")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAccessibleName(tr("Journal des événements"));

    auto* save = new QPushButton(tr("Enregistrer en CSV..."), this);
    save->setObjectName(QStringLiteral("saveEventsButton"));
    connect(save, &QPushButton::clicked, this, &EventLogPanel::saveRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(table);
    layout->addWidget(save, 0, Qt::AlignRight);
}

int EventLogPanel::rowCount() const
{
    return table->rowCount();
}

void EventLogPanel::append(const EventLog::Entry& entry)
{
    // Follow the newest line only when the user is already at the end.
    QScrollBar* bar = table->verticalScrollBar();
    // This is read before the row is added: afterwards the maximum has grown, and a user who was
    // at the bottom would no longer compare equal.
    const bool atEnd = bar->value() == bar->maximum();
    if (table->rowCount() >= EventLog::kMaxEntries)
        table->removeRow(0);
    const int row = table->rowCount();
    table->insertRow(row);
    // Only the time of day shows here; the CSV keeps the date and the milliseconds.
    table->setItem(row, 0, new QTableWidgetItem(entry.time.toString(QStringLiteral("HH:mm:ss"))));
    table->setItem(row, 1, new QTableWidgetItem(entry.kind));
    auto* text = new QTableWidgetItem(entry.text);
    text->setToolTip(entry.text);
    table->setItem(row, 2, text);
    if (atEnd)
        table->scrollToBottom();
}
