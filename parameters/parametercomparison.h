// The differences between the values of a parameter file and those read back from the
// converter, one line per identifier, values in decimal.
#ifndef BRELVIK_PARAMETERS_PARAMETERCOMPARISON_H
#define BRELVIK_PARAMETERS_PARAMETERCOMPARISON_H

#include <QString>
#include <QVector>

#include <cstdint>

// Empty when both hold the same values.
QString compareParameters(const QVector<uint32_t>& converterValues,
                          const QVector<uint32_t>& fileValues);

#endif
