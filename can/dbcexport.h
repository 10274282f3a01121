// The converter's frames as a DBC file, the description general CAN tools read (bus
// monitors, python-can with cantools or canmatrix), so they decode the bus as this program does.
#ifndef BRELVIK_CAN_DBCEXPORT_H
#define BRELVIK_CAN_DBCEXPORT_H

#include <QByteArray>
#include <QString>
#include <QVector>

class Frame;

// Node names the file gives the two ends of the bus.
extern const char* const kDbcProgramNode;
extern const char* const kDbcConverterNode;

// The DBC text of `frames` with their identifiers as they stand (node address included),
// encoded in Windows-1252 as DBC readers expect. Every field is a signal with the frame's
// byte order (little-endian) and its sign; labels become value tables; a flag field also gets
// one single-bit signal per flag, named "<field>_<flag>"; a field the program shows in a unit
// carries that factor and unit.
QByteArray dbcDescription(const QVector<Frame*>& frames, const QString& version);

// Writes the file whole or not at all; on failure the old file stays, `error` says why.
bool writeDbcFile(const QString& fileName, const QVector<Frame*>& frames, const QString& version,
                  QString* error);

#endif
