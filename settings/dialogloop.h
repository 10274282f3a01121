// Waiting for a dialog without stopping the program.
#ifndef BRELVIK_SETTINGS_DIALOGLOOP_H
#define BRELVIK_SETTINGS_DIALOGLOOP_H

class QDialog;

// Shows the dialog application-modal and returns when it is finished. The wait runs a local
// event loop, so the CAN traffic and the timers go on while the user decides, but no other
// window takes input meanwhile: the same dialog cannot be opened twice, nor the main window
// closed behind it.
void runDialog(QDialog& dialog);

// Rejects every dialog and message box still open, so that the waits above and those of
// QDialog::exec() return; for a main window that closes.
void rejectOpenDialogs();

#endif
