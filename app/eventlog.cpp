/*
 * Builds the run's event history. The slots turn frames, link changes, start and stop requests and
 * mode switches into timestamped entries through add, which caps the list and emits added for each
 * entry. Alarm frames are compared bitwise with the last value kept per field, and the state frame
 * with the last label, so only changes are logged.
 */
#include "app/eventlog.h"

#include "can/frame.h"
#include "control/alarmcatalogue.h"

#include <QSaveFile>
#include <QTextStream>

namespace {

QString csvField(const QString& text)
{
    QString quoted = text;
    // Inner quotes are doubled: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString kindName(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::Critical:
        return EventLog::tr("erreur critique");
    case AlarmKind::Operating:
        return EventLog::tr("erreur de fonctionnement");
    case AlarmKind::Warning:
        return EventLog::tr("avertissement");
    case AlarmKind::None:
        break;
    }
    return QString();
}

} // namespace

EventLog::EventLog(QObject* parent) : QObject(parent) {}

void EventLog::add(const QString& kind, const QString& text)
{
    // Removes enough from the front that the append leaves exactly kMaxEntries; at 20000 entries
    // it drops one.
    if (log.size() >= kMaxEntries)
        log.remove(0, log.size() - kMaxEntries + 1);
    log.append({QDateTime::currentDateTime(), kind, text});
    emit added(log.last());
}

void EventLog::compareBits(const Frame* frame, int field, uint32_t now, uint32_t* before)
{
    // Before 0b0101 and now 0b0110 give changed 0b0011: bit 0 is logged as cleared and bit 1 as
    // raised.
    const uint32_t changed = now ^ *before;
    if (changed == 0 || field >= frame->fields.size())
        return;
    const auto& labels = frame->fields[field].labels;
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
        // Key 0 is skipped. Any other key is used as a mask, so a key spanning several bits fires
        // when any of them changes.
        if (it.key() == 0 || !(it.key() & changed))
            continue;
        const AlarmText text = alarmText(it.value());
        const QString what =
            text.kind == AlarmKind::None
                ? it.value()
                : tr("%1 (%2) : %3").arg(it.value(), kindName(text.kind), text.description);
        add(tr("Alarme"),
            (it.key() & now) ? tr("Apparition : %1").arg(what) : tr("Disparition : %1").arg(what));
    }
    *before = now;
}

void EventLog::frameReceived(Frame* frame, QVector<uint32_t> values)
{
    // A frame with fewer values than fields is ignored, which keeps the field indexes below in
    // range.
    if (!frame || values.size() < frame->fields.size())
        return;
    if (frame->name == QLatin1String("errors") && values.size() >= 2) {
        compareBits(frame, 0, values[0], &criticalBits);
        compareBits(frame, 1, values[1], &operatingBits);
    } else if (frame->name == QLatin1String("warnings") && !values.isEmpty()) {
        compareBits(frame, 0, values[0], &warningBits);
    } else if (frame->name == QLatin1String("setpointInfos") && !values.isEmpty()) {
        // A value with no label gives an empty string, which is logged like any other change.
        const QString label = frame->fields[0].labels.value(values[0]).toUpper();
        if (label != stateLabel) {
            stateLabel = label;
            add(tr("Etat"), tr("Etat du convertisseur : %1").arg(label));
        }
    }
}

void EventLog::communicationLost()
{
    // The state is not known again until the converter speaks: its next report is logged.
    stateLabel.clear();
    add(tr("Communication"), tr("Communication perdue"));
}

void EventLog::communicationBack()
{
    add(tr("Communication"), tr("Communication rétablie"));
}

void EventLog::startRequestChanged(bool requested)
{
    add(tr("Commande"), requested ? tr("Demande de démarrage") : tr("Demande d'arrêt"));
}

void EventLog::modeChanged(bool expert)
{
    add(tr("Mode"), expert ? tr("Passage en mode expert") : tr("Passage en mode opérateur"));
}

bool EventLog::saveCsv(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << csvField(tr("Horodatage")) << ',' << csvField(tr("Type")) << ','
        << csvField(tr("Evénement")) << '\n';
    for (const Entry& e : log) {
        out << csvField(e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) << ','
            << csvField(e.kind) << ',' << csvField(e.text) << '\n';
    }
    out.flush();
    // On a stream error commit is never called, so QSaveFile discards the temporary file and the
    // old file stays.
    if (out.status() != QTextStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
