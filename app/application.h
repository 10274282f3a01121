// Start-up of the program, kept out of main.cpp so that tests can reach every piece of it.
#ifndef BRELVIK_APP_APPLICATION_H
#define BRELVIK_APP_APPLICATION_H

class QTranslator;

// Registers the meta types that cross threads in queued signals.
void registerBrelvikMetaTypes();

// Loads "BrelvikHMI_en" from the working directory or, failing that, from the program's own
// directory. False when neither holds it.
bool loadEnglishTranslation(QTranslator& translator);

// Installs the CAN adapter layer, builds the main window and runs the event loop.
int runBrelvikHmi(int argc, char* argv[]);

#endif
