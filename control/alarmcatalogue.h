// What each of the converter's error and warning codes means and what to do about it, for
// the tooltips of the alarm lists, the event log and the manual's table.
#ifndef BRELVIK_CONTROL_ALARMCATALOGUE_H
#define BRELVIK_CONTROL_ALARMCATALOGUE_H

#include <QString>
#include <QStringList>

enum class AlarmKind
{
    None,
    Critical,  // "errors1": the converter stops
    Operating, // "errors2"
    Warning,   // "warnings"
};

struct AlarmText
{
    AlarmKind kind = AlarmKind::None;
    QString description; // short and plain, in the interface's language
    QString action;      // what the operator should do
};

// Empty texts (kind None) for a code the catalogue does not know.
AlarmText alarmText(const QString& code);
// Every code of one kind, in the frame catalogue's bit order.
QStringList alarmCodes(AlarmKind kind);
// "code : description" and "Que faire : action" on two lines; empty for an unknown code.
QString alarmToolTip(const QString& code);

#endif
