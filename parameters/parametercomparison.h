// What a parameter file changes in the converter, and the differences between a file and
// the values read back after writing it. Values are shown as the file writes them: upper-case
// hexadecimal.
#ifndef BRELVIK_PARAMETERS_PARAMETERCOMPARISON_H
#define BRELVIK_PARAMETERS_PARAMETERCOMPARISON_H

#include <QString>
#include <QVector>

#include <cstdint>

struct ParameterChange
{
    uint32_t id = 0;
    uint32_t oldValue = 0; // the converter's
    uint32_t newValue = 0; // the file's
};

// The file's rows whose value differs from the converter's, in identifier order. Rows past
// the converter's values are not changes: the caller refuses such a file.
QVector<ParameterChange> parameterChanges(const QVector<uint32_t>& converterValues,
                                          const QVector<uint32_t>& fileValues);

// "57 - PAR_PARAM_CAN_ADDR", with " (unit)" when the parameter has one; the identifier alone
// when the table does not know it.
QString parameterLabel(uint32_t id);
QString parameterValueText(uint32_t value);

// One line per identifier that differs or that one side lacks; empty when both hold the same
// values. `refused` are the identifiers whose write the converter refused.
QString compareParameters(const QVector<uint32_t>& converterValues,
                          const QVector<uint32_t>& fileValues,
                          const QVector<uint32_t>& refused = {});

// "57 - PAR_PARAM_CAN_ADDR, 65 - PAR_PARAM_STOP_TIME (100ms)".
QString parameterList(const QVector<uint32_t>& ids);

#endif
