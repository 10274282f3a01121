// The parameter file: two header lines, then "identifier,VALUE," per parameter, the value in
// upper-case hexadecimal. Identifier i is the i-th value; the parameter table plays no part.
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
        int line = 0;    // 1-based line of the file; 0 when the file itself failed
        QString content; // that line as it stands
        QString message; // for the user, translated
    };

    // Replaces the file as a whole or not at all: an existing file stays as it was unless the
    // new one was completely written. False, with `error` filled, on any failure.
    static bool write(const QString& fileName, const QVector<uint32_t>& values,
                      Error* error = nullptr);

    // Appends the file's values in file order. Blank lines are skipped; any other line that is
    // not an identifier and a hexadecimal 32-bit value refuses the whole file, because skipping
    // it would move every later value to another identifier. On failure `values` is unchanged.
    static bool read(const QString& fileName, QVector<uint32_t>& values, Error* error = nullptr);
};

#endif
