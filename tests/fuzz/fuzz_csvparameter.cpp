// The parameter file reader on arbitrary file contents: a refusal names a line of the file and
// leaves the values alone; an accepted file holds one to 129 values and no byte outside the
// format, and written back and read again gives the same values.
#include "parameters/csvparameter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QString g_input;
QString g_output;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    g_input = dir.filePath(QStringLiteral("in.csv"));
    g_output = dir.filePath(QStringLiteral("out.csv"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile f(g_input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            abort();
    }
    const QVector<uint32_t> before{7, 8};
    QVector<uint32_t> values = before;
    CsvParameter::Error error;
    if (!CsvParameter::read(g_input, values, &error)) {
        const int lines =
            QByteArray(reinterpret_cast<const char*>(data), int(size)).count('\n') + 1;
        if (values != before || error.line < 0 || error.line > lines || error.message.isEmpty())
            abort();
        return 0;
    }
    const QVector<uint32_t> read = values.mid(before.size());
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (read.isEmpty() || read.size() > 129 || bytes.contains('\0'))
        abort();
    if (!CsvParameter::write(g_output, read))
        abort();
    QVector<uint32_t> again;
    if (!CsvParameter::read(g_output, again) || again != read)
        abort();
    return 0;
}
