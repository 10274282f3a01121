/*
 * Models the power stage one step at a time. step() asks targetPower() for the output power that
 * puts the regulated quantity at its setpoint. It then caps that power by the input side's peak
 * transfer, powerMax, the output current limit and the inlet temperature, and lags the power and
 * the coolant temperatures toward their targets. The side voltages, currents and powers are
 * derived on demand from the stored power and the last running mode.
 */
#include "sim/plant.h"

#include <algorithm>
#include <cmath>

namespace {

// Current that carries `p` watts on a side with EMF e and resistance r; `sink` for the side
// receiving power (its voltage rises with the current), else the side giving it.
double currentFor(double p, double e, double r, bool sink)
{
    if (p <= 0.0)
        return 0.0;
    // A sink solves p = i(e + r·i) for its positive root: 480 W into 48 V behind 0.1 Ω gives (−48
    // + √2496)/0.2 ≈ 9.8 A.
    if (sink)
        return (-e + std::sqrt(e * e + 4.0 * r * p)) / (2.0 * r);
    // A source solves p = i(e − r·i) and takes the smaller root, so 480 W gives (48 − √2112)/0.2 ≈
    // 10.2 A. Past the peak e²/(4r) there is no root, and the current at that peak, e/(2r), is
    // returned.
    const double disc = e * e - 4.0 * r * p;
    return disc <= 0.0 ? e / (2.0 * r) : (e - std::sqrt(disc)) / (2.0 * r);
}

double powerAtCurrent(double i, double e, double r, bool sink)
{
    return i * (e + (sink ? r : -r) * i);
}

double powerAtVoltage(double v, double e, double r, bool sink)
{
    // Current that would flow the wrong way for the side's role gives 0, not a negative power. A
    // sink held at 50 V on 48 V and 0.1 Ω takes 20 A, which is 1000 W.
    const double i = sink ? (v - e) / r : (e - v) / r;
    return i > 0.0 ? v * i : 0.0;
}

} // namespace

double Plant::targetPower(const PlantCommand& c) const
{
    const bool isBuck = buck(c.converterMode);
    // Which side the control type regulates: the low side for 1, 3, 5, 7, 10.
    bool lowSide = false;
    enum Kind
    {
        Power,
        Mppt,
        Current,
        Voltage,
        OpenLoop,
        None
    } kind = None;
    switch (c.controlType) {
    case 1:
        kind = Power;
        lowSide = true;
        break;
    case 2:
        kind = Power;
        break;
    case 3:
        kind = Mppt;
        lowSide = true;
        break;
    case 4:
        kind = Mppt;
        break;
    case 5:
        kind = Current;
        lowSide = true;
        break;
    case 6:
        kind = Current;
        break;
    case 7:
        kind = Voltage;
        lowSide = true;
        break;
    case 8:
        kind = Voltage;
        break;
    case 9:
        kind = Voltage;
        break;
    case 10:
        kind = Voltage;
        lowSide = true;
        break;
    case 122:
        kind = OpenLoop;
        lowSide = isBuck;
        break;
    default:
        break;
    }
    const bool output = lowSide == isBuck; // buck delivers to the low side
    const double e = lowSide ? emfLow : emfHigh;
    const double r = lowSide ? resistanceLow : resistanceHigh;
    double p = 0.0;
    switch (kind) {
    case Power:
        p = double(c.setpoint);
        break;
    case Mppt: {
        // Toward the output, MPPT asks for powerMax; toward the input, it asks for the source's
        // peak e²/(4r), which is 5760 W on the default low side. A nonzero setpoint caps either
        // value.
        const double best = output ? powerMax : e * e / (4.0 * r);
        p = c.setpoint > 0 ? std::min(double(c.setpoint), best) : best;
        break;
    }
    case Current:
        p = powerAtCurrent(c.setpoint / 10.0, e, r, output);
        break;
    case Voltage:
        p = powerAtVoltage(c.setpoint / 10.0, e, r, output);
        break;
    case OpenLoop: {
        // Duty is in 0.01 % and capped at 95 %. In buck, 1250 gives 0.125 × 400 = 50 V, which
        // drives 20 A, 1000 W into the default low side. Open loop always regulates the output
        // side.
        const double duty = std::min(c.setpoint / 10000.0, 0.95);
        const double vIn = isBuck ? emfHigh : emfLow;
        const double vOut = isBuck ? duty * vIn : vIn / (1.0 - duty);
        p = powerAtVoltage(vOut, e, r, true);
        break;
    }
    case None:
        return 0.0;
    }
    // Everything below is expressed as output power.
    return output ? p : p * efficiency;
}

void Plant::step(const PlantCommand& c, double dt)
{
    limitation = 0;
    clamped = false;
    double target = 0.0;
    // When stopped or in another mode, the target stays 0 and the power ramps down. mode keeps its
    // last running value, so the derived side quantities stay consistent meanwhile.
    if (c.running && (c.converterMode == 1 || c.converterMode == 2)) {
        mode = c.converterMode;
        target = targetPower(c);
        const bool isBuck = buck(mode);
        // The input side cannot give more than its maximum power transfer.
        const double eIn = isBuck ? emfHigh : emfLow;
        const double rIn = isBuck ? resistanceHigh : resistanceLow;
        // With the defaults, boost is capped at 0.98 × 5760 × 0.97 ≈ 5475 W and buck at ≈ 9506 W.
        // Because this cap comes first, bit 0x4 is set only when powerMax is the lower of the two.
        target = std::min(target, 0.98 * eIn * eIn / (4.0 * rIn) * efficiency);
        if (target > powerMax) {
            target = powerMax;
            limitation |= 0x4;
        }
        if (c.currentLimit > 0) {
            const double eOut = isBuck ? emfLow : emfHigh;
            const double rOut = isBuck ? resistanceLow : resistanceHigh;
            const double pLim = powerAtCurrent(c.currentLimit / 10.0, eOut, rOut, true);
            if (target > pLim) {
                target = pLim;
                clamped = true;
            }
        }
        if (inTemp > c.temperatureLimit) {
            target *= 0.5;
            limitation |= 0x1;
        }
    }
    const double tau = 0.3;
    // First-order lag with a 0.3 s time constant. With dt = 0.1 s, k = 1/3, so a 900 W target
    // reached from 0 gives 300 W after one step; a step of 0.3 s or more jumps straight to the
    // target.
    const double k = std::min(1.0, dt / tau);
    const double before = power;
    power += (target - power) * k;
    if (std::fabs(target - power) < 0.5)
        power = target;
    // Bit 0x2 marks a running step that began more than 5 W, or 2 % of the target, away from that
    // target.
    if (c.running && std::fabs(target - before) > std::max(5.0, 0.02 * target))
        limitation |= 0x2;
    power = std::max(0.0, power);

    // Losses warm the coolant: the inlet slowly, the outlet a little above it.
    const double losses = power * (1.0 / efficiency - 1.0);
    // The temperatures lag over 20 s toward ambient plus a share of the losses. 9700 W at 0.97
    // efficiency loses 300 W, so the inlet settles near 25 + 24 = 49 °C.
    const double kt = std::min(1.0, dt / 20.0);
    inTemp += (ambient + losses * 0.08 - inTemp) * kt;
    outTemp += (ambient + losses * 0.12 - outTemp) * kt;
    inTemp2 += (ambient + 0.5 + losses * 0.075 - inTemp2) * kt;
    outTemp2 += (ambient + 0.5 + losses * 0.11 - outTemp2) * kt;
}

double Plant::iLow() const
{
    const bool isBuck = buck(mode);
    const double p = isBuck ? power : power / efficiency;
    return currentFor(p, emfLow, resistanceLow, isBuck);
}

double Plant::iHigh() const
{
    const bool isBuck = buck(mode);
    const double p = isBuck ? power / efficiency : power;
    return currentFor(p, emfHigh, resistanceHigh, !isBuck);
}

double Plant::vLow() const
{
    const double i = iLow();
    return buck(mode) ? emfLow + resistanceLow * i : emfLow - resistanceLow * i;
}

double Plant::vHigh() const
{
    const double i = iHigh();
    return buck(mode) ? emfHigh - resistanceHigh * i : emfHigh + resistanceHigh * i;
}

double Plant::pLow() const
{
    return vLow() * iLow();
}

double Plant::pHigh() const
{
    return vHigh() * iHigh();
}
