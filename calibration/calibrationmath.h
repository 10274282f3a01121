// The arithmetic of a two-point calibration and the tables that say which converter
// measurement and which parameters belong to each measurement chain. Pure functions: no
// CAN, no Qt objects, so every rule can be checked on its own.
//
// The converter reports each measurement as adc × (gain / S + K) + offset, adc being its
// internal raw reading, S the chain's gain scale and K = 2999/4096.
#ifndef BRELVIK_CALIBRATION_CALIBRATIONMATH_H
#define BRELVIK_CALIBRATION_CALIBRATIONMATH_H

#include <QString>
#include <QVector>

#include <cstdint>

namespace calibration {

constexpr double K = 2999.0 / 4096.0; // 0.732177734375

// Measure indices: 0 V High, 1 V Low, 2 I High, 3 I Low (product or power board 1),
// 4 I High, 5 I Low, 6 V High, 7 V Low (power board 2).
enum MeasureIndex : int
{
    VHigh = 0,
    VLow = 1,
    IHigh = 2,
    ILow = 3,
    IHigh2 = 4,
    ILow2 = 5,
    VHigh2 = 6,
    VLow2 = 7,
    MeasureCount = 8,
};

// Regulation variants of the screen's product list.
enum Variant : int
{
    Pelo = 0,
    Norel = 1,
};

// "converterMode" of "controlInfos".
enum : uint32_t
{
    ModeBuck = 1,
    ModeBoost = 2,
};

struct CalibrationChannel
{
    int32_t measured1 = 0;
    int32_t measured2 = 0;
    int32_t real1 = 0;
    int32_t real2 = 0;
    int32_t gain = 0;   // the chain's gain before calibration
    int32_t offset = 0; // the chain's offset before calibration
};

// The converter's internal reading behind one reported measurement; false when the chain's
// gain makes the slope zero or the result leaves the 32-bit range.
bool internalReading(int32_t measured, int32_t gain, int32_t offset, int32_t scale, int32_t* adc);

// How far a fit may move a chain and still be a correction of it rather than a typing
// error: the chain's slope (gain / S + K) by at most this factor either way, its offset by at
// most this share of the larger true value.
constexpr double kMaxSlopeFactor = 4.0;
constexpr double kMaxOffsetShift = 0.5;

struct CalibrationResult
{
    enum Status
    {
        Ok,
        SameReading,      // both points give the same internal reading: no slope to fit
        OutOfRange,       // a reading, the gain or the offset does not fit the parameters
        SameTrueValue,    // both true values are equal: the chain would read one value only
        OppositeSlope,    // the true values fall where the readings rise, or the reverse
        GainOutOfRange,   // the slope would change by more than kMaxSlopeFactor
        OffsetOutOfRange, // the offset would move by more than kMaxOffsetShift
    } status = OutOfRange;
    int32_t gain = 0;
    int32_t offset = 0;
    // The converter's internal readings at the two points.
    int32_t adc1 = 0;
    int32_t adc2 = 0;
};

// New gain and offset that make the chain report real1 at the first point and real2 at the
// second, rounded to single precision and truncated toward zero as the converter's own
// tools do. Anything but Ok must not be written.
CalibrationResult computeGainOffset(const CalibrationChannel& channel, int32_t scale);

// What a chain with this gain and offset reports for an internal reading, rounded.
double readingAt(int32_t adc, int32_t gain, int32_t offset, int32_t scale);

// 8192 for the I High chains (2 and 4), 4096 for the others.
int32_t gainScale(int measureIndex);

// The index calibrated when the operator picks "Power board 2" for a selected measure 0..3.
int boardTwoIndex(int measureIndex);

// The power board 2 share of a product current calibration on a double product (4 for
// I High, 5 for I Low); -1 for the other measures.
int secondBoardIndex(int measureIndex);

// The converter's sign convention for a current chain, undone before the arithmetic:
// +1 or -1 for the current indices 2..5, +1 for the voltages.
int currentSign(int measureIndex, int variant, uint32_t converterMode);

// Symbolic names of the chain's gain and offset parameters; the current chains have a BOOST
// and a BUCK set.
struct ChainParameters
{
    QString gain;
    QString offset;
};
ChainParameters chainParameters(int measureIndex, bool buckSet);

// The converter's measurement for an index, in mV or mA, from the raw fields of "meas1"
// (iHigh, iLow, iHigh2, iLow2) and "meas4" (vHigh1, vLow1, vHigh2, vLow2) in 0.1 V or
// 0.1 A; each field is taken as an unsigned 16-bit value.
int32_t measurementOf(int measureIndex, const QVector<uint32_t>& meas1,
                      const QVector<uint32_t>& meas4);

// A true value typed in volts or amperes as millivolts or milliamperes, truncated toward
// zero; `share` 0.5 splits a product current between two power boards.
int32_t realMilli(double value, double share = 1.0);

} // namespace calibration

#endif
