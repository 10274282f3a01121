/*
 * Turns the frame catalogue into DBC text and writes it to disk. Each frame adds its BO_ line and
 * signals to one string at once. Comments, value tables, frame-format attributes and float markers
 * collect in separate strings. The header, node list and those strings are then joined in the
 * order the DBC sections take. writeDbcFile wraps the text in a QSaveFile, so the target is
 * replaced only after a complete write.
 */
#include "can/dbcexport.h"

#include "can/fieldscale.h"
#include "can/frame.h"

#include <QSaveFile>
#include <QTextCodec>

#include <cmath>

const char* const kDbcProgramNode = "BrelvikHMI";
const char* const kDbcConverterNode = "Converter";

namespace {

// DBC marks a 29-bit identifier by its top bit.
constexpr uint32_t kExtendedFlag = 0x80000000u;

struct SignalLayout
{
    uint32_t startBit = 0;
    uint32_t length = 0;
};

// A field inside one byte that does not span bits 0..7 keeps its own bits; anything else covers
// whole bytes and its bit numbers are ignored. For example, byte 2, bits 3..5 gives start 19,
// length 3, and bytes 1..2 give start 8, length 16.
SignalLayout layoutOf(const Field& field)
{
    if (field.firstByte == field.lastByte && (field.firstBit != 0 || field.lastBit != 7))
        return {field.firstByte * 8 + field.firstBit, field.lastBit - field.firstBit + 1};
    return {field.firstByte * 8, (field.lastByte - field.firstByte + 1) * 8};
}

QString number(double v)
{
    // Uses up to 15 significant digits without trailing zeros, so a factor of 0.1 prints as 0.1.
    return QString::number(v, 'g', 15);
}

QString quoted(QString text)
{
    // DBC strings are delimited by double quotes, so any inside the text become single quotes. The
    // copy taken by value is what gets changed.
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1Char('\'')) + QLatin1Char('"');
}

QString signalLine(const QString& name, SignalLayout layout, bool isSigned, double factor,
                   const QString& unit, const QString& receiver)
{
    // The physical range follows from the raw bit width and the factor, with offset 0. A signed
    // 8-bit field with factor 0.1 gives [-12.8|12.7]; an unsigned 16-bit one with factor 1 gives
    // [0|65535]. "@1" marks little-endian.
    double min = 0;
    double max = 0;
    if (isSigned) {
        min = -std::ldexp(1.0, int(layout.length) - 1) * factor;
        max = (std::ldexp(1.0, int(layout.length) - 1) - 1) * factor;
    } else {
        max = (std::ldexp(1.0, int(layout.length)) - 1) * factor;
    }
    return QStringLiteral(" SG_ %1 : %2|%3@1%4 (%5,0) [%6|%7] %8 %9\n")
        .arg(name)
        .arg(layout.startBit)
        .arg(layout.length)
        .arg(isSigned ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(number(factor), number(min), number(max), quoted(unit), receiver);
}

// The bit positions of a single-bit mask, or -1 for anything else.
int singleBit(uint32_t mask)
{
    // Subtracting 1 clears the lowest set bit, so a zero result means exactly one bit was set. For
    // example, 0x08 returns 3.
    if (mask == 0 || (mask & (mask - 1)) != 0)
        return -1;
    int bit = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++bit;
    }
    return bit;
}

} // namespace

QByteArray dbcDescription(const QVector<Frame*>& frames, const QString& version)
{
    const QString program = QString::fromLatin1(kDbcProgramNode);
    const QString converter = QString::fromLatin1(kDbcConverterNode);
    QString messages;
    QString comments;
    QString values;
    QString attributes;
    QString floats;
    for (const Frame* frame : frames) {
        // Every frame is written as 29-bit extended: 0x18FF1234 becomes 0x98FF1234, printed in
        // decimal.
        const uint32_t id = (frame->identifier & 0x1FFFFFFFu) | kExtendedFlag;
        // A received frame goes from converter to program; a sent frame goes the other way.
        const QString sender = frame->received ? converter : program;
        const QString receiver = frame->received ? program : converter;
        messages += QStringLiteral("BO_ %1 %2: %3 %4\n")
                        .arg(id)
                        .arg(frame->name)
                        .arg(frame->length)
                        .arg(sender);
        attributes += QStringLiteral("BA_ \"VFrameFormat\" BO_ %1 1;\n").arg(id);
        for (int i = 0; i < frame->fields.size(); ++i) {
            const Field& field = frame->fields[i];
            const SignalLayout layout = layoutOf(field);
            const FieldScale scale = fieldScale(*frame, i);
            messages += signalLine(field.name, layout, field.type == Signed, scale.factor,
                                   scale.unit, receiver);
            // Value type 1 marks the signal as a 32-bit IEEE float.
            if (field.type == Float)
                floats += QStringLiteral("SIG_VALTYPE_ %1 %2 : 1;\n").arg(id).arg(field.name);
            if (!field.description.isEmpty()) {
                comments += QStringLiteral("CM_ SG_ %1 %2 %3;\n")
                                .arg(id)
                                .arg(field.name, quoted(field.description));
            }
            QString table;
            for (auto it = field.labels.constBegin(); it != field.labels.constEnd(); ++it) {
                // A flag field's value is a set of flags: only "no flag set" is a value of it.
                if (field.type == Bitfield && it.key() != 0)
                    continue;
                table += QStringLiteral(" %1 %2").arg(it.key()).arg(quoted(it.value()));
            }
            if (!table.isEmpty())
                values += QStringLiteral("VAL_ %1 %2%3 ;\n").arg(id).arg(field.name, table);
            if (field.type != Bitfield)
                continue;
            for (auto it = field.labels.constBegin(); it != field.labels.constEnd(); ++it) {
                const int bit = singleBit(it.key());
                // A flag whose bit lies beyond the field is dropped. Otherwise its one-bit signal
                // sits at the field's start plus the bit, so mask 0x04 on a field starting at 16
                // lands at bit 18, unsigned, factor 1, with no unit.
                if (bit < 0 || uint32_t(bit) >= layout.length)
                    continue;
                messages += signalLine(field.name + QLatin1Char('_') + it.value(),
                                       {layout.startBit + uint32_t(bit), 1}, false, 1.0, QString(),
                                       receiver);
            }
        }
        messages += QLatin1Char('\n');
    }

    QString text;
    text += QStringLiteral("VERSION \"%1\"\n\n").arg(version);
    text += QStringLiteral("NS_ :\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tBA_DEF_DEF_\n"
                           "\tSIG_VALTYPE_\n\n");
    text += QStringLiteral("BS_:\n\n");
    text += QStringLiteral("BU_: %1 %2\n\n").arg(program, converter);
    text += messages;
    text += QStringLiteral("CM_ BU_ %1 \"Brelvik DC-DC converter\";\n").arg(converter);
    text += QStringLiteral("CM_ BU_ %1 \"Brelvik HMI %2\";\n").arg(program, version);
    text += comments;
    text += QStringLiteral("BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\";\n");
    text += QStringLiteral("BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n");
    text += attributes;
    text += values;
    text += floats;

    // When no Windows-1252 codec is available, the text falls back to Latin-1.
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

bool writeDbcFile(const QString& fileName, const QVector<Frame*>& frames, const QString& version,
                  QString* error)
{
    const QByteArray bytes = dbcDescription(frames, version);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A short write or a failed flush discards the temporary file, so the existing file is left
    // untouched.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit() is what replaces the target; until then, only the temporary file has changed.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
