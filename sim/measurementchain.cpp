/*
 * Simulates the hardware of the eight measurement chains, each with a slope and an offset in
 * milli-units per ADC count. `adcFor` turns a true value into the count the hardware would give,
 * and `reading` applies the converter's calibration gain and offset to a count. The slopes are a
 * few percent off their nominal values and carry offsets.
 */
#include "sim/measurementchain.h"

#include <cmath>

namespace chains {

namespace {
struct Info
{
    const char* name;
    Hardware hw;
};
// Nominal slopes are 8 (V High), 1 (V Low), 1 (I High), 4 (I Low) per count.
const Info kInfo[ChainCount] = {
    {"vHigh1", {8.0 * 1.03, 250.0}},  {"vLow1", {1.0 * 0.97, -120.0}},
    {"vHigh2", {8.0 * 0.98, 180.0}},  {"vLow2", {1.0 * 1.025, 90.0}},
    {"iHigh1", {1.0 * 0.965, -80.0}}, {"iLow1", {4.0 * 1.035, 300.0}},
    {"iHigh2", {1.0 * 1.04, 60.0}},   {"iLow2", {4.0 * 0.97, 200.0}},
};
} // namespace

QString name(Chain c)
{
    return QString::fromLatin1(kInfo[c].name);
}

bool isCurrent(Chain c)
{
    // This relies on the enum order, in which every current chain comes from `IHigh1` on.
    return c >= IHigh1;
}

double scale(Chain c)
{
    return c == IHigh1 || c == IHigh2 ? 8192.0 : 4096.0;
}

Hardware hardware(Chain c)
{
    return kInfo[c].hw;
}

int32_t adcFor(Chain c, double trueMilli)
{
    const Hardware hw = kInfo[c].hw;
    // For vHigh1, 100000 mV gives (100000 - 250) / 8.24 = 12105.6, which rounds to 12106.
    return int32_t(std::lround((trueMilli - hw.offset) / hw.slope));
}

double reading(Chain c, int32_t adc, int32_t gain, int32_t offset)
{
    // The gain is divided by 8192 for the I High chains and by 4096 for the others, before `K` is
    // added.
    return double(adc) * (double(gain) / scale(c) + K) + double(offset);
}

} // namespace chains
