// Stops a running converter before the program leaves it or rebuilds its panel.
#ifndef BRELVIK_APP_CONVERTERSHUTDOWN_H
#define BRELVIK_APP_CONVERTERSHUTDOWN_H

class ControlWidgetController;

// Asks the converter to stop and turns the event loop (the 20 ms commands carry the request)
// until it reports a state other than RUNNING or `deadlineMs` has passed. True when it
// reported leaving RUNNING in time.
bool stopConverterAndWait(ControlWidgetController* control, int deadlineMs);

#endif
