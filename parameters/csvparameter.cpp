#include "parameters/csvparameter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

void fail(CsvParameter::Error* error, int line, const QString& content, const QString& message)
{
    if (error)
        *error = CsvParameter::Error{line, content, message};
}

} // namespace

bool CsvParameter::write(const QString& fileName, const QVector<uint32_t>& values, Error* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        fail(error, 0, QString(), file.errorString());
        return false;
    }
    QByteArray text;
    text +=
        QStringLiteral("HMI version :,%1,\n").arg(QCoreApplication::applicationVersion()).toUtf8();
    text += "Parameter Id,Value,\n";
    for (int i = 0; i < values.size(); ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(values[i], 16).toUpper() + ",\n";
    if (file.write(text) != text.size() || !file.commit()) {
        fail(error, 0, QString(), file.errorString());
        return false; // QSaveFile drops its temporary file; the old file is untouched
    }
    return true;
}

bool CsvParameter::read(const QString& fileName, QVector<uint32_t>& values, Error* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(error, 0, QString(), file.errorString());
        return false;
    }
    QVector<uint32_t> read;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (lineNumber <= 2 || line.isEmpty())
            continue; // the header lines hold the version and the column titles
        const QStringList parts = line.split(QLatin1Char(','));
        bool ok = parts.size() >= 2 && !parts[0].isEmpty() && !parts[1].isEmpty();
        const uint32_t value = ok ? parts[1].toUInt(&ok, 16) : 0;
        if (!ok || parts[1].startsWith(QLatin1Char('+')) || parts[1].startsWith(QLatin1Char('-'))) {
            fail(error, lineNumber, line,
                 tr("La ligne %1 du fichier n'est pas un identifiant suivi d'une valeur "
                    "hexadécimale : « %2 ».")
                     .arg(lineNumber)
                     .arg(line));
            return false;
        }
        read.append(value);
    }
    if (file.error() != QFileDevice::NoError) {
        fail(error, 0, QString(), file.errorString());
        return false;
    }
    values += read;
    return true;
}
