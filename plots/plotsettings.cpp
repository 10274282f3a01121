#include "plots/plotsettings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString fieldsKey = QStringLiteral("fields");
const QString spanKey = QStringLiteral("spanSeconds");
const QString autoscaleKey = QStringLiteral("autoscale");
const char* const minKeys[2] = {"leftMin", "rightMin"};
const char* const maxKeys[2] = {"leftMax", "rightMax"};

// Longest span the view offers: what the store keeps.
constexpr uint32_t kMaxSpanSeconds = 30 * 60;

double finiteValue(const QString& text, double fallback)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && std::fabs(v) < 1e12 ? v : fallback;
}

} // namespace

QString PlotSettings::groupName() const
{
    return QStringLiteral("Courbes");
}

QMap<QString, QString> PlotSettings::toMap() const
{
    QMap<QString, QString> map{
        {fieldsKey, fields.join(QLatin1Char(' '))},
        {spanKey, QString::number(spanSeconds)},
        {autoscaleKey, autoscale ? QStringLiteral("1") : QStringLiteral("0")}};
    for (int a = 0; a < 2; ++a) {
        map.insert(QLatin1String(minKeys[a]), QString::number(axisMin[a], 'g', 12));
        map.insert(QLatin1String(maxKeys[a]), QString::number(axisMax[a], 'g', 12));
    }
    return map;
}

void PlotSettings::fromMap(const QMap<QString, QString>& map)
{
    // Keys are frame and field names: letters, digits and underscores around one dot. They
    // are apart by spaces, which the settings file keeps as they are (a comma would make a
    // list of a hand-written value).
    static const QRegularExpression keyPattern(QStringLiteral("^\\w+\\.\\w+$"));
    fields.clear();
    for (const QString& key : map.value(fieldsKey).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (keyPattern.match(key).hasMatch() && !fields.contains(key))
            fields.append(key);
    }
    spanSeconds = decimalValue(map.value(spanKey), 60);
    if (spanSeconds < 1 || spanSeconds > kMaxSpanSeconds)
        spanSeconds = 60;
    autoscale = decimalValue(map.value(autoscaleKey), 1) != 0;
    for (int a = 0; a < 2; ++a) {
        axisMin[a] = finiteValue(map.value(QLatin1String(minKeys[a])), 0.0);
        axisMax[a] = finiteValue(map.value(QLatin1String(maxKeys[a])), 100.0);
        if (axisMax[a] <= axisMin[a]) {
            axisMin[a] = 0.0;
            axisMax[a] = 100.0;
        }
    }
}
