/*
 * Turns a static table of the converter's frames into Frame objects, once, and keeps them for the
 * whole run. A frame's position in the table becomes the message-object index passed to every
 * CanStack_* call. buildFrame copies each spec and binds hooks and per-field getters and setters
 * as lambdas. These lambdas capture the index and the bit layout, so every value access goes
 * through the stack. Frames the converter sends get read and clear paths only; frames this program
 * sends also get send, request and field setters. The lookup functions search the shared catalogue
 * by index, or by identifier and direction.
 */
#include "can/framecatalogue.h"

#include "can/canstack.h"

#include <QtGlobal>

namespace {

using Labels = QMap<uint32_t, QString>;

// One field as the table writes it. The byte and bit bounds are uint8_t to match CanFieldLayout.
// The description is an untranslated key in context "FrameCatalogue".
struct FieldSpec
{
    const char* name;
    uint8_t firstByte;
    uint8_t lastByte;
    uint8_t firstBit;
    uint8_t lastBit;
    FieldType type;
    const char* description;
    Labels labels;
};

// QT_TRANSLATE_NOOP only marks the string for extraction; the pointer stays on the French source,
// which is translated where it is displayed.
const char* const kCurrentTotal = QT_TRANSLATE_NOOP(
    "FrameCatalogue",
    "Courant Total : dans le cas d'un produit double il s'agit de la somme des 2 courants");
const char* const kCurrentBoard2 = QT_TRANSLATE_NOOP(
    "FrameCatalogue",
    "Courant de la 2ème carte de puissance dans le cas d'un produit double, nul si simple");
const char* const kSetpointUnit = QT_TRANSLATE_NOOP(
    "FrameCatalogue", "Unité suivant le mode de fonctionnement : 0,1 V - 0,1 A - 1W");
const char* const kCurrentLimitUnit =
    QT_TRANSLATE_NOOP("FrameCatalogue", "Unité suivant le mode de fonctionnement : 0,1 A");
const char* const kWatts = QT_TRANSLATE_NOOP("FrameCatalogue", "W");
const char* const kTenthAmp = QT_TRANSLATE_NOOP("FrameCatalogue", "0,1 A");

// Shared by controlInfos and modeRequest. Each of them names value 0 differently through withZero.
const Labels kControlTypeNames = {
    {1, "PLow"}, {2, "PHigh"}, {3, "MPPTPLow"},  {4, "MPPTPHigh"}, {5, "ILow"},       {6, "IHigh"},
    {7, "VLow"}, {8, "VHigh"}, {9, "VHighILim"}, {10, "VLowILim"}, {122, "OpenLoop"},
};

// Takes the map by value, so the shared table is left untouched; an existing key 0 would be
// replaced.
Labels withZero(Labels l, const char* zeroName)
{
    l.insert(0, QString::fromUtf8(zeroName));
    return l;
}

// The keys are single-bit masks. errors1 uses this table with 0 named "noError"; disAlarms'
// alarms1 uses it with no entry for 0.
const Labels kAlarms1 = {
    {0x1, "u12VMin"},
    {0x2, "u12VMax"},
    {0x4, "uHighMaxCritical"},
    {0x8, "uLowMaxCritical"},
    {0x10, "iLowMaxCritical"},
    {0x20, "iHighMaxCritical"},
    {0x40, "internalError"},
    {0x80, "hwPwmTripZoneTrigged"},
    {0x100, "powerDownTimedOut"},
    {0x200, "powerUpTimedOut"},
    {0x400, "slowErrorPowerDownTimedOut"},
    {0x800, "unknownCtrlLoopMainMode"},
    {0x1000, "unknownCtrlLoopSubMode"},
    {0x2000, "unknownCtrlLoopType"},
    {0x4000, "ctrlLoopRefUpdateFctNotSet"},
    {0x8000, "limitConfigErrorWhileRunning"},
    {0x10000, "fansStatusDefault"},
    {0x20000, "parameters"},
    {0x40000, "hvilError"},
    {0x80000, "UV9V"},
    {0x100000, "UV6_5V"},
    {0x200000, "UV12V_Ht2"},
    {0x400000, "powerMap"},
};

const Labels kAlarms2 = {
    {0x1, "uHighMin"},
    {0x2, "uHighMax"},
    {0x4, "uLowMin"},
    {0x8, "uLowMax"},
    {0x10, "iHighMax"},
    {0x20, "iLowMax"},
    {0x40, "outTempCritMin"},
    {0x80, "outTempCritMax"},
    {0x100, "inTempCritMin"},
    {0x200, "inTempCritMax"},
    {0x400, "comIsLost"},
    {0x800, "dplibModuleForbiddenConnectionEvent"},
    {0x1000, "controlLoopNotSet"},
    {0x2000, "controlLoopNotSupported"},
    {0x4000, "powerLimitReached"},
    {0x8000, "outTemp2CritMin"},
    {0x10000, "outTemp2CritMax"},
    {0x20000, "inTemp2CritMin"},
    {0x40000, "inTemp2CritMax"},
    {0x80000, "temperatureDeltaCritMax"},
};

// Unlike disAlarms' alarms2, errors2 also names 0 and one more mask above the kAlarms2 bits.
Labels errors2Labels()
{
    Labels l = withZero(kAlarms2, "noError");
    l.insert(0x40000000, "illegalModeChangeReq");
    return l;
}

// `received` is true for frames the converter sends to this program. It chooses which hooks
// buildFrame installs, and it is the direction that catalogueFrameByIdentifier matches.
struct FrameSpec
{
    const char* name;
    uint32_t identifier;
    uint32_t length;
    bool received;
    QVector<FieldSpec> fields;
};

// The field covers whole bytes, first..last, bits 0 to 7. Only clampStatus is written out in full,
// to cover bit 0 alone.
FieldSpec whole(const char* name, uint8_t first, uint8_t last, FieldType type,
                const char* description = "", Labels labels = {})
{
    return {name, first, last, 0, 7, type, description, std::move(labels)};
}

// The order is the contract: each entry's position becomes its message-object index. Inserting,
// removing or reordering entries shifts the index of every later frame and changes which stack
// object its hooks and fields address.
QVector<FrameSpec> specs()
{
    return {
        {"meas1",
         0x3300000,
         8,
         true,
         {whole("iHigh", 0, 1, Unsigned, kCurrentTotal),
          whole("iLow", 2, 3, Unsigned, kCurrentTotal),
          whole("iHigh2", 4, 5, Unsigned, kCurrentBoard2),
          whole("iLow2", 6, 7, Unsigned, kCurrentBoard2)}},
        {"meas2",
         0x3D00000,
         8,
         true,
         {whole("pLow", 0, 3, Unsigned), whole("pHigh", 4, 7, Unsigned)}},
        {"meas3",
         0x4700000,
         8,
         true,
         {whole("inCoolTemp", 0, 1, Signed), whole("outCoolTemp", 2, 3, Signed),
          whole("inCoolTemp2", 4, 5, Signed), whole("outCoolTemp2", 6, 7, Signed)}},
        {"meas4",
         0x4800000,
         8,
         true,
         {whole("vHigh1", 0, 1, Unsigned), whole("vLow1", 2, 3, Unsigned),
          whole("vHigh2", 4, 5, Unsigned), whole("vLow2", 6, 7, Unsigned)}},
        {"setpointInfos",
         0x6F00000,
         7,
         true,
         {whole("softwareMode", 0, 0, Enumeration, "",
                {{0, "emergency"},
                 {1, "standby"},
                 {2, "running"},
                 {3, "powerdown"},
                 {4, "settings"},
                 {5, "maintenance"}}),
          whole("setpoint", 1, 4, Unsigned, kSetpointUnit),
          whole("limitationType", 5, 5, Bitfield, "",
                {{0x0, "noLimitation"},
                 {0x1, "temperatureLimitation"},
                 {0x2, "rampLimitation"},
                 {0x4, "powerLimitation"}}),
          {"clampStatus",
           6,
           6,
           0,
           0,
           Bitfield,
           "",
           {{0x0, "inactiveClamp"}, {0x1, "activeClamp"}}}}},
        {"controlInfos",
         0x7900000,
         8,
         true,
         {whole("converterMode", 0, 0, Enumeration, "", {{0, "NotSet"}, {1, "Buck"}, {2, "Boost"}}),
          whole("controlType", 1, 1, Enumeration, "", withZero(kControlTypeNames, "NotSet")),
          whole("currentLimit", 2, 3, Unsigned, kCurrentLimitUnit),
          whole("powerMax", 4, 7, Unsigned, kWatts)}},
        {"errors",
         0x1F00000,
         8,
         true,
         {whole("errors1", 0, 3, Bitfield, "", withZero(kAlarms1, "noError")),
          whole("errors2", 4, 7, Bitfield, "", errors2Labels())}},
        {"warnings",
         0x5500000,
         4,
         true,
         {whole("warnings", 0, 3, Bitfield, "",
                {{0x0, "noWarning"},
                 {0x1, "highInTempWarning"},
                 {0x2, "highOutTempWarning"},
                 {0x4, "sptUnreachTooLow"},
                 {0x8, "sptUnreachTooHigh"},
                 {0x10, "u12vShuttingDown"},
                 {0x20, "highTemperatureDelta"},
                 {0x40, "highInTemp2Warning"},
                 {0x80, "highOutTemp2Warning"},
                 {0x100, "onlyOnePowBoardActive"},
                 {0x200, "regModeChangeNotAllowed"},
                 {0x400, "regTypeChangeNotAllowed"}})}},
        {"paramVal",
         0x8D00000,
         7,
         true,
         {whole("paramId", 0, 1, Unsigned), whole("paramValue", 2, 5, Signed),
          whole("status", 6, 6, Enumeration, "", {{0, "Failure"}, {1, "Success"}})}},
        {"control",
         0x100000,
         7,
         false,
         {whole("startCommand", 0, 0, Unsigned), whole("setpoint", 1, 4, Unsigned, kSetpointUnit),
          whole("currentLimit", 5, 6, Unsigned, kTenthAmp)}},
        {"modeRequest",
         0x500000,
         2,
         false,
         {whole("converterMode", 0, 0, Enumeration, "", {{0, "NoMode"}, {1, "Buck"}, {2, "Boost"}}),
          whole("controlType", 1, 1, Enumeration, "", withZero(kControlTypeNames, "NoType"))}},
        {"infoRequest",
         0x2900000,
         1,
         false,
         {whole("requestedInfo", 0, 0, Enumeration, "",
                {{1, "errors"},
                 {2, "warnings"},
                 {3, "measures1"},
                 {4, "measures2"},
                 {5, "measures3"},
                 {6, "measures4"},
                 {7, "setpoint"},
                 {8, "control"}})}},
        {"paramReq",
         0x8300000,
         7,
         false,
         {whole("Action", 0, 0, Enumeration, "",
                {{0, "noAction"},
                 {1, "read"},
                 {2, "update"},
                 {3, "save"},
                 {4, "readCpuLoad"},
                 {5, "enableCpuLoad"},
                 {6, "enableCal"}}),
          whole("paramId", 1, 2, Unsigned), whole("paramValue", 3, 6, Signed)}},
        {"alarmReset", 0x5B00000, 0, false, {}},
        {"settingsModeRequest",
         0x9700000,
         1,
         false,
         {whole("request", 0, 0, Enumeration, "",
                {{0, "exitSettingsMode"}, {1, "enterSettingsMode"}})}},
        {"maintenanceMode",
         0xB00000,
         5,
         false,
         {whole("request", 0, 0, Enumeration, "",
                {{0, "noRequest"}, {1, "enterMaintenance"}, {2, "leaveMaintenance"}}),
          whole("maintenanceKey1", 1, 4, Unsigned)}},
        {"disAlarms",
         0xB500000,
         8,
         false,
         {whole("alarms1", 0, 3, Bitfield, "", kAlarms1),
          whole("alarms2", 4, 7, Bitfield, "", kAlarms2)}},
    };
}

Frame* buildFrame(uint32_t index, const FrameSpec& spec)
{
    auto* frame = new Frame;
    frame->name = QString::fromUtf8(spec.name);
    frame->identifier = spec.identifier;
    // Every frame starts with addressed set to 1 and the table's identifier.
    frame->addressed = 1;
    frame->length = spec.length;
    frame->received = spec.received ? 1 : 0;
    // Both directions get a clear hook bound to their own index.
    frame->clearHook = [index] { CanStack_ClearObject(index); };
    // Received frames keep empty sendHook and requestHook. Invoking an empty std::function throws
    // std::bad_function_call, so callers must test the hook first.
    if (!spec.received) {
        frame->sendHook = [index] { CanStack_SendObject(index, 0); };
        frame->requestHook = [index] { CanStack_RequestObject(index, 0); };
    }
    for (const FieldSpec& fs : spec.fields) {
        Field field;
        field.name = QString::fromUtf8(fs.name);
        field.firstByte = fs.firstByte;
        field.lastByte = fs.lastByte;
        field.firstBit = fs.firstBit;
        field.lastBit = fs.lastBit;
        field.description = QString::fromUtf8(fs.description);
        field.type = fs.type;
        field.labels = fs.labels;
        // The layout is built once per field and captured by value, so the getter never looks at
        // the Field again. Its last member is true only for Signed fields.
        const CanFieldLayout layout{fs.firstByte, fs.lastByte, fs.firstBit, fs.lastBit,
                                    fs.type == Signed};
        field.getter = [index, layout] { return CanStack_ReadField(index, layout); };
        // Only fields of sent frames get a setter; for received frames it stays empty.
        if (!spec.received)
            field.setter = [index, layout](uint32_t v) { CanStack_WriteField(index, layout, v); };
        frame->fields.append(field);
    }
    return frame;
}

} // namespace

// The static is initialised once even when several threads call at the same time. Each call
// returns a copy of the vector; the Frame pointers in it are shared.
QVector<Frame*> frameCatalogue()
{
    // Built once, thread-safely, and never destroyed: every part keeps raw pointers, and
    // the vector itself stays reachable until the process ends.
    static const QVector<Frame*>* const catalogue = [] {
        auto* frames = new QVector<Frame*>;
        const QVector<FrameSpec> all = specs();
        for (int i = 0; i < all.size(); ++i)
            frames->append(buildFrame(uint32_t(i), all[i]));
        // Q_ASSERT is active only in debug builds: a release build does not check the count.
        Q_ASSERT(frames->size() == int(CAN_OBJECT_COUNT));
        return frames;
    }();
    return *catalogue;
}

Frame* catalogueFrame(uint32_t objectIndex)
{
    const QVector<Frame*> frames = frameCatalogue();
    // Any index from the vector's size upward gives null.
    return objectIndex < uint32_t(frames.size()) ? frames[int(objectIndex)] : nullptr;
}

Frame* catalogueFrameByIdentifier(uint32_t identifier, uint32_t received)
{
    // Linear scan in catalogue order; the first frame matching both direction and current
    // identifier wins. The identifier compared is the frame's present one, after any node-address
    // rewrite.
    for (Frame* f : frameCatalogue()) {
        if (f->received == received && f->identifier == identifier)
            return f;
    }
    return nullptr;
}
