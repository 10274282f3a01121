// Waiting for a dialog without stopping the program.
#ifndef BRELVIK_SETTINGS_DIALOGLOOP_H
#define BRELVIK_SETTINGS_DIALOGLOOP_H

class QDialog;

// Shows the dialog and returns when it is finished. The wait runs a local event loop, so the
// CAN traffic and the timers go on while the user decides.
void runDialog(QDialog& dialog);

#endif
