// The command line of converter-sim.
#ifndef BRELVIK_SIM_SIMOPTIONS_H
#define BRELVIK_SIM_SIMOPTIONS_H

#include <QString>
#include <QStringList>
#include <cstdint>

struct SimOptions
{
    int bitrateKbit = 500;
    QStringList adapters; // filled with "pcan-usb1" when none is given
    QString slcanTcp;
    QString logPath;
    bool converter = true;
    int address = 0;
    int periodMs = 100;
    int saveDelayMs = 300;
    bool doubleProduct = false;
    uint32_t hwVersion = 3;
    bool hwVersionGiven = false;
    uint32_t paramFailFrom = 129;
    bool noBuckParams = false;
    QString paramsPath;
    uint32_t maintenanceKey = 0x7A3C19E5;
    QString statusPath;
    int floodFps = 0;
    bool floodCopiesOnly = false;
    int64_t clientBufferBytes = 1 << 20;
    QString replayPath;
    bool replayLoop = false;
    double replaySpeed = 1.0;
};

// The standard-input commands, as --help and the "help" command show them.
extern const char* const kCommandHelp;

// Parses the arguments (the program name first). Handles --help and --version itself
// (printing and exiting, as QCommandLineParser does). False with a message on bad input.
bool parseSimOptions(const QStringList& arguments, SimOptions* out, QString* error);

// A decimal or "0x" hexadecimal number that fits in 32 bits.
bool parseUInt(const QString& text, uint32_t* out);

#endif
