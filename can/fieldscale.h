// How the program shows a field of the converter's frames as a physical quantity: the factor
// from the wire's integer to the unit shown, as the control panel does it. Shared by every
// view that shows or exports values in physical units, so they all agree with the panel.
#ifndef BRELVIK_CAN_FIELDSCALE_H
#define BRELVIK_CAN_FIELDSCALE_H

#include <QString>

class Frame;

struct FieldScale
{
    double factor = 1.0; // physical value = field value (as its type reads it) * factor
    QString unit;        // empty: the field has no fixed unit and is shown raw
    bool scaled() const { return !unit.isEmpty(); }
};

// The scale of field `fieldIndex` of `frame`; no unit for a field without a fixed one (codes,
// flags, and the setpoint, whose unit follows the regulation type).
FieldScale fieldScale(const Frame& frame, int fieldIndex);

#endif
