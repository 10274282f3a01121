/*
 * Builds the converter's status, as text or as JSON, from the last field values of the status,
 * measurement, error and warning frames. Each frame is fetched through the FrameValues callback,
 * and a frame that never came leaves its part out. Enumerated fields are named by the catalogue's
 * labels, and bit-fields are split into one label per set bit by activeLabels.
 */
#include "cli/statusreport.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"

#include <QJsonArray>

namespace {

QString label(uint32_t objectIndex, int field, uint32_t value)
{
    const Frame* frame = catalogueFrame(objectIndex);
    // A field index outside the frame, or a value without a label, falls back to the decimal
    // value. For example, an unlabelled 7 gives "7".
    return frame->fields.value(field).labels.value(value, QString::number(value));
}

double tenths(uint32_t raw)
{
    // Raw values are in tenths. For example, 235 gives 23.5.
    return double(raw) / 10.0;
}

int16_t signed16(uint32_t raw)
{
    // Keeps the low 16 bits as a signed value. For example, 0xFFF6 gives -10.
    return int16_t(uint16_t(raw));
}

} // namespace

QStringList StatusReport::activeLabels(uint32_t objectIndex, int field, uint32_t value)
{
    QStringList names;
    const Frame* frame = catalogueFrame(objectIndex);
    const auto& labels = frame->fields.value(field).labels;
    uint32_t known = 0;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        // Key 0 is skipped, since it has no bit to test. A key with several bits matches when any
        // of them is set, and all of its bits then count as known.
        if (it.key() != 0 && (it.key() & value)) {
            names << it.value();
            known |= it.key();
        }
    }
    // Set bits that no label covers are added once, in hexadecimal. For example, value 0x5 with
    // only key 0x1 labelled gives the label and "0x4".
    if (value & ~known)
        names << QStringLiteral("0x%1").arg(value & ~known, 0, 16);
    return names;
}

QJsonObject StatusReport::json(const FrameValues& frame)
{
    QJsonObject o;
    const QVector<uint32_t> sp = frame(ObjSetpointInfos);
    if (!sp.isEmpty()) {
        o[QStringLiteral("state")] = label(ObjSetpointInfos, 0, sp[0]);
        // The setpoint is given as the raw value, without scaling.
        o[QStringLiteral("setpointRaw")] = double(sp[1]);
        QJsonArray limitations;
        for (const QString& l : activeLabels(ObjSetpointInfos, 2, sp[2]))
            limitations.append(l);
        o[QStringLiteral("limitations")] = limitations;
        // Only the value 1 counts as an active clamp.
        o[QStringLiteral("clampActive")] = sp[3] == 1;
    }
    const QVector<uint32_t> ci = frame(ObjControlInfos);
    if (!ci.isEmpty()) {
        o[QStringLiteral("converterMode")] = label(ObjControlInfos, 0, ci[0]);
        o[QStringLiteral("controlType")] = label(ObjControlInfos, 1, ci[1]);
        o[QStringLiteral("currentLimitA")] = tenths(ci[2]);
        o[QStringLiteral("powerMaxW")] = double(ci[3]);
    }
    QJsonObject m;
    const QVector<uint32_t> m1 = frame(ObjMeas1);
    if (!m1.isEmpty()) {
        m[QStringLiteral("iHighA")] = tenths(m1[0]);
        m[QStringLiteral("iLowA")] = tenths(m1[1]);
        m[QStringLiteral("iHigh2A")] = tenths(m1[2]);
        m[QStringLiteral("iLow2A")] = tenths(m1[3]);
    }
    const QVector<uint32_t> m2 = frame(ObjMeas2);
    if (!m2.isEmpty()) {
        m[QStringLiteral("pLowW")] = double(m2[0]);
        m[QStringLiteral("pHighW")] = double(m2[1]);
    }
    const QVector<uint32_t> m3 = frame(ObjMeas3);
    if (!m3.isEmpty()) {
        m[QStringLiteral("inTempC")] = signed16(m3[0]);
        m[QStringLiteral("outTempC")] = signed16(m3[1]);
        m[QStringLiteral("inTemp2C")] = signed16(m3[2]);
        m[QStringLiteral("outTemp2C")] = signed16(m3[3]);
    }
    const QVector<uint32_t> m4 = frame(ObjMeas4);
    if (!m4.isEmpty()) {
        m[QStringLiteral("vHighV")] = tenths(m4[0]);
        m[QStringLiteral("vLowV")] = tenths(m4[1]);
        m[QStringLiteral("vHigh2V")] = tenths(m4[2]);
        m[QStringLiteral("vLow2V")] = tenths(m4[3]);
    }
    // The measurements object is always present, and it is empty when none of the four measurement
    // frames has come.
    o[QStringLiteral("measurements")] = m;

    QJsonArray alarms;
    const auto add = [&](uint32_t object, int field, const QString& kind) {
        const QVector<uint32_t> v = frame(object);
        // The size check lets a frame without that field add nothing, instead of reading past its
        // values.
        if (v.size() <= field)
            return;
        for (const QString& name : activeLabels(object, field, v[field])) {
            QJsonObject a;
            a[QStringLiteral("kind")] = kind;
            a[QStringLiteral("name")] = name;
            alarms.append(a);
        }
    };
    add(ObjErrors, 0, QStringLiteral("critical"));
    add(ObjErrors, 1, QStringLiteral("operating"));
    add(ObjWarnings, 0, QStringLiteral("warning"));
    // The alarms array is always present. Each entry pairs a kind with one active label, so one
    // register can add several entries.
    o[QStringLiteral("alarms")] = alarms;
    return o;
}

QString StatusReport::text(const FrameValues& frame)
{
    QStringList lines;
    const QString unknown = tr("inconnu");
    const QVector<uint32_t> sp = frame(ObjSetpointInfos);
    // The state line is always written, with "inconnu" when the setpoint frame never came.
    lines << tr("État : %1").arg(sp.isEmpty() ? unknown : label(ObjSetpointInfos, 0, sp[0]));
    const QVector<uint32_t> ci = frame(ObjControlInfos);
    if (!ci.isEmpty()) {
        lines << tr("Mode : %1, régulation : %2, limite de courant : %3 A, puissance max : %4 W")
                     .arg(label(ObjControlInfos, 0, ci[0]), label(ObjControlInfos, 1, ci[1]))
                     .arg(tenths(ci[2]), 0, 'f', 1)
                     .arg(ci[3]);
    }
    if (!sp.isEmpty()) {
        const QStringList limits = activeLabels(ObjSetpointInfos, 2, sp[2]);
        lines << tr("Consigne (brute) : %1, limitation : %2, clamp : %3")
                     .arg(sp[1])
                     .arg(limits.isEmpty() ? tr("aucune") : limits.join(QStringLiteral(", ")))
                     .arg(sp[3] == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
    const QVector<uint32_t> m4 = frame(ObjMeas4);
    const QVector<uint32_t> m1 = frame(ObjMeas1);
    const QVector<uint32_t> m2 = frame(ObjMeas2);
    const QVector<uint32_t> m3 = frame(ObjMeas3);
    // Voltages come before currents, powers and temperatures, whatever order the frames arrived
    // in.
    if (!m4.isEmpty()) {
        lines << tr("Tensions : V High %1 V, V Low %2 V, V High2 %3 V, V Low2 %4 V")
                     .arg(tenths(m4[0]), 0, 'f', 1)
                     .arg(tenths(m4[1]), 0, 'f', 1)
                     .arg(tenths(m4[2]), 0, 'f', 1)
                     .arg(tenths(m4[3]), 0, 'f', 1);
    }
    if (!m1.isEmpty()) {
        lines << tr("Courants : I High %1 A, I Low %2 A, I High2 %3 A, I Low2 %4 A")
                     .arg(tenths(m1[0]), 0, 'f', 1)
                     .arg(tenths(m1[1]), 0, 'f', 1)
                     .arg(tenths(m1[2]), 0, 'f', 1)
                     .arg(tenths(m1[3]), 0, 'f', 1);
    }
    if (!m2.isEmpty())
        lines << tr("Puissances : P Low %1 W, P High %2 W").arg(m2[0]).arg(m2[1]);
    if (!m3.isEmpty()) {
        lines << tr("Températures : entrée %1 °C, sortie %2 °C, entrée 2 %3 °C, sortie 2 %4 °C")
                     .arg(signed16(m3[0]))
                     .arg(signed16(m3[1]))
                     .arg(signed16(m3[2]))
                     .arg(signed16(m3[3]));
    }
    QStringList alarms;
    const QVector<uint32_t> er = frame(ObjErrors);
    const QVector<uint32_t> wa = frame(ObjWarnings);
    if (!er.isEmpty()) {
        for (const QString& n : activeLabels(ObjErrors, 0, er[0]))
            alarms << tr("  erreur critique : %1").arg(n);
        for (const QString& n : activeLabels(ObjErrors, 1, er[1]))
            alarms << tr("  erreur de fonctionnement : %1").arg(n);
    }
    if (!wa.isEmpty()) {
        for (const QString& n : activeLabels(ObjWarnings, 0, wa[0]))
            alarms << tr("  avertissement : %1").arg(n);
    }
    // "Unknown" is said only when neither frame came. If one came with no bits set, the line reads
    // "aucune".
    if (er.isEmpty() && wa.isEmpty())
        lines << tr("Alarmes actives : inconnues (trames non reçues)");
    else if (alarms.isEmpty())
        lines << tr("Alarmes actives : aucune");
    else
        lines << tr("Alarmes actives :") << alarms;
    return lines.join(QLatin1Char('\n'));
}
