#include "console/consolerecord.h"

#include "can/canstack.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>

ConsoleRecord::ConsoleRecord(qint64 t, Frame* f, const QVector<uint32_t>& fieldValues, uint32_t src)
    : timeUs(t), frame(f), identifier(f ? f->identifier : 0), source(src)
{
    valueCount = f ? std::min(f->fields.size(), fieldValues.size()) : 0;
    const int inlined = std::min(valueCount, kInlineValues);
    std::copy(fieldValues.constBegin(), fieldValues.constBegin() + inlined, values);
    if (valueCount > kInlineValues)
        moreValues = fieldValues.mid(kInlineValues, valueCount - kInlineValues);
}

qint64 consoleNowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// "hh:mm:ss." in local time. Lines come in time order, so the conversion to local time (which
// consults the time zone) is made once per second of trace, not once per line. Per thread,
// because a save may format lines away from the GUI thread.
QString localSecondText(qint64 seconds)
{
    thread_local qint64 cachedSecond = -1;
    thread_local QString cachedText;
    if (seconds != cachedSecond) {
        cachedSecond = seconds;
        cachedText = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("hh:mm:ss."));
    }
    return cachedText;
}

QString timeText(qint64 timeUs)
{
    const qint64 ms = timeUs / 1000;
    const qint64 seconds = ms / 1000;
    return localSecondText(seconds) + QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// The flag text of a bitfield value: every labelled mask that shares a bit with the value, in
// ascending mask order, each after a space; for 0 the label of mask 0 when there is one.
void appendFlags(QString& out, const QMap<uint32_t, QString>& labels, uint32_t value)
{
    if (value == 0) {
        const auto zero = labels.constFind(0);
        if (zero != labels.constEnd())
            out += QLatin1Char(' ') + zero.value();
        return;
    }
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
        if (value & it.key())
            out += QLatin1Char(' ') + it.value();
    }
}

QString buildLine(const ConsoleRecord& r, bool tags)
{
    QString line;
    line.reserve(160);
    line += timeText(r.timeUs);
    line += QLatin1String(" | ");
    if (!r.frame)
        return line;
    line += r.frame->name;
    line += QStringLiteral(" | 0x%1").arg(r.identifier, 8, 16, QLatin1Char('0'));
    if (r.source != 0)
        line += QStringLiteral(" | 0x%1").arg(r.source, 0, 16);
    const QLatin1String open = tags ? QLatin1String("<i>") : QLatin1String("");
    const QLatin1String close = tags ? QLatin1String("</i>") : QLatin1String("");
    for (int i = 0; i < r.valueCount; ++i) {
        const Field& field = r.frame->fields.at(i);
        const uint32_t v = r.value(i);
        line += QLatin1String(" | ");
        line += field.name;
        switch (field.type) {
        case Unsigned:
        case Signed:
        case Float:
            line += QLatin1String(" : ") + open + QString::number(v) + close;
            break;
        case Enumeration:
            line += QLatin1String(" : ") + open + field.labels.value(v, QString::number(v)) + close;
            break;
        case Bitfield:
            line += QLatin1String(" : ") + open;
            appendFlags(line, field.labels, v);
            line += close;
            break;
        default:
            break; // an unknown type shows the field's name alone
        }
    }
    return line;
}

} // namespace

QString consoleLine(const ConsoleRecord& record)
{
    return buildLine(record, true);
}

QString consolePlainLine(const ConsoleRecord& record)
{
    return buildLine(record, false);
}

QByteArray consoleCandumpLine(const ConsoleRecord& r)
{
    uint8_t data[CAN_MAX_DATA] = {};
    const int length = r.frame ? int(std::min<uint32_t>(r.frame->length, CAN_MAX_DATA)) : 0;
    for (int i = 0; i < r.valueCount; ++i) {
        const Field& f = r.frame->fields.at(i);
        const CanFieldLayout layout{uint8_t(f.firstByte), uint8_t(f.lastByte), uint8_t(f.firstBit),
                                    uint8_t(f.lastBit), f.type == Signed};
        CanField_Encode(data, layout, r.value(i));
    }
    char text[64];
    int n = std::snprintf(text, sizeof text, "(%lld.%06lld) can0 %08X#",
                          static_cast<long long>(r.timeUs / 1000000),
                          static_cast<long long>(r.timeUs % 1000000), unsigned(r.identifier));
    for (int i = 0; i < length; ++i)
        n += std::snprintf(text + n, sizeof text - size_t(n), "%02X", unsigned(data[i]));
    return QByteArray(text, n);
}
