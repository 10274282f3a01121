/*
 * Builds ConsoleRecords from sent or received frames and formats them as console lines, plain or
 * with value parts between <i> and </i>, as candump lines, and as a length counted without
 * formatting. A record keeps its data bytes, either copied from a reception or encoded from the
 * values of a sent frame. buildLine and consoleLineLength walk the same parts in the same order,
 * so a change to the line's format needs a change to both. Times are microseconds since the Unix
 * epoch, shown in local time to the millisecond.
 */
#include "console/consolerecord.h"

#include "can/canstack.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

void keepValues(ConsoleRecord& r, const QVector<uint32_t>& fieldValues)
{
    // Values beyond the frame's field count are ignored; a record without a frame keeps none. The
    // first kInlineValues stay in the record and the rest go into moreValues.
    r.valueCount = r.frame ? std::min(r.frame->fields.size(), fieldValues.size()) : 0;
    const int inlined = std::min(r.valueCount, ConsoleRecord::kInlineValues);
    std::copy(fieldValues.constBegin(), fieldValues.constBegin() + inlined, r.values);
    if (r.valueCount > ConsoleRecord::kInlineValues)
        r.moreValues = fieldValues.mid(ConsoleRecord::kInlineValues,
                                       r.valueCount - ConsoleRecord::kInlineValues);
}

} // namespace

ConsoleRecord::ConsoleRecord(qint64 t, Frame* f, const QVector<uint32_t>& fieldValues, uint32_t src)
    : timeUs(t), frame(f), identifier(f ? f->identifier : 0), source(src)
{
    // A sent frame is 'T'; anything else, a null frame included, is 'R'.
    direction = f && !f->received ? 'T' : 'R';
    keepValues(*this, fieldValues);
    length = f ? uint8_t(std::min<uint32_t>(f->length, CAN_MAX_DATA)) : 0;
    // A sent frame brings no bytes, so each field's value is encoded into its place in data.
    // valueCount is 0 when f is null, so f is not read then.
    for (int i = 0; i < valueCount; ++i) {
        const Field& field = f->fields.at(i);
        const CanFieldLayout layout{uint8_t(field.firstByte), uint8_t(field.lastByte),
                                    uint8_t(field.firstBit), uint8_t(field.lastBit),
                                    field.type == Signed};
        CanField_Encode(data, layout, value(i));
    }
}

ConsoleRecord::ConsoleRecord(const FrameReception& reception)
    : timeUs(reception.timeUs), frame(reception.frame),
      identifier(reception.frame ? reception.frame->identifier : 0), source(reception.source),
      length(uint8_t(std::min<uint32_t>(reception.length, CAN_MAX_DATA))), received(true)
{
    direction = 'R';
    keepValues(*this, reception.values);
    // Only the first length bytes are copied, length being capped at CAN_MAX_DATA.
    std::copy(reception.data, reception.data + length, data);
}

bool ConsoleRecord::shows(int i) const
{
    // Sent frames show every field; a reception hides a field that ends past the bytes received,
    // such as a field in byte 6 of a 4-byte reception.
    return !received || frame->fields.at(i).lastByte < length;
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
    // Per-thread cache of the last second formatted and its text.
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
    // timeUs 3723456789 gives ms 3723456 and seconds 3723, so the text ends in ".456".
    return localSecondText(seconds) + QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// The flag text of a bitfield value: every labelled mask that shares a bit with the value, in
// ascending mask order, each after a space; for 0 the label of mask 0 when there is one.
void appendFlags(QString& out, const QMap<uint32_t, QString>& labels, uint32_t value)
{
    // With labels 0 "OFF", 1 "A" and 4 "C", value 5 gives " A C" and value 0 gives " OFF".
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

QString identifierText(const ConsoleRecord& r)
{
    // Padded to 8 hex digits for an extended identifier and 3 for a standard one.
    return QStringLiteral("0x%1").arg(r.identifier, r.extended ? 8 : 3, 16, QLatin1Char('0'));
}

// " | 01 02 03" for a frame the catalogue does not hold.
void appendRawBytes(QString& line, const ConsoleRecord& r)
{
    static const char hex[] = "0123456789abcdef";
    line += QLatin1String(" | ");
    for (int i = 0; i < r.length; ++i) {
        if (i > 0)
            line += QLatin1Char(' ');
        line += QLatin1Char(hex[r.data[i] >> 4]);
        line += QLatin1Char(hex[r.data[i] & 0xF]);
    }
}

QString buildLine(const ConsoleRecord& r, bool tags)
{
    QString line;
    line.reserve(160);
    line += timeText(r.timeUs);
    line += QLatin1String(" | ");
    if (!r.frame) {
        // An unknown frame shows "?", its identifier and its raw bytes instead of fields.
        line += QLatin1String("? | ") + identifierText(r);
        appendRawBytes(line, r);
        return line;
    }
    line += r.frame->name;
    // A catalogue frame's identifier is always padded to 8 hex digits.
    line += QStringLiteral(" | 0x%1").arg(r.identifier, 8, 16, QLatin1Char('0'));
    // A source of 0 is not shown.
    if (r.source != 0)
        line += QStringLiteral(" | 0x%1").arg(r.source, 0, 16);
    // Plain lines get empty tags, so the two forms differ only by the tags.
    const QLatin1String open = tags ? QLatin1String("<i>") : QLatin1String("");
    const QLatin1String close = tags ? QLatin1String("</i>") : QLatin1String("");
    for (int i = 0; i < r.valueCount; ++i) {
        if (!r.shows(i))
            continue;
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
            // An enumeration shows its label, or the number when the value has none.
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

namespace {

int decimalDigits(uint32_t v)
{
    // 0 has 1 digit, 1234 has 4.
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Counts the characters appendFlags writes, a space before each label.
int flagsLength(const QMap<uint32_t, QString>& labels, uint32_t value)
{
    int n = 0;
    if (value == 0) {
        const auto zero = labels.constFind(0);
        return zero != labels.constEnd() ? 1 + zero.value().size() : 0;
    }
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
        if (value & it.key())
            n += 1 + it.value().size();
    }
    return n;
}

} // namespace

int consoleLineLength(const ConsoleRecord& r)
{
    int n = 12 + 3; // "hh:mm:ss.zzz | "
    if (!r.frame)   // "? | 0x" identifier " | " and "hh " per byte, one space less
        return n + 4 + 2 + (r.extended ? 8 : 3) + 3 + (r.length > 0 ? 3 * r.length - 1 : 0);
    n += r.frame->name.size() + 3 + 2 + 8; // name, " | 0x", identifier
    if (r.source != 0) {
        // " | 0x" plus one character per hex digit: a source of 0x2A adds 7.
        n += 5;
        for (uint32_t s = r.source; s != 0; s >>= 4)
            ++n;
    }
    for (int i = 0; i < r.valueCount; ++i) {
        if (!r.shows(i))
            continue;
        const Field& field = r.frame->fields.at(i);
        const uint32_t v = r.value(i);
        n += 3 + field.name.size();
        switch (field.type) {
        case Unsigned:
        case Signed:
        case Float:
            // As many characters as QString::number writes for v in decimal.
            n += 3 + decimalDigits(v);
            break;
        case Enumeration: {
            const auto label = field.labels.constFind(v);
            // A labelled value counts its label's length, otherwise its decimal digits, as
            // buildLine writes.
            n += 3 + (label != field.labels.constEnd() ? label.value().size() : decimalDigits(v));
            break;
        }
        case Bitfield:
            n += 3 + flagsLength(field.labels, v);
            break;
        default:
            break;
        }
    }
    return n;
}

QString consoleDirectionText(const ConsoleRecord& r)
{
    return r.direction == 'T'   ? QStringLiteral("Tx")
           : r.direction == 'R' ? QStringLiteral("Rx")
                                : QStringLiteral("?");
}

QByteArray consoleCandumpLine(const ConsoleRecord& r)
{
    char text[64];
    // Seconds and microseconds, interface can0, the identifier in 8 or 3 upper-case hex digits,
    // then the bytes in pairs with no separator: time 1.5 s, standard identifier 0x123 and bytes
    // 01 AB give "(1.500000) can0 123#01AB", with no line break.
    int n = std::snprintf(text, sizeof text,
                          r.extended ? "(%lld.%06lld) can0 %08X#" : "(%lld.%06lld) can0 %03X#",
                          static_cast<long long>(r.timeUs / 1000000),
                          static_cast<long long>(r.timeUs % 1000000), unsigned(r.identifier));
    for (int i = 0; i < r.length; ++i)
        n += std::snprintf(text + n, sizeof text - size_t(n), "%02X", unsigned(r.data[i]));
    return QByteArray(text, n);
}
