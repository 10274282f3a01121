// The converter's measurement chains: what its ADC reads for a true value, and what the
// converter reports for an ADC reading with its gain and offset parameters:
//     reading = adc × (gain / S + K) + offset
// (mV or mA; S the chain's scale, K = 2999/4096). Each chain's hardware has its own slope
// and offset, a few percent away from what the factory parameters assume, so that an
// uncalibrated converter reads slightly wrong and a two-point calibration puts it right.
#ifndef BRELVIK_SIM_MEASUREMENTCHAIN_H
#define BRELVIK_SIM_MEASUREMENTCHAIN_H

#include <QString>
#include <cstdint>

namespace chains {

constexpr double K = 2999.0 / 4096.0;

enum Chain
{
    VHigh1,
    VLow1,
    VHigh2,
    VLow2,
    IHigh1,
    ILow1,
    IHigh2,
    ILow2,
    ChainCount
};

// "vHigh1", "vLow1", …, "iLow2".
QString name(Chain c);
bool isCurrent(Chain c);
// 8192 for the I High chains, 4096 for the others.
double scale(Chain c);

struct Hardware
{
    double slope;  // mV or mA per count
    double offset; // mV or mA at count 0
};
Hardware hardware(Chain c);

// The ADC reading for a true (signed) value in mV or mA.
int32_t adcFor(Chain c, double trueMilli);
// The converter's reading for an ADC value with its parameters.
double reading(Chain c, int32_t adc, int32_t gain, int32_t offset);

} // namespace chains

#endif
