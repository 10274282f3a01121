/*
 * Turns a field's 32-bit raw word into the number the plots show, and lists the fields of received
 * frames with a "frame.field" key, a unit and a factor taken from fieldScale.
 */
#include "plots/plotfield.h"

#include "can/fieldscale.h"
#include "can/frame.h"

#include <cstring>

double PlotField::value(uint32_t raw) const
{
    double v = double(raw);
    switch (frame->fields[field].type) {
    case Signed:
        // The same bits are read as two's complement, so a raw 4294967295 plots as -1.
        v = double(int32_t(raw));
        break;
    case Float: {
        float f = 0;
        std::memcpy(&f, &raw, sizeof f);
        v = double(f);
        break;
    }
    default:
        break;
    }
    return v * factor;
}

QVector<PlotField> plottableFields(const QVector<Frame*>& frames)
{
    QVector<PlotField> out;
    for (Frame* frame : frames) {
        if (!frame->received)
            continue;
        for (int i = 0; i < frame->fields.size(); ++i) {
            const FieldScale scale = fieldScale(*frame, i);
            PlotField f;
            f.frame = frame;
            f.field = i;
            f.key = frame->name + QLatin1Char('.') + frame->fields[i].name;
            f.unit = scale.unit;
            // A field that fieldScale does not scale keeps factor 1 and is plotted raw.
            f.factor = scale.scaled() ? scale.factor : 1.0;
            out.append(f);
        }
    }
    return out;
}
