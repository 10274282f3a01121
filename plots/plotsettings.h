// What the "Courbes" tab remembers between runs: the plotted fields, the time span shown and
// the value axes (autoscaled, or the range the user set).
#ifndef BRELVIK_PLOTS_PLOTSETTINGS_H
#define BRELVIK_PLOTS_PLOTSETTINGS_H

#include "settings/abstractpersistentitem.h"

#include <QStringList>

class PlotSettings : public AbstractPersistentItem
{
public:
    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    QStringList fields; // "frame.field" keys, in the order they were chosen
    uint32_t spanSeconds = 60;
    bool autoscale = true;
    double axisMin[2] = {0.0, 0.0}; // left, right; used when autoscale is off
    double axisMax[2] = {100.0, 100.0};
};

#endif
