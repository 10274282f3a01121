// The production record: one line per run appended to a file, and the checksum of the
// parameter file a run used.
#ifndef BRELVIK_CLI_RUNLOG_H
#define BRELVIK_CLI_RUNLOG_H

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class RunLog
{
    Q_DECLARE_TR_FUNCTIONS(RunLog)

public:
    struct Entry
    {
        QDateTime when;
        QString serialNumber; // empty when the converter never told it
        QString command;
        QString fileSha256; // empty without a file
        QString result;
        int exitCode = 0;
    };

    // Tab-separated: time (UTC, ISO 8601), serial number, command, SHA-256, result, exit
    // code; "-" for an empty field. Tabs and line breaks in the command become spaces, so
    // that one run is always one line.
    static QByteArray line(const Entry& entry);

    // An existing file must be a regular file; a missing one must be creatable later (its
    // folder exists). False with `why` otherwise: checked before anything is sent.
    static bool usable(const QString& path, QString* why);

    // Appends the line with a single write to a file opened for appending, so that runs of
    // several benches sharing the file never interleave or cut earlier lines. Only a regular
    // file is written. False with `why` otherwise.
    static bool append(const QString& path, const QByteArray& line, QString* why);

    // SHA-256 of a regular file of at most `maxBytes`, in lower-case hexadecimal; empty when
    // it is anything else.
    static QString fileSha256(const QString& path, qint64 maxBytes);
};

#endif
