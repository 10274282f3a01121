// The parameter file: a version line, a column-title line, then "identifier,VALUE," per
// parameter from identifier 0 upwards without gaps, the value in upper-case hexadecimal.
#ifndef BRELVIK_PARAMETERS_CSVPARAMETER_H
#define BRELVIK_PARAMETERS_CSVPARAMETER_H

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

class CsvParameter : public QObject
{
    Q_OBJECT

public:
    // Why a file was refused.
    struct Error
    {
        int line = 0;    // 1-based line of the file; 0 when the file as a whole was refused
        QString content; // that line as it stands, control bytes shown as U+FFFD
        QString message; // for the user, translated
    };

    // Larger than any parameter file can be: 65,535 rows could never be sent anyway.
    static constexpr qint64 kMaxFileBytes = 16 * 1024;

    // Replaces the file as a whole or not at all: an existing file stays as it was unless the
    // new one was completely written and synced. False, with `error` filled, on any failure;
    // a full disk is named as such.
    static bool write(const QString& fileName, const QVector<uint32_t>& values,
                      Error* error = nullptr);

    // Appends the file's values in identifier order. Only a regular file of at most
    // kMaxFileBytes is opened, never anything that could block. Every byte must belong to the
    // format: line 1 the version line, line 2 the column titles, then rows whose identifiers
    // are 0, 1, 2, … in turn, at most `maxRows` of them and at least one, each ending with its
    // comma; only empty lines may follow the last row. Anything else refuses the whole file,
    // naming the line, and leaves `values` unchanged.
    static bool read(const QString& fileName, QVector<uint32_t>& values, Error* error = nullptr,
                     int maxRows = -1);
};

#endif
