// Start-up of the program, kept out of main.cpp so that tests can reach every piece of it.
#ifndef BRELVIK_APP_APPLICATION_H
#define BRELVIK_APP_APPLICATION_H

class QString;
class QTranslator;

// Registers the meta types that cross threads in queued signals.
void registerBrelvikMetaTypes();

// Loads "BrelvikHMI_en" from the program's own directory, never from the working directory.
// False when it is not there.
bool loadEnglishTranslation(QTranslator& translator);

// Loads "BrelvikHMI_fr" from the same place: French for the few texts written in English.
bool loadFrenchTranslation(QTranslator& translator);

// Loads Qt's own French texts ("qtbase_fr", Debian's qttranslations5-l10n), so that standard
// buttons and file dialogs speak French beside the program's French texts. False when absent.
bool loadQtFrenchTranslation(QTranslator& translator);

// The user manual of the edition that matches the language setting (0 English, else
// French), under appDir/docs; the English edition when the French one is missing.
QString userManualPath(const QString& appDir, unsigned lang);

// Installs the CAN adapter layer, builds the main window and runs the event loop.
int runBrelvikHmi(int argc, char* argv[]);

#endif
