/*
 * Compares the converter's parameter values with a file's and turns identifiers and values into
 * text. parameterChanges gives the rows to write, and compareParameters gives the report shown
 * after writing and reading back. Both go by position, where index i is identifier i. Labels come
 * from ParameterTable when it knows the identifier.
 */
#include "parameters/parametercomparison.h"

#include "parameters/parametertable.h"

#include <QCoreApplication>

QVector<ParameterChange> parameterChanges(const QVector<uint32_t>& converterValues,
                                          const QVector<uint32_t>& fileValues)
{
    QVector<ParameterChange> changes;
    // Only the rows both sides have are compared: with 10 converter values and 8 file rows,
    // identifiers 0 to 7 are checked and the rest yield nothing.
    const int n = qMin(converterValues.size(), fileValues.size());
    for (int i = 0; i < n; ++i) {
        if (converterValues[i] != fileValues[i])
            changes.append(ParameterChange{uint32_t(i), converterValues[i], fileValues[i]});
    }
    return changes;
}

QString parameterLabel(uint32_t id)
{
    const auto it = ParameterTable.constFind(id);
    // An unknown identifier such as 999 is shown as "999", with no name or unit.
    if (it == ParameterTable.cend())
        return QString::number(id);
    QString label = QStringLiteral("%1 - %2").arg(id).arg(it->name);
    if (!it->unit.isEmpty())
        label += QStringLiteral(" (%1)").arg(it->unit);
    return label;
}

QString parameterValueText(uint32_t value)
{
    // Base 16 with no prefix or padding: 255 gives "FF" and 10 gives "A".
    return QString::number(value, 16).toUpper();
}

QString compareParameters(const QVector<uint32_t>& converterValues,
                          const QVector<uint32_t>& fileValues, const QVector<uint32_t>& refused)
{
    const int c = converterValues.size();
    const int f = fileValues.size();
    const QString missing = QCoreApplication::translate("ParameterComparison", "manquant");
    QString diff;
    // Each line shows the file's side before the converter's, which is the reverse of this
    // function's parameter order.
    const auto line = [&](int i, const QString& file, const QString& converter) {
        diff += QCoreApplication::translate("ParameterComparison",
                                            "Id : %1 - Fichier local : %2 - Convertisseur : %3")
                    .arg(parameterLabel(uint32_t(i)), file, converter);
        // The refusal mark is only added to a line that is printed, so a refused identifier whose
        // values match produces no text at all.
        if (refused.contains(uint32_t(i)))
            diff += QCoreApplication::translate("ParameterComparison",
                                                " - écriture refusée par le convertisseur");
        diff += QLatin1Char('\n');
    };
    // This runs up to the longer side: with c = 5 and f = 3, identifiers 3 and 4 are printed with
    // "manquant" in the file column.
    for (int i = 0; i < qMax(c, f); ++i) {
        if (i < c && i < f) {
            if (converterValues[i] != fileValues[i])
                line(i, parameterValueText(fileValues[i]), parameterValueText(converterValues[i]));
        } else if (i < f) {
            line(i, parameterValueText(fileValues[i]), missing);
        } else {
            line(i, missing, parameterValueText(converterValues[i]));
        }
    }
    return diff;
}

QString parameterList(const QVector<uint32_t>& ids)
{
    QStringList labels;
    for (const uint32_t id : ids)
        labels << parameterLabel(id);
    return labels.join(QStringLiteral(", "));
}
