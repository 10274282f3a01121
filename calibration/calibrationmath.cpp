/*
 * Implements the two-point fit and the chain tables. internalReading turns a reported measurement
 * back into the converter's internal reading, computeGainOffset fits both points through those
 * readings and checks the result against the chain's present gain and offset, and readingAt
 * applies a gain and offset forward. The index tables map measures to their power board 2
 * counterparts, gain scales, sign conventions and parameter names. measurementOf and realMilli
 * bring the converter's fields and the operator's typed values to the same milli units.
 */
#include "calibration/calibrationmath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calibration {

namespace {

// Truncation toward zero into a signed 32-bit value; false when it does not fit.
bool truncateToInt32(double value, int32_t* out)
{
    // NaN and infinities are refused before any cast, since converting them to int32_t is
    // undefined.
    if (!std::isfinite(value))
        return false;
    // The range is checked after truncation, so 2147483647.9 becomes 2147483647 and fits, while
    // 2147483648.0 is refused; on false *out is left as it was.
    const double t = std::trunc(value);
    if (t < double(std::numeric_limits<int32_t>::min()) ||
        t > double(std::numeric_limits<int32_t>::max()))
        return false;
    *out = int32_t(t);
    return true;
}

// Signed 32-bit difference with the wrap-around of the converter's own integers.
int32_t difference(int32_t a, int32_t b)
{
    // Subtracted as unsigned, where wrapping is defined, then cast back: difference(INT32_MIN, 1)
    // gives INT32_MAX instead of overflowing.
    return int32_t(uint32_t(a) - uint32_t(b));
}

// Low 16 bits of field i, or 0 when the frame carried fewer fields.
uint32_t field16(const QVector<uint32_t>& values, int i)
{
    return i < values.size() ? values[i] & 0xFFFFu : 0u;
}

} // namespace

// Inverts the reported formula, adc = (measured - offset) / slope. With gain 1097 and scale 4096
// the slope is exactly 1, so measured 1000 and offset 100 give adc 900.
bool internalReading(int32_t measured, int32_t gain, int32_t offset, int32_t scale, int32_t* adc)
{
    const double slope = double(gain) / double(scale) + K;
    if (slope == 0.0)
        return false;
    return truncateToInt32(double(difference(measured, offset)) / slope, adc);
}

CalibrationResult computeGainOffset(const CalibrationChannel& c, int32_t scale)
{
    // status starts as OutOfRange, so each early return that sets no status reports that. Example:
    // gain 1097, offset 0, scale 4096 (slope 1), readings 1000 and 5000, true values 1100 and 5100
    // give a1 1000, a2 5000, slope 4000 / 4000 = 1, new gain (1 - K) × 4096 = 1097 and offset 1100
    // - 1000 × 1 = 100.
    CalibrationResult r;
    int32_t a1 = 0;
    int32_t a2 = 0;
    const double S = double(scale);
    const double slopeBefore = double(c.gain) / S + K;
    // The slope factor check below compares against slopeBefore, so a slope that is zero, negative
    // or NaN is refused here.
    if (!(slopeBefore > 0.0) || !internalReading(c.measured1, c.gain, c.offset, scale, &a1) ||
        !internalReading(c.measured2, c.gain, c.offset, scale, &a2))
        return r;
    r.adc1 = a1;
    r.adc2 = a2;
    // Also keeps the divisor a1 - a2 of the slope below from being zero.
    if (a1 == a2) {
        r.status = CalibrationResult::SameReading;
        return r;
    }
    if (c.real1 == c.real2) {
        r.status = CalibrationResult::SameTrueValue;
        return r;
    }
    // Wide arithmetic: the sign of a difference must not flip by wrapping around.
    const int64_t realRise = int64_t(c.real1) - int64_t(c.real2);
    const int64_t readingRise = int64_t(c.measured1) - int64_t(c.measured2);
    // For example true values rising from 1100 to 5100 while the readings fall from 6000 to 2000
    // give OppositeSlope.
    if ((realRise > 0) != (readingRise > 0)) {
        r.status = CalibrationResult::OppositeSlope;
        return r;
    }
    const double slope = double(difference(c.real1, c.real2)) / double(difference(a1, a2));
    const float gain = float((slope - K) * S);
    if (!truncateToInt32(double(gain), &r.gain))
        return r;
    // Uses the truncated r.gain rather than the unrounded slope, so the offset fits the gain that
    // is actually written and the chain reports about real1 at a1.
    const float offset = float(double(c.real1) - double(a1) * double(r.gain) / S - double(a1) * K);
    if (!truncateToInt32(double(offset), &r.offset))
        return r;
    const double slopeAfter = double(r.gain) / S + K;
    // Accepts slopeAfter from slopeBefore / 4 to slopeBefore × 4; with slopeBefore 1 that is 0.25
    // to 4. A negative slopeAfter fails the first half, slopeBefore being positive.
    if (!(slopeAfter * kMaxSlopeFactor >= slopeBefore &&
          slopeAfter <= slopeBefore * kMaxSlopeFactor)) {
        r.status = CalibrationResult::GainOutOfRange;
        return r;
    }
    const double largest = std::max(std::fabs(double(c.real1)), std::fabs(double(c.real2)));
    // With true values 1100 and 5100 the offset may move by at most 2550; the example's move from
    // 0 to 100 passes.
    if (std::fabs(double(r.offset) - double(c.offset)) > largest * kMaxOffsetShift) {
        r.status = CalibrationResult::OffsetOutOfRange;
        return r;
    }
    r.status = CalibrationResult::Ok;
    return r;
}

double readingAt(int32_t adc, int32_t gain, int32_t offset, int32_t scale)
{
    // With gain 1097, scale 4096 and offset 100, adc 900 gives 1000, the inverse of
    // internalReading.
    return std::round(double(adc) * (double(gain) / double(scale) + K) + double(offset));
}

int32_t gainScale(int measureIndex)
{
    return measureIndex == IHigh || measureIndex == IHigh2 ? 8192 : 4096;
}

int boardTwoIndex(int measureIndex)
{
    // Maps 0..3 to 6, 7, 4, 5; indices already on board 2 and unknown indices map to themselves.
    switch (measureIndex) {
    case VHigh:
        return VHigh2;
    case VLow:
        return VLow2;
    case IHigh:
        return IHigh2;
    case ILow:
        return ILow2;
    default:
        return measureIndex;
    }
}

int secondBoardIndex(int measureIndex)
{
    if (measureIndex == IHigh)
        return IHigh2;
    if (measureIndex == ILow)
        return ILow2;
    return -1;
}

// I High depends on variant and mode: Norel is negative in buck, any other variant is negative
// outside buck; every mode value other than ModeBuck counts as the non-buck case. I Low is
// negative only in ModeBoost, for every variant.
int currentSign(int measureIndex, int variant, uint32_t converterMode)
{
    const bool buck = converterMode == ModeBuck;
    switch (measureIndex) {
    case IHigh:
    case IHigh2:
        if (variant == Norel)
            return buck ? -1 : 1;
        return buck ? 1 : -1;
    case ILow:
    case ILow2:
        return converterMode == ModeBoost ? -1 : 1;
    default:
        return 1;
    }
}

ChainParameters chainParameters(int measureIndex, bool buckSet)
{
    // Voltage chains take no suffix: IHigh with buckSet gives PAR_PARAM_IHIGH_GAIN_BUCK and
    // PAR_PARAM_IHIGH_OFFSET_BUCK, VHigh gives PAR_PARAM_VHIGH_GAIN whatever buckSet says.
    const QString set = buckSet ? QStringLiteral("_BUCK") : QStringLiteral("_BOOST");
    auto pair = [](const char* base, const QString& suffix) {
        const QString b = QLatin1String("PAR_PARAM_") + QLatin1String(base);
        return ChainParameters{b + QLatin1String("_GAIN") + suffix,
                               b + QLatin1String("_OFFSET") + suffix};
    };
    switch (measureIndex) {
    case VHigh:
        return pair("VHIGH", QString());
    case VLow:
        return pair("VLOW", QString());
    case IHigh:
        return pair("IHIGH", set);
    case ILow:
        return pair("ILOW", set);
    case IHigh2:
        return pair("IHIGH2", set);
    case ILow2:
        return pair("ILOW2", set);
    case VHigh2:
        return pair("VHIGH2", QString());
    case VLow2:
        return pair("VLOW2", QString());
    default:
        // An unknown index gives a default-constructed pair.
        return {};
    }
}

int32_t measurementOf(int measureIndex, const QVector<uint32_t>& meas1,
                      const QVector<uint32_t>& meas4)
{
    // Field positions: meas1 iHigh, iLow, iHigh2, iLow2; meas4 vHigh1, vLow1, vHigh2, vLow2.
    const int32_t scale = 100; // 0.1 V or 0.1 A to mV or mA
    int32_t raw = 0;
    switch (measureIndex) {
    case VHigh:
        raw = int32_t(field16(meas4, 0));
        break;
    case VLow:
        raw = int32_t(field16(meas4, 1));
        break;
    case IHigh:
        // The product I High is iHigh less the power board 2 share iHigh2, computed in int32 so it
        // may go negative: 300 and 120 tenths give 180, that is 18000 mA.
        raw = int32_t(field16(meas1, 0)) - int32_t(field16(meas1, 2));
        break;
    case ILow:
        raw = int32_t(field16(meas1, 1)) - int32_t(field16(meas1, 3));
        break;
    case IHigh2:
        raw = int32_t(field16(meas1, 2));
        break;
    case ILow2:
        raw = int32_t(field16(meas1, 3));
        break;
    case VHigh2:
        raw = int32_t(field16(meas4, 2));
        break;
    case VLow2:
        raw = int32_t(field16(meas4, 3));
        break;
    default:
        break;
    }
    // An unknown index leaves raw at 0 and returns 0.
    return raw * scale;
}

int32_t realMilli(double value, double share)
{
    int32_t out = 0;
    // A non-finite or out-of-range product leaves out at 0. 12.3456 V gives 12345 mV; 20 A with
    // share 0.5 gives 10000 mA.
    truncateToInt32(value * 1000.0 * share, &out);
    return out;
}

} // namespace calibration
