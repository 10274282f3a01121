// Rewrites some entries of an INI text and leaves every other byte as it was: groups and
// keys the program does not own, comments, values of types it cannot read (@Variant(...),
// @Invalid()) and the order of the lines all survive a save.
#ifndef BRELVIK_SETTINGS_INIMERGE_H
#define BRELVIK_SETTINGS_INIMERGE_H

#include <QByteArray>
#include <QString>
#include <QVector>

struct IniLine
{
    QString section; // as decoded by QSettings; empty before the first section
    QString key;     // empty for a section header
    QByteArray text; // the line as written, without its line end
};

// The section headers and entries of `text`, in order, with the line logic of Qt's INI
// reader: a line goes on past a line end inside quotes or after a backslash. Comments and
// blank lines are left out.
QVector<IniLine> iniLines(const QByteArray& text);

// `text` with the entries of `owned` in place: an entry whose section and key are already
// there replaces that line (every such line), a new key goes after the last line of its
// section, a new section goes at the end. `owned` holds headers and entries as iniLines()
// gives them from a file QSettings wrote.
QByteArray mergeIniLines(const QByteArray& text, const QVector<IniLine>& owned);

#endif
