/*
 * Builds two constant lookup maps of parameters, keyed by numeric id: the full map with a name and
 * a unit text for each id, and a basic map holding a subset of those entries. The modification
 * window lists the full map in expert mode and the basic one otherwise. Both maps are built once
 * during static initialization and are const afterwards. Lookups by id use the key and lookups by
 * name scan the values; both return an empty or negative answer on a miss instead of failing.
 */
#include "parameters/parametertable.h"

namespace {

// Ids run from 0 to 128 with no gap, 129 entries in all. Some names contain '/', but each is
// stored as one text. parameterIdByName therefore matches only the whole text: "PAR_PARAM_LIM_AX"
// alone gives -1, while the full text of entry 35 gives 35. Every name in the list is distinct, so
// a name search can never find two ids.
ParameterMap buildTable()
{
    // The units are plain text for display next to a value. No code here converts or scales a
    // value by them, and the name and unit texts are kept exactly as written.
    return {
        {0, {QStringLiteral("PAR_PARAM_SW_VERSION"), QStringLiteral("")}},
        {1,
         {QStringLiteral("PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION"), QStringLiteral("")}},
        {2, {QStringLiteral("PAR_PARAM_SERIAL_NR"), QStringLiteral("")}},
        {3, {QStringLiteral("PAR_PARAM_VLOW_GAIN"), QStringLiteral("")}},
        {4, {QStringLiteral("PAR_PARAM_VLOW_OFFSET"), QStringLiteral("mV")}},
        {5, {QStringLiteral("PAR_PARAM_VHIGH_GAIN"), QStringLiteral("")}},
        {6, {QStringLiteral("PAR_PARAM_VHIGH_OFFSET"), QStringLiteral("mV")}},
        {7, {QStringLiteral("PAR_PARAM_ILOW_GAIN_BOOST"), QStringLiteral("")}},
        {8, {QStringLiteral("PAR_PARAM_ILOW_OFFSET_BOOST"), QStringLiteral("mA")}},
        {9, {QStringLiteral("PAR_PARAM_ILOW2_GAIN_BOOST"), QStringLiteral("")}},
        {10, {QStringLiteral("PAR_PARAM_ILOW2_OFFSET_BOOST"), QStringLiteral("mA")}},
        {11, {QStringLiteral("PAR_PARAM_IHIGH_GAIN_BOOST"), QStringLiteral("")}},
        {12, {QStringLiteral("PAR_PARAM_IHIGH_OFFSET_BOOST"), QStringLiteral("mA")}},
        {13, {QStringLiteral("PAR_PARAM_IHIGH2_GAIN_BOOST"), QStringLiteral("")}},
        {14, {QStringLiteral("PAR_PARAM_IHIGH2_OFFSET_BOOST"), QStringLiteral("mA")}},
        {15, {QStringLiteral("PAR_PARAM_IN_TEMP_GAIN"), QStringLiteral("0,01°C")}},
        {16, {QStringLiteral("PAR_PARAM_IN_TEMP_OFFSET"), QStringLiteral("0,01°C")}},
        {17, {QStringLiteral("PAR_PARAM_OUT_TEMP_GAIN"), QStringLiteral("0,01°C")}},
        {18, {QStringLiteral("PAR_PARAM_OUT_TEMP_OFFSET"), QStringLiteral("0,01°C")}},
        {19, {QStringLiteral("PAR_PARAM_SYS_TEMP_GAIN"), QStringLiteral("0,01°C")}},
        {20, {QStringLiteral("PAR_PARAM_SYS_TEMP_OFFSET"), QStringLiteral("0,01°C")}},
        {21, {QStringLiteral("PAR_PARAM_BUCK_ENABLED"), QStringLiteral("")}},
        {22, {QStringLiteral("PAR_PARAM_BOOST_ENABLED"), QStringLiteral("")}},
        {23, {QStringLiteral("PAR_PARAM_MPPT_ENABLED"), QStringLiteral("")}},
        {24, {QStringLiteral("PAR_PARAM_VLOW_ENABLED"), QStringLiteral("")}},
        {25, {QStringLiteral("PAR_PARAM_VHIGH_ENABLED"), QStringLiteral("")}},
        {26, {QStringLiteral("PAR_PARAM_ILOW_ENABLED"), QStringLiteral("")}},
        {27, {QStringLiteral("PAR_PARAM_IHIGH_ENABLED"), QStringLiteral("")}},
        {28, {QStringLiteral("PAR_PARAM_PLOW_ENABLED"), QStringLiteral("")}},
        {29, {QStringLiteral("PAR_PARAM_PHIGH_ENABLED"), QStringLiteral("")}},
        {30, {QStringLiteral("PAR_PARAM_OPENLOOP_ENABLED"), QStringLiteral("")}},
        {31, {QStringLiteral("PAR_PARAM_DOUBLE_CONVERTER_BOOST"), QStringLiteral("")}},
        {32, {QStringLiteral("PAR_PARAM_MULTI_CONVERTER_ENABLED"), QStringLiteral("")}},
        {33, {QStringLiteral("PAR_PARAM_UART_ADDRESS"), QStringLiteral("")}},
        {34, {QStringLiteral("PAR_PARAM_UART_SLAVE_COUNT"), QStringLiteral("")}},
        {35, {QStringLiteral("PAR_PARAM_LIM_BOOST_AX/PAR_PARAM_LIM_AX"), QStringLiteral("V")}},
        {36, {QStringLiteral("PAR_PARAM_LIM_BOOST_AY/PAR_PARAM_LIM_AY"), QStringLiteral("W")}},
        {37, {QStringLiteral("PAR_PARAM_LIM_BOOST_BX/PAR_PARAM_LIM_BX"), QStringLiteral("V")}},
        {38, {QStringLiteral("PAR_PARAM_LIM_BOOST_BY/PAR_PARAM_LIM_BY"), QStringLiteral("W")}},
        {39, {QStringLiteral("PAR_PARAM_LIM_BOOST_CX/PAR_PARAM_LIM_CX"), QStringLiteral("V")}},
        {40, {QStringLiteral("PAR_PARAM_LIM_BOOST_CY/PAR_PARAM_LIM_CY"), QStringLiteral("W")}},
        {41, {QStringLiteral("PAR_PARAM_DISABLE_POWER_LIM"), QStringLiteral("")}},
        {42, {QStringLiteral("PAR_PARAM_SEND_MEAS_STBY"), QStringLiteral("")}},
        {43, {QStringLiteral("PAR_PARAM_ABSOLUTE_VHIGH_MAX"), QStringLiteral("mV")}},
        {44, {QStringLiteral("PAR_PARAM_ABSOLUTE_VHIGH_MIN"), QStringLiteral("mV")}},
        {45, {QStringLiteral("PAR_PARAM_ABSOLUTE_VLOW_MAX"), QStringLiteral("mV")}},
        {46, {QStringLiteral("PAR_PARAM_ABSOLUTE_VLOW_MIN"), QStringLiteral("mV")}},
        {47, {QStringLiteral("PAR_PARAM_ABSOLUTE_IHIGH_MAX"), QStringLiteral("mA")}},
        {48, {QStringLiteral("PAR_PARAM_ABSOLUTE_ILOW_MAX"), QStringLiteral("mA")}},
        {49, {QStringLiteral("PAR_PARAM_VHIGH_MAX"), QStringLiteral("mV")}},
        {50, {QStringLiteral("PAR_PARAM_VHIGH_MIN"), QStringLiteral("mV")}},
        {51, {QStringLiteral("PAR_PARAM_VLOW_MAX"), QStringLiteral("mV")}},
        {52, {QStringLiteral("PAR_PARAM_VLOW_MIN"), QStringLiteral("mV")}},
        {53, {QStringLiteral("PAR_PARAM_IHIGH_MAX"), QStringLiteral("mA")}},
        {54, {QStringLiteral("PAR_PARAM_ILOW_MAX"), QStringLiteral("mA")}},
        {55, {QStringLiteral("PAR_PARAM_REG_MODE"), QStringLiteral("")}},
        {56, {QStringLiteral("PAR_PARAM_REG_TYPE"), QStringLiteral("")}},
        {57, {QStringLiteral("PAR_PARAM_CAN_ADDR"), QStringLiteral("")}},
        {58, {QStringLiteral("PAR_PARAM_CAN_TIMEOUT"), QStringLiteral("100ms")}},
        {59, {QStringLiteral("PAR_PARAM_CAN_BITRATE"), QStringLiteral("see MU")}},
        {60, {QStringLiteral("PAR_PARAM_COM_SEND_MEASURES"), QStringLiteral("")}},
        {61, {QStringLiteral("PAR_PARAM_COM_SEND_ERRORS"), QStringLiteral("")}},
        {62, {QStringLiteral("PAR_PARAM_COM_SEND_SETPOINT_INFOS"), QStringLiteral("")}},
        {63, {QStringLiteral("PAR_PARAM_COM_SEND_CONTROL_INFOS"), QStringLiteral("")}},
        {64,
         {QStringLiteral("PAR_PARAM_STARTUP_TIME_VOLTAGE/PAR_PARAM_STARTUP_TIME"),
          QStringLiteral("100ms")}},
        {65, {QStringLiteral("PAR_PARAM_STOP_TIME"), QStringLiteral("100ms")}},
        {66, {QStringLiteral("PAR_PARAM_SETPOINT_CHANGE_STEP"), QStringLiteral("see MU")}},
        {67, {QStringLiteral("PAR_PARAM_PWM_DUTY_MIN_BOOST"), QStringLiteral("%")}},
        {68, {QStringLiteral("PAR_PARAM_PWM_DUTY_MAX_BOOST"), QStringLiteral("%")}},
        {69, {QStringLiteral("PAR_PARAM_PWM_FREQ"), QStringLiteral("kHz")}},
        {70, {QStringLiteral("PAR_PARAM_PWM_DUTY_MIN_BUCK"), QStringLiteral("%")}},
        {71, {QStringLiteral("PAR_PARAM_PWM_DUTY_MAX_BUCK"), QStringLiteral("%")}},
        {72, {QStringLiteral("PAR_PARAM_VOUT_DISABLE_SECURITY"), QStringLiteral("")}},
        {73, {QStringLiteral("PAR_PARAM_TEMP_THRESH_1/REDUC"), QStringLiteral("°C")}},
        {74, {QStringLiteral("PAR_PARAM_TEMP_THRESH_2/STOP"), QStringLiteral("°C")}},
        {75, {QStringLiteral("PAR_PARAM_IN_TEMP2_GAIN"), QStringLiteral("0,01°C")}},
        {76, {QStringLiteral("PAR_PARAM_IN_TEMP2_OFFSET"), QStringLiteral("0,01°C")}},
        {77, {QStringLiteral("PAR_PARAM_OUT_TEMP2_GAIN"), QStringLiteral("0,01°C")}},
        {78, {QStringLiteral("PAR_PARAM_OUT_TEMP2_OFFSET"), QStringLiteral("0,01°C")}},
        {79, {QStringLiteral("PAR_PARAM_IN_TEMP2_THRESH_POWER_REDUC"), QStringLiteral("°C")}},
        {80, {QStringLiteral("PAR_PARAM_IN_TEMP2_THRESH_POWER_STOP"), QStringLiteral("°C")}},
        {81, {QStringLiteral("PAR_PARAM_OUT_TEMP2_THRESH_POWER_REDUC"), QStringLiteral("°C")}},
        {82, {QStringLiteral("PAR_PARAM_OUT_TEMP2_THRESH_POWER_STOP"), QStringLiteral("°C")}},
        {83, {QStringLiteral("PAR_PARAM_TEMP_THRESH_STOP_FANS"), QStringLiteral("°C")}},
        {84, {QStringLiteral("PAR_PARAM_TEMP2_THRESH_STOP_FANS"), QStringLiteral("°C")}},
        {85, {QStringLiteral("PAR_PARAM_NOREL_COOLING_TYPE"), QStringLiteral("")}},
        {86, {QStringLiteral("PAR_PARAM_SYNCHRO_TYPE"), QStringLiteral("")}},
        {87, {QStringLiteral("PAR_PARAM_APPL_BASE_ADDR"), QStringLiteral("")}},
        {88, {QStringLiteral("PAR_PARAM_APPL_START_ADDR"), QStringLiteral("")}},
        {89, {QStringLiteral("PAR_PARAM_APPL_END_ADDR"), QStringLiteral("")}},
        {90, {QStringLiteral("PAR_PARAM_BOOT_FLAG"), QStringLiteral("")}},
        {91, {QStringLiteral("PAR_PARAM_BOOTLOADER_VERSION"), QStringLiteral("")}},
        {92, {QStringLiteral("PAR_PARAM_COM_SEND_WARNINGS"), QStringLiteral("")}},
        {93, {QStringLiteral("PAR_PARAM_VHIGH_ILIM_ENABLED"), QStringLiteral("")}},
        {94, {QStringLiteral("PAR_PARAM_VLOW_ILIM_ENABLED"), QStringLiteral("")}},
        {95, {QStringLiteral("PAR_PARAM_DOUBLE_CONVERTER_BUCK"), QStringLiteral("")}},
        {96, {QStringLiteral("PAR_PARAM_ILOW_GAIN_BUCK"), QStringLiteral("")}},
        {97, {QStringLiteral("PAR_PARAM_ILOW_OFFSET_BUCK"), QStringLiteral("mA")}},
        {98, {QStringLiteral("PAR_PARAM_ILOW2_GAIN_BUCK"), QStringLiteral("")}},
        {99, {QStringLiteral("PAR_PARAM_ILOW2_OFFSET_BUCK"), QStringLiteral("mA")}},
        {100, {QStringLiteral("PAR_PARAM_IHIGH_GAIN_BUCK"), QStringLiteral("")}},
        {101, {QStringLiteral("PAR_PARAM_IHIGH_OFFSET_BUCK"), QStringLiteral("mA")}},
        {102, {QStringLiteral("PAR_PARAM_IHIGH2_GAIN_BUCK"), QStringLiteral("")}},
        {103, {QStringLiteral("PAR_PARAM_IHIGH2_OFFSET_BUCK"), QStringLiteral("mA")}},
        {104, {QStringLiteral("PAR_PARAM_COUNT_WR_PARAM"), QStringLiteral("")}},
        {105, {QStringLiteral("PAR_PARAM_VLOW2_GAIN"), QStringLiteral("")}},
        {106, {QStringLiteral("PAR_PARAM_VLOW2_OFFSET"), QStringLiteral("mV")}},
        {107, {QStringLiteral("PAR_PARAM_VHIGH2_GAIN"), QStringLiteral("")}},
        {108, {QStringLiteral("PAR_PARAM_VHIGH2_OFFSET"), QStringLiteral("mV")}},
        {109, {QStringLiteral("PAR_PARAM_VHIGH_MAX_CRITICAL"), QStringLiteral("mV")}},
        {110, {QStringLiteral("PAR_PARAM_VLOW_MAX_CRITICAL"), QStringLiteral("mV")}},
        {111, {QStringLiteral("PAR_PARAM_IHIGH_MAX_CRITICAL"), QStringLiteral("mA")}},
        {112, {QStringLiteral("PAR_PARAM_ILOW_MAX_CRITICAL"), QStringLiteral("mA")}},
        {113, {QStringLiteral("PAR_PARAM_UV12V_HT_THRESH"), QStringLiteral("mV")}},
        {114, {QStringLiteral("PAR_PARAM_SPD_FAN_DRV_ENABLED"), QStringLiteral("")}},
        {115, {QStringLiteral("PAR_PARAM_POWER_MAP_ENABLED"), QStringLiteral("")}},
        {116, {QStringLiteral("PAR_PARAM_DELTA_TEMP"), QStringLiteral("°C")}},
        {117, {QStringLiteral("PAR_PARAM_TIME_TO_CONFIRM_DELTA_TEMP"), QStringLiteral("s")}},
        {118, {QStringLiteral("PAR_PARAM_DF_ENS_NUMBER"), QStringLiteral("")}},
        {119, {QStringLiteral("PAR_PARAM_DEFAULT_PARAM_VERSION"), QStringLiteral("")}},
        {120, {QStringLiteral("PAR_PARAM_HW1"), QStringLiteral("")}},
        {121, {QStringLiteral("PAR_PARAM_HW2"), QStringLiteral("")}},
        {122, {QStringLiteral("PAR_PARAM_STARTUP_TIME_CURRENT"), QStringLiteral("100ms")}},
        {123, {QStringLiteral("PAR_PARAM_LIM_BUCK_AX"), QStringLiteral("V")}},
        {124, {QStringLiteral("PAR_PARAM_LIM_BUCK_AY"), QStringLiteral("W")}},
        {125, {QStringLiteral("PAR_PARAM_LIM_BUCK_BX"), QStringLiteral("V")}},
        {126, {QStringLiteral("PAR_PARAM_LIM_BUCK_BY"), QStringLiteral("W")}},
        {127, {QStringLiteral("PAR_PARAM_LIM_BUCK_CX"), QStringLiteral("V")}},
        {128, {QStringLiteral("PAR_PARAM_LIM_BUCK_CY"), QStringLiteral("W")}},
    };
}

// Copies entries for a fixed list of ids out of the full map, so each name and unit is written
// only once and the basic map always agrees with the full one. Because value() is used and not
// find(), an id missing from `all` would be inserted with a default-constructed descriptor rather
// than skipped.
ParameterMap buildBasicTable(const ParameterMap& all)
{
    // 23 ids, all between 0 and 128 and so all present in the full table. Each basic entry
    // therefore equals its full-table entry.
    static const uint32_t ids[] = {0,  1,  2,  49, 50, 51, 52, 53, 54, 57, 58, 59,
                                   60, 61, 62, 63, 64, 65, 66, 86, 91, 92, 122};
    ParameterMap basic;
    // insert replaces the entry for a key already present, so an id repeated in the list would
    // still give one entry.
    for (uint32_t id : ids)
        basic.insert(id, all.value(id));
    return basic;
}

} // namespace

// Defined in this order in one file, so the second is built from a complete first.
const ParameterMap ParameterTable = buildTable();
const ParameterMap BasicParameterTable = buildBasicTable(ParameterTable);

// Scans the map in its iteration order and returns the first exact match. The result is signed so
// that -1 can mean no match, and the ids up to 128 fit it unchanged.
int32_t parameterIdByName(const ParameterMap& table, const QString& name)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Exact, case-sensitive QString comparison: "par_param_serial_nr" does not find id 2, nor
        // does the name with a trailing space.
        if (it.value().name == name)
            return int32_t(it.key());
    }
    return -1;
}

// An id absent from `table` returns the unit of a default-constructed descriptor rather than
// failing. Id 3 in the basic table, or id 200 in either table, is such a case.
QString parameterUnitById(const ParameterMap& table, uint32_t id)
{
    return table.value(id).unit;
}
