// The parameters this program knows by name: identifier, symbolic name and unit of the raw
// value. Constant data built before the interface starts, read by everybody, changed by nobody.
#ifndef BRELVIK_PARAMETERS_PARAMETERTABLE_H
#define BRELVIK_PARAMETERS_PARAMETERTABLE_H

#include <QMap>
#include <QString>

#include <cstdint>

struct ParameterDescriptor
{
    QString name; // may hold two names joined by a slash; the whole text is the name
    QString unit; // empty for flags, counters, versions, addresses and gains
};

using ParameterMap = QMap<uint32_t, ParameterDescriptor>;

// All 129 parameters, identifiers 0 to 128, in ascending identifier order.
extern const ParameterMap ParameterTable;
// The 23 parameters offered outside expert mode, same names and units.
extern const ParameterMap BasicParameterTable;

// Identifier of the first entry (ascending order) whose whole name equals `name`,
// case-sensitive; -1 when there is none.
int32_t parameterIdByName(const ParameterMap& table, const QString& name);

// Unit of identifier `id`; empty when the table has no such identifier.
QString parameterUnitById(const ParameterMap& table, uint32_t id);

#endif
