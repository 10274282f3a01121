// A field of a received frame as the plots show it: its name, its unit and its value in that
// unit, the same as the control panel's.
#ifndef BRELVIK_PLOTS_PLOTFIELD_H
#define BRELVIK_PLOTS_PLOTFIELD_H

#include <QString>
#include <QVector>

#include <cstdint>

class Frame;

struct PlotField
{
    Frame* frame = nullptr;
    int field = -1;
    QString key;  // "frame.field", as stored in the settings file
    QString unit; // empty: a raw value or a code
    double factor = 1.0;

    // The field's 32-bit value as its type reads it (signed, float or unsigned), scaled.
    double value(uint32_t raw) const;
};

// Every field of every received frame of `frames`, in catalogue order.
QVector<PlotField> plottableFields(const QVector<Frame*>& frames);

#endif
