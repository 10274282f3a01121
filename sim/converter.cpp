/*
 * Simulates one converter on the virtual bus. handleFrame decodes frames for opts.address and
 * drives the state machine, the parameter table, and the error and disable masks. poll advances
 * ramps, detects a lost control stream, latches errors, steps the plant model, completes delayed
 * saves and sends the periodic frames. frame builds each outgoing object from the model: true
 * values pass through the measurement chains with the gains and offsets in params, so the
 * parameter values shape what is reported. Operator commands such as pin, ramp and the refuse/lose
 * sets inject faults. Everything is sent through sink unless silent is set.
 */
#include "sim/converter.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "sim/framecodec.h"
#include "sim/simparameters.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstdio>

using chains::Chain;

namespace {

// Parameter id carried by the answer that confirms or refuses a save.
const uint32_t kSaveConfirmId = 0xFFFF;

// Action codes taken from the first value of a parameter request; any other code is answered as a
// failure.
enum Action : uint32_t
{
    Read = 1,
    Update = 2,
    Save = 3,
    EnableCal = 6
};

bool knownControlType(uint32_t t)
{
    // Running can be entered only with one of these control types: 1 to 10, or 122.
    return (t >= 1 && t <= 10) || t == 122;
}

uint32_t clampRaw(double milli)
{
    // Converts milli-units to tenths, clamped to 16 bits: 12345 gives 123, -500 gives 0, and
    // 7000000 gives 65535.
    const double raw = std::round(milli / 100.0);
    return raw <= 0.0 ? 0u : raw >= 65535.0 ? 65535u : uint32_t(raw);
}

QJsonArray bitNames(CanObjectIndex object, int field, uint32_t value)
{
    QJsonArray out;
    const Frame* f = catalogueFrame(object);
    // Labels are keyed by bit mask; a label is listed when any bit of its key is set in the value.
    const QMap<uint32_t, QString>& labels = f->fields[field].labels;
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        if (it.key() & value)
            out.append(it.value());
    }
    return out;
}

// Temperature names for pin; the index order matches temperature(which) and ObjMeas3.
const char* const kTemperatureNames[4] = {"inTemp", "outTemp", "inTemp2", "outTemp2"};

} // namespace

Converter::Converter(const Options& options, const QVector<uint32_t>& parameters, Sink s)
    : opts(options), params(parameters), sink(std::move(s))
{
    // Resized to simparams::Count so every simparams index is valid. Missing values become 0 and
    // extra ones are dropped.
    params.resize(simparams::Count);
    // Mode and control type start from the stored registers; mode requests can change them later.
    converterMode = params[simparams::RegMode];
    controlType = params[simparams::RegType];
}

QString Converter::stateName(State s)
{
    static const char* const names[] = {"emergency", "standby",  "running",
                                        "powerdown", "settings", "maintenance"};
    return s <= Maintenance ? QString::fromLatin1(names[s]) : QString();
}

uint32_t Converter::parameter(uint32_t id) const
{
    // Ids outside the table read as 0.
    return id < uint32_t(params.size()) ? params[int(id)] : 0u;
}

uint32_t Converter::word(Word w) const
{
    switch (w) {
    case Word::Errors1:
        return latched[0];
    case Word::Errors2:
        return latched[1];
    case Word::Warnings:
        // Warnings are not latched: they combine cause word 2 with the mode-mismatch bits as they
        // are now.
        return causes[2] | modeWarnings;
    }
    return 0;
}

void Converter::send(const CanMessage& m)
{
    if (!silent)
        sink(m);
}

void Converter::answer(uint32_t id, uint32_t value, bool ok)
{
    // The answer carries the parameter id, its value, and 1 or 0 for success.
    send(framecodec::encode(ObjParamVal, opts.address, {id, value, ok ? 1u : 0u}));
}

void Converter::setSilent(bool s)
{
    silent = s;
}

void Converter::raiseCause(Word w, uint32_t mask)
{
    causes[int(w)] |= mask;
}

void Converter::clearCause(Word w, uint32_t mask)
{
    causes[int(w)] &= ~mask;
    // Clearing ComIsLost also resets the timeout, which poll sets again if control frames are
    // still missing.
    if (w == Word::Errors2 && (mask & ComIsLost))
        comTimedOut = false; // comes back at the next poll if "control" is still missing
}

bool Converter::pin(const QString& name, double value)
{
    bool known = false;
    for (int c = 0; c < chains::ChainCount; ++c)
        known = known || chains::name(Chain(c)) == name;
    for (const char* t : kTemperatureNames)
        known = known || name == QLatin1String(t);
    // Only a chain name or a temperature name with a finite value is accepted. Pinning also
    // cancels any ramp on that name.
    if (!known || !std::isfinite(value))
        return false;
    pins[name] = value;
    ramps.remove(name);
    return true;
}

bool Converter::ramp(const QString& name, double from, double to, double seconds)
{
    // The duration must lie between 0 and 86400 s. pin validates the name and the start value and
    // holds the start value until the ramp's clock starts in poll.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0 || !std::isfinite(to) ||
        !pin(name, from))
        return false;
    Ramp r;
    r.from = from;
    r.to = to;
    r.durationMs = qint64(seconds * 1000.0);
    ramps[name] = r;
    return true;
}

bool Converter::release(const QString& name)
{
    // "all" releases every pin and ramp. A single name returns true only when that name was
    // pinned.
    if (name == QLatin1String("all")) {
        pins.clear();
        ramps.clear();
        return true;
    }
    ramps.remove(name);
    return pins.remove(name) > 0;
}

void Converter::refuseWrites(uint32_t id, bool refuse)
{
    if (refuse)
        refusedWrites.insert(id);
    else
        refusedWrites.remove(id);
}

void Converter::loseWriteAnswers(uint32_t id, bool lose)
{
    if (lose)
        lostWriteAnswers.insert(id);
    else
        lostWriteAnswers.remove(id);
}

void Converter::refuseReads(uint32_t id, bool refuse)
{
    if (refuse)
        refusedReads.insert(id);
    else
        refusedReads.remove(id);
}

bool Converter::knownParameter(uint32_t id) const
{
    // A parameter is unknown beyond Count, at or above opts.paramFailFrom, or when it is buck-only
    // while noBuckParams is set.
    if (id >= simparams::Count || id >= opts.paramFailFrom)
        return false;
    return !(opts.noBuckParams && simparams::isBuckOnly(id));
}

void Converter::enter(State s, qint64 nowMs)
{
    // Entering the current state again does nothing, so powerdownSinceMs is not restarted.
    if (s == current)
        return;
    current = s;
    // Emergency cuts power and blocks starting until a control frame carries start 0.
    if (s == Emergency) {
        model.power = 0.0;
        startBlocked = true;
    }
    if (s == Powerdown)
        powerdownSinceMs = nowMs;
}

uint32_t Converter::errorCause(int word) const
{
    // Word 1 also reports ComIsLost while the control timeout holds.
    return causes[word] | (word == 1 && comTimedOut ? ComIsLost : 0u);
}

void Converter::latchErrors(qint64 nowMs)
{
    // Latched bits only accumulate here, except those masked by disabled. Any latched bit forces
    // Emergency.
    latched[0] |= errorCause(0) & ~disabled[0];
    latched[1] |= errorCause(1) & ~disabled[1];
    if ((latched[0] || latched[1]) && current != Emergency)
        enter(Emergency, nowMs);
}

void Converter::handleFrame(const CanMessage& m, qint64 nowMs)
{
    if (silent)
        return;
    const int index = framecodec::indexOf(m, opts.address);
    // Frames for another address, or of unknown objects, are ignored.
    if (index < 0)
        return;
    const FrameLayout& l = framecodec::layout(CanObjectIndex(index));
    // Objects that the converter itself sends, and frames shorter than their layout, are ignored.
    if (l.fromConverter || m.length < l.length)
        return;
    const QVector<uint32_t> v = framecodec::decode(CanObjectIndex(index), m);
    switch (index) {
    case ObjControl:
        controlSeen = true;
        lastControlMs = nowMs;
        comTimedOut = false;
        startCommand = v[0];
        setpoint = v[1];
        currentLimit = v[2];
        // After an emergency the master must send start 0 before a start command counts. For
        // example, alarm reset leads to Standby; start 1 is still ignored, but start 0 followed by
        // 1 starts.
        if (startCommand == 0)
            startBlocked = false;
        // A start also needs mode 1 or 2 and a known control type.
        if (current == Standby && startCommand && !startBlocked &&
            (converterMode == 1 || converterMode == 2) && knownControlType(controlType))
            enter(Running, nowMs);
        else if (current == Running && !startCommand)
            enter(Powerdown, nowMs);
        break;
    case ObjModeRequest:
        if (current == Running || current == Powerdown) {
            // While running or powering down, mode and type stay fixed. A differing request raises
            // warning 0x200 for the mode and 0x400 for the type.
            modeWarnings =
                (v[0] != converterMode ? 0x200u : 0u) | (v[1] != controlType ? 0x400u : 0u);
        } else {
            modeWarnings = 0;
            converterMode = v[0];
            controlType = v[1];
        }
        break;
    case ObjInfoRequest:
        // Requests 1 to 8 each send one object at once; any other value is ignored.
        if (v[0] >= 1 && v[0] <= 8) {
            // 1 errors, 2 warnings, 3..6 meas1..meas4, 7 setpointInfos, 8 controlInfos
            static const int objects[] = {ObjErrors,        ObjWarnings,    ObjMeas1,
                                          ObjMeas2,         ObjMeas3,       ObjMeas4,
                                          ObjSetpointInfos, ObjControlInfos};
            send(frame(objects[v[0] - 1]));
        }
        break;
    case ObjParamReq:
        handleParamReq(v, nowMs);
        break;
    case ObjAlarmReset:
        // Latched bits are rebuilt from the causes present now, so a cause still active stays
        // latched and keeps the state in Emergency.
        latched[0] = errorCause(0) & ~disabled[0];
        latched[1] = errorCause(1) & ~disabled[1];
        if (current == Emergency && !latched[0] && !latched[1])
            enter(Standby, nowMs);
        break;
    case ObjSettingsModeRequest:
        if (v[0] == 1 && current == Standby)
            enter(Settings, nowMs);
        else if (v[0] == 0 && current == Settings)
            enter(Standby, nowMs);
        break;
    case ObjMaintenanceMode:
        // Maintenance needs the configured key and is entered only from Standby or Settings; value
        // 2 leaves it.
        if (v[0] == 1 && v[1] == opts.maintenanceKey && (current == Standby || current == Settings))
            enter(Maintenance, nowMs);
        else if (v[0] == 2 && current == Maintenance)
            enter(Standby, nowMs);
        break;
    case ObjDisAlarms:
        // The new masks also clear matching latched bits, but the state is not changed here.
        disabled[0] = v[0];
        disabled[1] = v[1];
        latched[0] &= ~disabled[0];
        latched[1] &= ~disabled[1];
        break;
    default:
        break;
    }
}

void Converter::handleParamReq(const QVector<uint32_t>& v, qint64 nowMs)
{
    const uint32_t action = v[0];
    // Only the low 16 bits of the second value form the parameter id.
    const uint32_t id = v[1] & 0xFFFFu;
    const uint32_t value = v[2];
    // Writes and saves are accepted only in Settings or Maintenance.
    const bool writable = current == Settings || current == Maintenance;
    switch (action) {
    case Read:
        if (knownParameter(id) && !refusedReads.contains(id))
            answer(id, params[int(id)], true);
        else
            answer(id, 0, false);
        break;
    case Update:
        if (knownParameter(id) && writable && !refusedWrites.contains(id)) {
            params[int(id)] = value;
            // A parameter in lostWriteAnswers stores the value but sends no answer.
            if (!lostWriteAnswers.contains(id))
                answer(id, value, true);
        } else {
            // A failed write answers with the stored value when the parameter is known, and with 0
            // otherwise.
            answer(id, knownParameter(id) ? params[int(id)] : 0u, false);
        }
        break;
    case Save:
        // The save completes in poll after saveDelayMs. A second save while one is pending is
        // refused.
        if (writable && !savePending) {
            savePending = true;
            saveAtMs = nowMs + opts.saveDelayMs;
        } else {
            answer(kSaveConfirmId, 0, false);
        }
        break;
    case EnableCal:
        // The calibration target is recorded and the request echoed without any check.
        calTarget = id;
        answer(id, value, true);
        break;
    default:
        answer(id, 0, false);
        break;
    }
}

void Converter::poll(qint64 nowMs)
{
    // The first poll sets the baseline: dt is 0, so the model is not stepped, and the periodic
    // frames go out at once.
    if (lastPollMs < 0) {
        lastPollMs = nowMs;
        nextPeriodicMs = nowMs;
    }
    const double dt = double(nowMs - lastPollMs) / 1000.0;
    lastPollMs = nowMs;
    for (auto it = ramps.begin(); it != ramps.end(); ++it) {
        Ramp& r = it.value();
        if (r.startMs < 0)
            r.startMs = nowMs;
        // Linear and capped at 1, so the value holds at the end value once the duration is over.
        // For example, 0 to 10 over 2 s gives 2.5 after 500 ms.
        const double f = std::min(1.0, double(nowMs - r.startMs) / double(r.durationMs));
        pins[it.key()] = r.from + (r.to - r.from) * f;
    }

    // CanTimeout counts 100 ms steps: 5 means 500 ms since the last control frame. It applies only
    // once a control frame has been seen, and 0 turns it off.
    const uint32_t timeout = params[simparams::CanTimeout];
    // A silent converter hears nothing either, so it loses the communication as well.
    if (controlSeen && timeout > 0 && nowMs - lastControlMs >= qint64(timeout) * 100)
        comTimedOut = true;
    latchErrors(nowMs);

    PlantCommand c;
    c.converterMode = converterMode;
    c.controlType = controlType;
    c.setpoint = setpoint;
    c.currentLimit = currentLimit;
    c.running = current == Running;
    c.temperatureLimit = double(params[simparams::TempThresh1]);
    // dt is capped at 1 s so a long gap between polls does not become one huge model step.
    if (dt > 0)
        model.step(c, std::min(dt, 1.0));
    // Powerdown ends when power drops below 0.5 or StopTime (in 100 ms steps) has passed.
    if (current == Powerdown &&
        (model.power < 0.5 ||
         nowMs - powerdownSinceMs >= qint64(params[simparams::StopTime]) * 100)) {
        model.power = 0.0;
        enter(Standby, nowMs);
    }

    if (savePending && nowMs >= saveAtMs) {
        savePending = false;
        // The write counter increases even when no path is set or the file save fails.
        params[simparams::CountWrParam] += 1;
        bool ok = true;
        if (!opts.paramsPath.isEmpty()) {
            QString error;
            ok = simparams::save(opts.paramsPath, params, &error);
            if (!ok)
                std::fprintf(stderr, "converter-sim: cannot save the parameters to %s: %s\n",
                             qPrintable(opts.paramsPath), qPrintable(error));
        }
        answer(kSaveConfirmId, 0, ok);
    }

    if (nowMs >= nextPeriodicMs) {
        sendPeriodic();
        // Periodic frames keep their schedule, but after a long stall it restarts from now instead
        // of sending a burst. For example, with period 100, next 1000 and now 1350, next becomes
        // 1450.
        nextPeriodicMs += opts.periodMs;
        if (nextPeriodicMs <= nowMs)
            nextPeriodicMs = nowMs + opts.periodMs;
    }
}

void Converter::sendPeriodic()
{
    for (const CanMessage& m : periodicFrames())
        send(m);
}

QVector<CanMessage> Converter::periodicFrames() const
{
    QVector<CanMessage> out;
    // Relies on the object indices from ObjMeas1 to ObjWarnings being consecutive.
    for (int i = ObjMeas1; i <= int(ObjWarnings); ++i)
        out.append(frame(i));
    return out;
}

int Converter::currentSign(Chain c) const
{
    // The converter's own sign convention, the one its calibration undoes.
    switch (c) {
    case chains::IHigh1:
    case chains::IHigh2:
        // The sign of the high-side current depends on NorelCoolingType as well as on buck mode.
        if (params[simparams::NorelCoolingType] == 0)
            return isBuck() ? 1 : -1;
        return isBuck() ? -1 : 1;
    case chains::ILow1:
    case chains::ILow2:
        return converterMode == 2 ? -1 : 1;
    default:
        return 1;
    }
}

uint32_t Converter::gainId(Chain c) const
{
    // The buck gain set is used only in buck mode when buck parameters exist.
    const bool buckSet = isBuck() && !opts.noBuckParams;
    switch (c) {
    case chains::VHigh1:
        return simparams::VHighGain;
    case chains::VLow1:
        return simparams::VLowGain;
    case chains::VHigh2:
        return simparams::VHigh2Gain;
    case chains::VLow2:
        return simparams::VLow2Gain;
    case chains::IHigh1:
        return buckSet ? simparams::IHighGainBuck : simparams::IHighGainBoost;
    case chains::ILow1:
        return buckSet ? simparams::ILowGainBuck : simparams::ILowGainBoost;
    case chains::IHigh2:
        return buckSet ? simparams::IHigh2GainBuck : simparams::IHigh2GainBoost;
    case chains::ILow2:
        return buckSet ? simparams::ILow2GainBuck : simparams::ILow2GainBoost;
    default:
        return 0;
    }
}

uint32_t Converter::offsetId(Chain c) const
{
    // A chain with no gain gets gain id 0, so its offset id is 1.
    return gainId(c) + 1; // every offset follows its gain
}

double Converter::trueMilli(Chain c) const
{
    const auto pinned = pins.constFind(chains::name(c));
    // A pinned value, given in units, takes priority over the model.
    if (pinned != pins.constEnd())
        return *pinned * 1000.0;
    const bool second =
        c == chains::VHigh2 || c == chains::VLow2 || c == chains::IHigh2 || c == chains::ILow2;
    if (second && !opts.doubleProduct)
        return 0.0;
    // A double product shares its current unevenly between its two boards.
    const double share = !opts.doubleProduct ? 1.0 : second ? 0.48 : 0.52;
    switch (c) {
    case chains::VHigh1:
    case chains::VHigh2:
        return model.vHigh() * 1000.0;
    case chains::VLow1:
    case chains::VLow2:
        return model.vLow() * 1000.0;
    case chains::IHigh1:
    case chains::IHigh2:
        return model.iHigh() * share * 1000.0;
    case chains::ILow1:
    case chains::ILow2:
        return model.iLow() * share * 1000.0;
    default:
        return 0.0;
    }
}

double Converter::trueValue(Chain c) const
{
    return trueMilli(c) / 1000.0;
}

double Converter::readingMilli(Chain c) const
{
    const int sign = currentSign(c);
    // The signed true value becomes ADC counts, is read back through the configured gain and
    // offset, and has its sign restored. A wrong gain therefore shows up in the reported value.
    const int32_t adc = chains::adcFor(c, sign * trueMilli(c));
    const double r =
        chains::reading(c, adc, int32_t(params[int(gainId(c))]), int32_t(params[int(offsetId(c))]));
    return sign * r;
}

uint32_t Converter::reportedRaw(Chain c) const
{
    const bool second =
        c == chains::VHigh2 || c == chains::VLow2 || c == chains::IHigh2 || c == chains::ILow2;
    if (second && !opts.doubleProduct)
        return 0;
    // Negative readings clamp to 0 in the raw tenths.
    return clampRaw(readingMilli(c));
}

int32_t Converter::temperature(int which) const
{
    static const uint32_t gains[4] = {simparams::InTempGain, simparams::OutTempGain,
                                      simparams::InTemp2Gain, simparams::OutTemp2Gain};
    const double values[4] = {model.inTemp, model.outTemp, model.inTemp2, model.outTemp2};
    const auto pinned = pins.constFind(QLatin1String(kTemperatureNames[which]));
    const double t = pinned != pins.constEnd() ? *pinned : values[which];
    // Gains and offsets are signed hundredths, with each offset right after its gain. For example,
    // gain 100 and offset -250 applied to 40.0 give 37.5, which rounds to 38.
    const double gain = int32_t(params[int(gains[which])]) / 100.0;
    const double offset = int32_t(params[int(gains[which]) + 1]) / 100.0;
    return int32_t(std::lround(t * gain + offset));
}

CanMessage Converter::frame(int index) const
{
    using namespace chains;
    const uint8_t a = opts.address;
    switch (index) {
    case ObjMeas1: {
        const bool two = opts.doubleProduct;
        // With a double product, both boards' readings are summed before clamping.
        const uint32_t iHigh =
            two ? clampRaw(readingMilli(IHigh1) + readingMilli(IHigh2)) : reportedRaw(IHigh1);
        const uint32_t iLow =
            two ? clampRaw(readingMilli(ILow1) + readingMilli(ILow2)) : reportedRaw(ILow1);
        return framecodec::encode(ObjMeas1, a,
                                  {iHigh, iLow, reportedRaw(IHigh2), reportedRaw(ILow2)});
    }
    case ObjMeas2: {
        // Powers as the converter computes them, from its own (total) measurements.
        const QVector<uint32_t> i = framecodec::decode(ObjMeas1, frame(ObjMeas1));
        const double pLow = reportedRaw(VLow1) / 10.0 * (i[1] / 10.0);
        const double pHigh = reportedRaw(VHigh1) / 10.0 * (i[0] / 10.0);
        return framecodec::encode(ObjMeas2, a,
                                  {uint32_t(std::lround(pLow)), uint32_t(std::lround(pHigh))});
    }
    case ObjMeas3:
        return framecodec::encode(ObjMeas3, a,
                                  {uint32_t(temperature(0)), uint32_t(temperature(1)),
                                   uint32_t(temperature(2)), uint32_t(temperature(3))});
    case ObjMeas4:
        return framecodec::encode(
            ObjMeas4, a,
            {reportedRaw(VHigh1), reportedRaw(VLow1), reportedRaw(VHigh2), reportedRaw(VLow2)},
            opts.doubleProduct ? 8 : 4);
    case ObjSetpointInfos:
        return framecodec::encode(
            ObjSetpointInfos, a,
            {uint32_t(current), setpoint, model.limitation, model.clamped ? 1u : 0u});
    case ObjControlInfos:
        return framecodec::encode(
            ObjControlInfos, a,
            {converterMode, controlType, currentLimit, uint32_t(model.powerMax)});
    case ObjErrors:
        return framecodec::encode(ObjErrors, a, {latched[0], latched[1]});
    case ObjWarnings:
        return framecodec::encode(ObjWarnings, a, {word(Word::Warnings)});
    default:
        return CanMessage();
    }
}

QJsonObject Converter::status() const
{
    QJsonObject o;
    o["state"] = stateName(current);
    o["stateCode"] = int(current);
    o["silent"] = silent;
    o["address"] = opts.address;
    o["doubleProduct"] = opts.doubleProduct;
    o["converterMode"] = int(converterMode);
    o["controlType"] = int(controlType);
    o["startCommand"] = int(startCommand);
    o["setpoint"] = double(setpoint);
    o["currentLimit"] = double(currentLimit) / 10.0;
    o["calibrationTarget"] = int(calTarget);
    o["limitationType"] = int(model.limitation);
    o["clampStatus"] = model.clamped;

    QJsonObject meas;
    for (int i = 0; i < chains::ChainCount; ++i) {
        const Chain c = Chain(i);
        QJsonObject m;
        m["true"] = trueValue(c);
        // Reported raw tenths are converted back to units, so clamping shows up next to the true
        // value.
        m["reported"] = reportedRaw(c) / 10.0;
        m["unit"] = chains::isCurrent(c) ? "A" : "V";
        meas[chains::name(c)] = m;
    }
    const CanMessage m1 = frame(ObjMeas1);
    const QVector<uint32_t> v1 = framecodec::decode(ObjMeas1, m1);
    meas["iHighTotal"] =
        QJsonObject{{"true", model.iHigh()}, {"reported", v1[0] / 10.0}, {"unit", "A"}};
    meas["iLowTotal"] =
        QJsonObject{{"true", model.iLow()}, {"reported", v1[1] / 10.0}, {"unit", "A"}};
    const QVector<uint32_t> v2 = framecodec::decode(ObjMeas2, frame(ObjMeas2));
    meas["pLow"] = QJsonObject{{"true", model.pLow()}, {"reported", double(v2[0])}, {"unit", "W"}};
    meas["pHigh"] =
        QJsonObject{{"true", model.pHigh()}, {"reported", double(v2[1])}, {"unit", "W"}};
    const double temps[4] = {model.inTemp, model.outTemp, model.inTemp2, model.outTemp2};
    for (int i = 0; i < 4; ++i) {
        const auto pinned = pins.constFind(QLatin1String(kTemperatureNames[i]));
        meas[kTemperatureNames[i]] =
            QJsonObject{{"true", pinned != pins.constEnd() ? *pinned : temps[i]},
                        {"reported", temperature(i)},
                        {"unit", "°C"}};
    }
    o["measurements"] = meas;

    o["errors1"] = double(latched[0]);
    o["errors1Names"] = bitNames(ObjErrors, 0, latched[0]);
    o["errors2"] = double(latched[1]);
    o["errors2Names"] = bitNames(ObjErrors, 1, latched[1]);
    const uint32_t w = word(Word::Warnings);
    o["warnings"] = double(w);
    o["warningsNames"] = bitNames(ObjWarnings, 0, w);
    QJsonArray pinned;
    for (auto it = pins.begin(); it != pins.end(); ++it)
        pinned.append(it.key());
    o["pinned"] = pinned;
    // Working values, signed as the gains and offsets are meant.
    QJsonArray values;
    for (uint32_t v : params)
        values.append(double(int32_t(v)));
    o["parameters"] = values;
    return o;
}
