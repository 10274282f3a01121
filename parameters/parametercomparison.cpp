#include "parameters/parametercomparison.h"

#include <QCoreApplication>

QString compareParameters(const QVector<uint32_t>& converterValues,
                          const QVector<uint32_t>& fileValues)
{
    const int c = converterValues.size();
    const int f = fileValues.size();
    QString diff;
    for (int i = 0; i < c && i < f; ++i) {
        if (converterValues[i] != fileValues[i]) {
            diff +=
                QCoreApplication::translate("ParameterComparison",
                                            "Id : %1 - Fichier local : %2 - Convertisseur : %3\n")
                    .arg(i)
                    .arg(fileValues[i])
                    .arg(converterValues[i]);
        }
    }
    for (int i = c; i < f; ++i)
        diff +=
            QCoreApplication::translate("ParameterComparison",
                                        "Id : %1 - Fichier local : %2 - Convertisseur : manquant\n")
                .arg(i)
                .arg(fileValues[i]);
    for (int i = f; i < c; ++i)
        diff +=
            QCoreApplication::translate("ParameterComparison",
                                        "Id : %1 - Fichier local : manquant - Convertisseur : %2\n")
                .arg(i)
                .arg(converterValues[i]);
    return diff;
}
