// The simulated converter's 129 parameters: identifiers, names, defaults and their file.
#ifndef BRELVIK_SIM_SIMPARAMETERS_H
#define BRELVIK_SIM_SIMPARAMETERS_H

#include <QString>
#include <QVector>
#include <cstdint>

namespace simparams {

enum Id : uint32_t
{
    SwVersion = 0,
    HwVersion = 1,
    SerialNr = 2,
    VLowGain = 3,
    VLowOffset = 4,
    VHighGain = 5,
    VHighOffset = 6,
    ILowGainBoost = 7,
    ILowOffsetBoost = 8,
    ILow2GainBoost = 9,
    ILow2OffsetBoost = 10,
    IHighGainBoost = 11,
    IHighOffsetBoost = 12,
    IHigh2GainBoost = 13,
    IHigh2OffsetBoost = 14,
    InTempGain = 15,
    InTempOffset = 16,
    OutTempGain = 17,
    OutTempOffset = 18,
    OpenLoopEnabled = 30,
    DoubleConverterBoost = 31,
    RegMode = 55,
    RegType = 56,
    CanAddr = 57,
    CanTimeout = 58,
    CanBitrate = 59,
    StopTime = 65,
    TempThresh1 = 73,
    InTemp2Gain = 75,
    InTemp2Offset = 76,
    OutTemp2Gain = 77,
    OutTemp2Offset = 78,
    NorelCoolingType = 85,
    DoubleConverterBuck = 95,
    ILowGainBuck = 96,
    ILowOffsetBuck = 97,
    ILow2GainBuck = 98,
    ILow2OffsetBuck = 99,
    IHighGainBuck = 100,
    IHighOffsetBuck = 101,
    IHigh2GainBuck = 102,
    IHigh2OffsetBuck = 103,
    CountWrParam = 104,
    VLow2Gain = 105,
    VLow2Offset = 106,
    VHigh2Gain = 107,
    VHigh2Offset = 108,
    Count = 129,
};

// The symbolic name of an identifier (0..128), or an empty text.
QString name(uint32_t id);

// True for the identifiers that --no-buck-params makes unknown.
bool isBuckOnly(uint32_t id);

struct Setup
{
    uint8_t address = 0;
    int bitrateKbit = 500;
    bool doubleProduct = false;
    uint32_t hwVersion = 3;
};

// The factory values of every identifier, for a converter built as `setup` says.
QVector<uint32_t> defaults(const Setup& setup);

// Text file, one "identifier value" pair per line (decimal, value as unsigned 32 bits);
// lines starting with # are comments. Identifiers not in the file keep their value.
// Returns false with a reason for an unreadable or malformed file; a missing file is
// reported through `missing` and is not an error.
bool load(const QString& path, QVector<uint32_t>* values, bool* missing, QString* error);
// Written atomically: a crash leaves either the old or the new file.
bool save(const QString& path, const QVector<uint32_t>& values, QString* error);

} // namespace simparams

#endif
