// The power stage between the low side (a battery) and the high side (a DC bus): each side
// is an EMF behind a resistance. While running, the converter moves power from its input
// side to its output side (buck: high to low, boost: low to high) and the power ramps toward
// the value that puts the regulated quantity at its setpoint; temperatures follow the losses.
#ifndef BRELVIK_SIM_PLANT_H
#define BRELVIK_SIM_PLANT_H

#include <cstdint>

struct PlantCommand
{
    uint32_t converterMode = 0; // 1 Buck, 2 Boost
    uint32_t controlType = 0;
    uint32_t setpoint = 0;     // 0.1 V, 0.1 A, 1 W or 0.01 % as the control type says
    uint32_t currentLimit = 0; // 0.1 A on the output side; 0: none
    bool running = false;
    double temperatureLimit = 70.0; // °C of the inlet where power is halved
};

class Plant
{
public:
    // Sources, adjustable from the command line of the simulator.
    double emfLow = 48.0;
    double resistanceLow = 0.1;
    double emfHigh = 400.0;
    double resistanceHigh = 4.0;
    double efficiency = 0.97;
    double powerMax = 10000.0;
    double ambient = 25.0;

    // State: power delivered to the output side, and the four coolant temperatures.
    double power = 0.0;
    double inTemp = 25.0, outTemp = 25.0, inTemp2 = 25.0, outTemp2 = 25.0;

    // What limited the last step: bits of "limitationType", and the current-limit clamp.
    uint8_t limitation = 0;
    bool clamped = false;

    void step(const PlantCommand& c, double dtSeconds);

    // Magnitudes on each side derived from the power.
    double vLow() const;
    double vHigh() const;
    double iLow() const;
    double iHigh() const;
    double pLow() const;
    double pHigh() const;

private:
    bool buck(uint32_t mode) const { return mode == 1; }
    double targetPower(const PlantCommand& c) const;
    uint32_t mode = 1;
};

#endif
