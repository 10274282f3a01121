// The command line of brelvik-cli: what to do, on which bus, and how to report it.
#ifndef BRELVIK_CLI_CLIOPTIONS_H
#define BRELVIK_CLI_CLIOPTIONS_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

// Scripts branch on these; they are listed in --help and in the manual and never change.
enum CliExit : int
{
    ExitDone = 0,
    ExitDifferences = 1, // verify (or the read-back of a write) found differences
    ExitUsage = 2,       // the command line is wrong; nothing was sent
    ExitNoAdapter = 3,   // no CAN adapter could be opened
    ExitNoConverter = 4, // no converter answers on the bus, or it went silent
    ExitRefused = 5,     // the converter refused a mode change, a read, a write or a save
    ExitFileRefused = 6, // the parameter file was refused, or could not be written
    ExitLogFailed = 7,   // the command ran but its line could not be added to --log
    ExitInterrupted = 8, // stopped by Ctrl+C (SIGINT) or SIGTERM
};

enum class CliCommandKind
{
    Status,
    Export,
    Import,
    Verify,
    Save,
    Get,
    Set,
};

struct CliOptions
{
    CliCommandKind command = CliCommandKind::Status;
    QString file;      // export, import, verify
    QString parameter; // get, set: a name or an identifier
    QString value;     // set
    bool dryRun = false;
    bool yes = false;
    bool json = false;
    // Sends "alarmReset" once the converter is heard, before the command.
    bool resetAlarms = false;
    QString logFile;
    int bitrateCode = -1; // -1: from the settings file
    int address = -1;     // -1: from the settings file
    // The command as typed, for the record.
    QString commandText;

    bool needsFile() const;
    // Writes to the converter unless --dry-run.
    bool writes() const;
};

class CliArguments
{
    Q_DECLARE_TR_FUNCTIONS(CliArguments)

public:
    enum Outcome
    {
        Run,
        ShowHelp,
        ShowVersion,
        Invalid,
    };

    // `args` without the program's name. On Invalid, `error` says why.
    static Outcome parse(const QStringList& args, CliOptions* options, QString* error);
    static QString helpText();

    // 125, 250, 500, 800, 1000 kbit/s to the stack's bitrate code; -1 for anything else.
    static int bitrateCode(const QString& kbits);
    // A decimal, a 0x hexadecimal or a negative number as the converter's 32-bit word.
    static bool parseValue(const QString& text, uint32_t* value);
};

#endif
