/*
 * Holds the simulated converter's parameter table as a vector of 32-bit values indexed by
 * identifier. kNames gives each identifier's name, and defaults() builds the factory values for a
 * setup. load() and save() move a table to and from a text file of "identifier value" lines, and a
 * file written by save() loads back to the same values. load() overlays the file on the values
 * passed in, so identifiers absent from the file keep them.
 */
#include "sim/simparameters.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace simparams {

namespace {

// One name per identifier, in identifier order; two names sharing an identifier are joined by a
// slash. Sizing the array by Count makes the compiler reject a longer list.
const char* const kNames[Count] = {
    "PAR_PARAM_SW_VERSION",
    "PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION",
    "PAR_PARAM_SERIAL_NR",
    "PAR_PARAM_VLOW_GAIN",
    "PAR_PARAM_VLOW_OFFSET",
    "PAR_PARAM_VHIGH_GAIN",
    "PAR_PARAM_VHIGH_OFFSET",
    "PAR_PARAM_ILOW_GAIN_BOOST",
    "PAR_PARAM_ILOW_OFFSET_BOOST",
    "PAR_PARAM_ILOW2_GAIN_BOOST",
    "PAR_PARAM_ILOW2_OFFSET_BOOST",
    "PAR_PARAM_IHIGH_GAIN_BOOST",
    "PAR_PARAM_IHIGH_OFFSET_BOOST",
    "PAR_PARAM_IHIGH2_GAIN_BOOST",
    "PAR_PARAM_IHIGH2_OFFSET_BOOST",
    "PAR_PARAM_IN_TEMP_GAIN",
    "PAR_PARAM_IN_TEMP_OFFSET",
    "PAR_PARAM_OUT_TEMP_GAIN",
    "PAR_PARAM_OUT_TEMP_OFFSET",
    "PAR_PARAM_SYS_TEMP_GAIN",
    "PAR_PARAM_SYS_TEMP_OFFSET",
    "PAR_PARAM_BUCK_ENABLED",
    "PAR_PARAM_BOOST_ENABLED",
    "PAR_PARAM_MPPT_ENABLED",
    "PAR_PARAM_VLOW_ENABLED",
    "PAR_PARAM_VHIGH_ENABLED",
    "PAR_PARAM_ILOW_ENABLED",
    "PAR_PARAM_IHIGH_ENABLED",
    "PAR_PARAM_PLOW_ENABLED",
    "PAR_PARAM_PHIGH_ENABLED",
    "PAR_PARAM_OPENLOOP_ENABLED",
    "PAR_PARAM_DOUBLE_CONVERTER_BOOST",
    "PAR_PARAM_MULTI_CONVERTER_ENABLED",
    "PAR_PARAM_UART_ADDRESS",
    "PAR_PARAM_UART_SLAVE_COUNT",
    "PAR_PARAM_LIM_BOOST_AX/PAR_PARAM_LIM_AX",
    "PAR_PARAM_LIM_BOOST_AY/PAR_PARAM_LIM_AY",
    "PAR_PARAM_LIM_BOOST_BX/PAR_PARAM_LIM_BX",
    "PAR_PARAM_LIM_BOOST_BY/PAR_PARAM_LIM_BY",
    "PAR_PARAM_LIM_BOOST_CX/PAR_PARAM_LIM_CX",
    "PAR_PARAM_LIM_BOOST_CY/PAR_PARAM_LIM_CY",
    "PAR_PARAM_DISABLE_POWER_LIM",
    "PAR_PARAM_SEND_MEAS_STBY",
    "PAR_PARAM_ABSOLUTE_VHIGH_MAX",
    "PAR_PARAM_ABSOLUTE_VHIGH_MIN",
    "PAR_PARAM_ABSOLUTE_VLOW_MAX",
    "PAR_PARAM_ABSOLUTE_VLOW_MIN",
    "PAR_PARAM_ABSOLUTE_IHIGH_MAX",
    "PAR_PARAM_ABSOLUTE_ILOW_MAX",
    "PAR_PARAM_VHIGH_MAX",
    "PAR_PARAM_VHIGH_MIN",
    "PAR_PARAM_VLOW_MAX",
    "PAR_PARAM_VLOW_MIN",
    "PAR_PARAM_IHIGH_MAX",
    "PAR_PARAM_ILOW_MAX",
    "PAR_PARAM_REG_MODE",
    "PAR_PARAM_REG_TYPE",
    "PAR_PARAM_CAN_ADDR",
    "PAR_PARAM_CAN_TIMEOUT",
    "PAR_PARAM_CAN_BITRATE",
    "PAR_PARAM_COM_SEND_MEASURES",
    "PAR_PARAM_COM_SEND_ERRORS",
    "PAR_PARAM_COM_SEND_SETPOINT_INFOS",
    "PAR_PARAM_COM_SEND_CONTROL_INFOS",
    "PAR_PARAM_STARTUP_TIME_VOLTAGE/PAR_PARAM_STARTUP_TIME",
    "PAR_PARAM_STOP_TIME",
    "PAR_PARAM_SETPOINT_CHANGE_STEP",
    "PAR_PARAM_PWM_DUTY_MIN_BOOST",
    "PAR_PARAM_PWM_DUTY_MAX_BOOST",
    "PAR_PARAM_PWM_FREQ",
    "PAR_PARAM_PWM_DUTY_MIN_BUCK",
    "PAR_PARAM_PWM_DUTY_MAX_BUCK",
    "PAR_PARAM_VOUT_DISABLE_SECURITY",
    "PAR_PARAM_TEMP_THRESH_1/REDUC",
    "PAR_PARAM_TEMP_THRESH_2/STOP",
    "PAR_PARAM_IN_TEMP2_GAIN",
    "PAR_PARAM_IN_TEMP2_OFFSET",
    "PAR_PARAM_OUT_TEMP2_GAIN",
    "PAR_PARAM_OUT_TEMP2_OFFSET",
    "PAR_PARAM_IN_TEMP2_THRESH_POWER_REDUC",
    "PAR_PARAM_IN_TEMP2_THRESH_POWER_STOP",
    "PAR_PARAM_OUT_TEMP2_THRESH_POWER_REDUC",
    "PAR_PARAM_OUT_TEMP2_THRESH_POWER_STOP",
    "PAR_PARAM_TEMP_THRESH_STOP_FANS",
    "PAR_PARAM_TEMP2_THRESH_STOP_FANS",
    "PAR_PARAM_NOREL_COOLING_TYPE",
    "PAR_PARAM_SYNCHRO_TYPE",
    "PAR_PARAM_APPL_BASE_ADDR",
    "PAR_PARAM_APPL_START_ADDR",
    "PAR_PARAM_APPL_END_ADDR",
    "PAR_PARAM_BOOT_FLAG",
    "PAR_PARAM_BOOTLOADER_VERSION",
    "PAR_PARAM_COM_SEND_WARNINGS",
    "PAR_PARAM_VHIGH_ILIM_ENABLED",
    "PAR_PARAM_VLOW_ILIM_ENABLED",
    "PAR_PARAM_DOUBLE_CONVERTER_BUCK",
    "PAR_PARAM_ILOW_GAIN_BUCK",
    "PAR_PARAM_ILOW_OFFSET_BUCK",
    "PAR_PARAM_ILOW2_GAIN_BUCK",
    "PAR_PARAM_ILOW2_OFFSET_BUCK",
    "PAR_PARAM_IHIGH_GAIN_BUCK",
    "PAR_PARAM_IHIGH_OFFSET_BUCK",
    "PAR_PARAM_IHIGH2_GAIN_BUCK",
    "PAR_PARAM_IHIGH2_OFFSET_BUCK",
    "PAR_PARAM_COUNT_WR_PARAM",
    "PAR_PARAM_VLOW2_GAIN",
    "PAR_PARAM_VLOW2_OFFSET",
    "PAR_PARAM_VHIGH2_GAIN",
    "PAR_PARAM_VHIGH2_OFFSET",
    "PAR_PARAM_VHIGH_MAX_CRITICAL",
    "PAR_PARAM_VLOW_MAX_CRITICAL",
    "PAR_PARAM_IHIGH_MAX_CRITICAL",
    "PAR_PARAM_ILOW_MAX_CRITICAL",
    "PAR_PARAM_UV12V_HT_THRESH",
    "PAR_PARAM_SPD_FAN_DRV_ENABLED",
    "PAR_PARAM_POWER_MAP_ENABLED",
    "PAR_PARAM_DELTA_TEMP",
    "PAR_PARAM_TIME_TO_CONFIRM_DELTA_TEMP",
    "PAR_PARAM_DF_ENS_NUMBER",
    "PAR_PARAM_DEFAULT_PARAM_VERSION",
    "PAR_PARAM_HW1",
    "PAR_PARAM_HW2",
    "PAR_PARAM_STARTUP_TIME_CURRENT",
    "PAR_PARAM_LIM_BUCK_AX",
    "PAR_PARAM_LIM_BUCK_AY",
    "PAR_PARAM_LIM_BUCK_BX",
    "PAR_PARAM_LIM_BUCK_BY",
    "PAR_PARAM_LIM_BUCK_CX",
    "PAR_PARAM_LIM_BUCK_CY",
};

// Factory gains: gain / S + K is the chain's nominal slope in mV or mA per ADC count
// (8 for V High, 1 for V Low, 4 for I Low, 1 for I High whose S is 8192).
const uint32_t kVHighGain = 29769;
// Worked out: (29769 + 2999) / 4096 = 8 for V High, (1097 + 2999) / 4096 = 1 for V Low, (13385 +
// 2999) / 4096 = 4 for I Low, and 2194 / 8192 + 2999 / 4096 = 8192 / 8192 = 1 for I High.
const uint32_t kVLowGain = 1097;
const uint32_t kILowGain = 13385;
const uint32_t kIHighGain = 2194;
const uint32_t kTempGain = 100; // in hundredths: 1.00

} // namespace

QString name(uint32_t id)
{
    // Identifiers past the table give an empty string instead of reading beyond kNames.
    return id < Count ? QString::fromLatin1(kNames[id]) : QString();
}

bool isBuckOnly(uint32_t id)
{
    // Inclusive range. In kNames it spans PAR_PARAM_DOUBLE_CONVERTER_BUCK and the eight BUCK
    // current gains and offsets after it.
    return id >= DoubleConverterBuck && id <= IHigh2OffsetBuck;
}

QVector<uint32_t> defaults(const Setup& setup)
{
    // Every identifier not assigned below stays 0.
    QVector<uint32_t> v(Count, 0u);
    v[SwVersion] = 10203;
    v[HwVersion] = setup.hwVersion;
    v[SerialNr] = 240117;
    v[VLowGain] = kVLowGain;
    v[VHighGain] = kVHighGain;
    // The second board's voltage chains get the same factory gains as the first.
    v[VLow2Gain] = kVLowGain;
    v[VHigh2Gain] = kVHighGain;
    for (uint32_t id : {ILowGainBoost, ILow2GainBoost, ILowGainBuck, ILow2GainBuck})
        v[id] = kILowGain;
    for (uint32_t id : {IHighGainBoost, IHigh2GainBoost, IHighGainBuck, IHigh2GainBuck})
        v[id] = kIHighGain;
    // In kNames, 15, 17, 19, 75 and 77 are the IN, OUT and SYS temperature gains and the two TEMP2
    // gains, all 1.00 in hundredths.
    for (uint32_t id : {15u, 17u, 19u, 75u, 77u})
        v[id] = kTempGain;
    // Identifier 30, the open-loop enable, lies outside this range and stays 0.
    for (uint32_t id = 21; id <= 29; ++id)
        v[id] = 1; // buck, boost, MPPT and every regulation type enabled
    // A single product leaves both double-converter flags at 0.
    v[DoubleConverterBoost] = setup.doubleProduct ? 1 : 0;
    v[DoubleConverterBuck] = setup.doubleProduct ? 1 : 0;
    const uint32_t boostLimits[] = {100, 5000, 400, 10000, 800, 10000};
    const uint32_t buckLimits[] = {10, 5000, 40, 10000, 80, 10000};
    // The six boost values go to 35..40 and the six buck values to 123..128, the LIM AX..CY
    // entries of each in order.
    for (int i = 0; i < 6; ++i) {
        v[35 + i] = boostLimits[i];
        v[123 + i] = buckLimits[i];
    }
    // From here on, entries are set by number; kNames gives the name of each one.
    v[42] = 1;
    v[43] = 850000;
    v[44] = 50000;
    v[45] = 100000;
    v[46] = 5000;
    v[47] = 30000;
    v[48] = 220000;
    v[49] = 800000;
    v[50] = 100000;
    v[51] = 90000;
    v[52] = 10000;
    v[53] = 25000;
    v[54] = 200000;
    v[RegMode] = 1; // Buck
    v[RegType] = 7; // VLow
    // Address and bitrate follow setup, as the hardware version and the double-converter flags
    // above do.
    v[CanAddr] = setup.address;
    v[CanTimeout] = 20;
    v[CanBitrate] = uint32_t(setup.bitrateKbit);
    for (uint32_t id : {60u, 61u, 62u, 63u, 92u})
        v[id] = 1;
    v[64] = 10;
    v[StopTime] = 5;
    v[66] = 10;
    v[67] = 5;
    v[68] = 90;
    v[69] = 20;
    v[70] = 5;
    v[71] = 95;
    v[TempThresh1] = 70;
    v[74] = 85;
    v[79] = 70;
    v[80] = 85;
    v[81] = 70;
    v[82] = 85;
    v[83] = 35;
    v[84] = 35;
    v[87] = 0x00080000;
    v[88] = 0x00080000;
    v[89] = 0x000FFFFF;
    v[91] = 101;
    v[93] = 1;
    v[94] = 1;
    v[109] = 820000;
    v[110] = 95000;
    v[111] = 28000;
    v[112] = 210000;
    v[113] = 10500;
    v[114] = 1;
    v[116] = 15;
    v[117] = 10;
    v[119] = 3;
    v[122] = 10;
    return v;
}

bool load(const QString& path, QVector<uint32_t>* values, bool* missing, QString* error)
{
    *missing = false;
    QFile f(path);
    if (!f.exists()) {
        *missing = true;
        return true;
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = f.errorString();
        return false;
    }
    // Lines are applied to a copy, so a bad line anywhere leaves *values unchanged.
    QVector<uint32_t> out = *values;
    int lineNo = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine(256)).trimmed();
        ++lineNo;
        // Blank lines and lines starting with # are skipped, which includes the header line save()
        // writes.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Fields are split on spaces only, and repeated spaces are allowed. A tab between the two
        // fields leaves a single field, which fails the line.
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        bool okId = false;
        bool okValue = false;
        // Both fields must be decimal, since toUInt defaults to base 10 and refuses 0x forms. The
        // identifier must be below Count, and a repeated identifier keeps its last value.
        const uint id = parts.size() == 2 ? parts[0].toUInt(&okId) : 0;
        const uint value = parts.size() == 2 ? parts[1].toUInt(&okValue) : 0;
        if (!okId || !okValue || id >= Count) {
            *error = QStringLiteral("line %1 is not \"identifier value\"").arg(lineNo);
            return false;
        }
        out[int(id)] = value;
    }
    *values = out;
    return true;
}

bool save(const QString& path, const QVector<uint32_t>& values, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = f.errorString();
        return false;
    }
    QByteArray text = "# converter-sim parameters: identifier value\n";
    // Every identifier is written, so the file holds the whole table, not only the changed values.
    for (int id = 0; id < values.size(); ++id)
        text += QByteArray::number(id) + ' ' + QByteArray::number(values[id]) + '\n';
    f.write(text);
    if (!f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace simparams
