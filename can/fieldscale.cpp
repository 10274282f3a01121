#include "can/fieldscale.h"

#include "can/frame.h"

namespace {

struct ScaleEntry
{
    const char* frame;
    const char* field; // null: every field of the frame
    double factor;
    const char* unit;
};

// Voltages and currents travel in tenths, powers in watts and temperatures in whole degrees.
const ScaleEntry kScales[] = {
    {"meas1", nullptr, 0.1, "A"},
    {"meas2", nullptr, 1.0, "W"},
    {"meas3", nullptr, 1.0, "\u00B0C"},
    {"meas4", nullptr, 0.1, "V"},
    {"controlInfos", "currentLimit", 0.1, "A"},
    {"controlInfos", "powerMax", 1.0, "W"},
    {"control", "currentLimit", 0.1, "A"},
};

} // namespace

FieldScale fieldScale(const Frame& frame, int fieldIndex)
{
    if (fieldIndex < 0 || fieldIndex >= frame.fields.size())
        return {};
    const QString& field = frame.fields[fieldIndex].name;
    for (const ScaleEntry& e : kScales) {
        if (frame.name == QLatin1String(e.frame) && (!e.field || field == QLatin1String(e.field)))
            return {e.factor, QString::fromUtf8(e.unit)};
    }
    return {};
}
