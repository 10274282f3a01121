#include "settings/inimerge.h"

#include <QMap>

#include <algorithm>

namespace {

struct Span
{
    IniLine line;
    int begin = 0;   // first byte of the line
    int textEnd = 0; // end of the line, before its line end
    int end = 0;     // after its line end
};

bool isHeader(const QByteArray& trimmed)
{
    return trimmed.startsWith('[') && trimmed.contains(']');
}

// Section names as QSettings decodes them, for the plain names this program uses: a
// percent-encoded or backslashed name is kept as written and simply matches no owned group.
QString sectionName(const QByteArray& trimmed)
{
    const QString name = QString::fromUtf8(trimmed.mid(1, trimmed.indexOf(']') - 1)).trimmed();
    return name == QLatin1String("General") ? QString() : name;
}

QVector<Span> scan(const QByteArray& text)
{
    QVector<Span> spans;
    QString section;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const int begin = i;
        bool inQuotes = false;
        while (i < n) {
            const char c = text[i];
            if (c == '\\' && i + 1 < n) {
                i += 2;
                if (text[i - 1] == '\r' && i < n && text[i] == '\n')
                    ++i;
                continue;
            }
            if (c == '"')
                inQuotes = !inQuotes;
            else if ((c == '\n' || c == '\r') && !inQuotes)
                break;
            ++i;
        }
        const int textEnd = i;
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
        const QByteArray trimmed = text.mid(begin, textEnd - begin).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        Span s;
        s.begin = begin;
        s.textEnd = textEnd;
        s.end = i;
        s.line.text = text.mid(begin, textEnd - begin);
        if (isHeader(trimmed)) {
            section = sectionName(trimmed);
        } else {
            const int eq = trimmed.indexOf('=');
            s.line.key = QString::fromUtf8(eq < 0 ? trimmed : trimmed.left(eq).trimmed());
        }
        s.line.section = section;
        spans.append(s);
    }
    return spans;
}

} // namespace

QVector<IniLine> iniLines(const QByteArray& text)
{
    QVector<IniLine> lines;
    for (const Span& s : scan(text))
        lines.append(s.line);
    return lines;
}

QByteArray mergeIniLines(const QByteArray& text, const QVector<IniLine>& owned)
{
    const QVector<Span> spans = scan(text);
    const QByteArray eol = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

    // Edits by position in `text`: new lines inserted there, then possibly a line replaced.
    struct Edit
    {
        QByteArray inserted;
        int replaced = 0;
        QByteArray replacement;
    };
    QMap<int, Edit> edits;
    QByteArray appended;
    QMap<QString, QByteArray> headers;
    QVector<QString> sectionOrder;
    QMap<QString, QVector<IniLine>> entries;
    for (const IniLine& line : owned) {
        if (line.key.isEmpty()) {
            headers.insert(line.section, line.text);
            if (!sectionOrder.contains(line.section))
                sectionOrder.append(line.section);
        } else {
            entries[line.section].append(line);
        }
    }

    for (const QString& section : qAsConst(sectionOrder)) {
        QByteArray inserted;
        int lastOfSection = -1; // end of the section's last line in `text`
        for (const Span& s : spans) {
            if (s.line.section == section)
                lastOfSection = s.end;
        }
        for (const IniLine& entry : entries.value(section)) {
            bool found = false;
            for (const Span& s : spans) {
                if (s.line.section == section && s.line.key == entry.key) {
                    Edit& e = edits[s.begin];
                    e.replaced = s.textEnd - s.begin;
                    e.replacement = entry.text;
                    found = true;
                }
            }
            if (!found)
                inserted += entry.text + eol;
        }
        if (inserted.isEmpty())
            continue;
        if (lastOfSection < 0) {
            appended += eol + headers.value(section) + eol + inserted;
        } else {
            // The file's last line may lack its line end.
            const bool bare =
                lastOfSection == text.size() && !text.endsWith('\n') && !text.endsWith('\r');
            edits[lastOfSection].inserted += (bare ? eol : QByteArray()) + inserted;
        }
    }

    QByteArray out = text;
    // From the end, so that earlier positions stay valid.
    for (auto it = edits.end(); it != edits.begin();) {
        --it;
        out.replace(it.key(), it->replaced, it->inserted + it->replacement);
    }
    if (!appended.isEmpty()) {
        if (out.isEmpty())
            appended.remove(0, eol.size()); // no blank line at the top of a new file
        else if (!out.endsWith('\n') && !out.endsWith('\r'))
            out += eol;
        out += appended;
    }
    return out;
}
