// The parameter table's lookups, the parameter file's lines and the comparison text.
#include "parameters/csvparameter.h"
#include "parameters/parameterbackups.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametertable.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using Values = QVector<uint32_t>;
// Lets QTest data columns and QFETCH carry QVector<uint32_t>, the type of both the parameter
// values and the refused identifiers.
Q_DECLARE_METATYPE(Values)

class TestParameterData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void idByName_data();
    void idByName();
    void unitById_data();
    void unitById();
    void tablesInOrder();

    void writeLines_data();
    void writeLines();
    void readLines_data();
    void readLines();
    void hostileFiles_data();
    void hostileFiles();
    void missingFile();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void writeRefusesSpecialFiles();

    void comparison_data();
    void comparison();
    void changes();
    void backupsRotate();
    void backupFolders();

private:
    QString writeText(const QByteArray& text);

    QTemporaryDir tmp;
    // Raised before each name is built, so every writeText call gets a fresh file (f1.csv, f2.csv
    // and so on) and no two data rows share one.
    int fileCount = 0;
};

void TestParameterData::initTestCase()
{
    // The application version is what the writer puts on the first line; writeLines expects
    // exactly this text in the header.
    QCoreApplication::setApplicationVersion(QStringLiteral("v00.00.02.09"));
    QVERIFY(tmp.isValid());
}

QString TestParameterData::writeText(const QByteArray& text)
{
    const QString path = tmp.filePath(QStringLiteral("f%1.csv").arg(++fileCount));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

void TestParameterData::idByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    // Lookups match the whole name exactly, letter case included. A slash-joined name is found
    // only whole (id 1), and a slash inside one name (id 73) is part of that name. Anything else,
    // empty included, gives -1.
    QTest::newRow("plain") << "PAR_PARAM_CAN_ADDR" << 57;
    QTest::newRow("first") << "PAR_PARAM_SW_VERSION" << 0;
    QTest::newRow("last") << "PAR_PARAM_LIM_BUCK_CY" << 128;
    QTest::newRow("slash-joined whole") << "PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION" << 1;
    QTest::newRow("half of a slash-joined name") << "PAR_PARAM_HW_VERSION" << -1;
    QTest::newRow("slash inside a name") << "PAR_PARAM_TEMP_THRESH_1/REDUC" << 73;
    QTest::newRow("letter case") << "par_param_can_addr" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestParameterData::idByName()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(parameterIdByName(ParameterTable, name), id);
}

void TestParameterData::unitById_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("unit");
    // An identifier with no unit and one past the last entry (129, the table ending at 128) both
    // give an empty string.
    QTest::newRow("temperature offset") << 16u << QStringLiteral("0,01°C");
    QTest::newRow("gain without unit") << 3u << QString();
    QTest::newRow("voltage offset") << 4u << QStringLiteral("mV");
    QTest::newRow("CAN timeout") << 58u << QStringLiteral("100ms");
    QTest::newRow("bitrate") << 59u << QStringLiteral("see MU");
    QTest::newRow("threshold") << 73u << QStringLiteral("°C");
    QTest::newRow("above the table") << 129u << QString();
}

void TestParameterData::unitById()
{
    QFETCH(uint, id);
    QFETCH(QString, unit);
    QCOMPARE(parameterUnitById(ParameterTable, id), unit);
}

void TestParameterData::tablesInOrder()
{
    // 129 distinct keys from 0 to 128 can only be every identifier in that range, so the table has
    // no gaps.
    QCOMPARE(ParameterTable.size(), 129);
    QCOMPARE(ParameterTable.firstKey(), 0u);
    QCOMPARE(ParameterTable.lastKey(), 128u);
    QCOMPARE(BasicParameterTable.size(), 23);
    QCOMPARE(BasicParameterTable.firstKey(), 0u);
    QCOMPARE(BasicParameterTable.lastKey(), 122u);
    // The basic table is a subset of 23 entries; each one's name and unit must match the full
    // table's entry at the same key.
    for (auto it = BasicParameterTable.cbegin(); it != BasicParameterTable.cend(); ++it) {
        QCOMPARE(it.value().name, ParameterTable.value(it.key()).name);
        QCOMPARE(it.value().unit, ParameterTable.value(it.key()).unit);
    }
    QSet<QString> names;
    for (const ParameterDescriptor& d : ParameterTable) {
        QVERIFY2(d.name.startsWith(QLatin1String("PAR_PARAM_")), qPrintable(d.name));
        names.insert(d.name);
    }
    // A set as large as the table means no name appears twice.
    QCOMPARE(names.size(), 129);
}

void TestParameterData::writeLines_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << Values{} << QByteArray();
    // Rows are "id,value," with the value in upper-case hexadecimal without leading zeros, so 3000
    // is written BB8. The two header lines are written even when there are no rows.
    QTest::newRow("zero and 3000") << Values{0, 3000} << QByteArray("0,0,\n1,BB8,\n");
    QTest::newRow("largest") << Values{4294967295u} << QByteArray("0,FFFFFFFF,\n");
}

void TestParameterData::writeLines()
{
    QFETCH(Values, values);
    QFETCH(QByteArray, body);
    const QString path = tmp.filePath(QStringLiteral("written.csv"));
    QVERIFY(CsvParameter::write(path, values));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "HMI version :,v00.00.02.09,\nParameter Id,Value,\n" + body);

    if (!values.isEmpty()) { // a file without rows is refused on reading
        Values back;
        // Reading back what was written must give the same values, so writer and reader agree on
        // the format.
        QVERIFY(CsvParameter::read(path, back));
        QCOMPARE(back, values);
    }
}

void TestParameterData::readLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Values>("values");
    const QByteArray head = "HMI version :,v00.00.02.09,\nParameter Id,Value,\n";
    // Forms the reader tolerates: lower case, CR LF, a missing final line break, empty lines only
    // at the end, any version text and leading zeros.
    QTest::newRow("lower-case hexadecimal") << head + "0,1a,\n1,ff,\n" << Values{26, 255};
    QTest::newRow("CR LF") << head + "0,A,\r\n1,B,\r\n" << Values{10, 11};
    QTest::newRow("no final line break") << head + "0,A," << Values{10};
    QTest::newRow("empty lines at the end") << head + "0,1,\n\n\r\n\n" << Values{1};
    QTest::newRow("another version, leading zeros")
        << QByteArray("HMI version :,v01.00 beta,\nParameter Id,Value,\n0,00000BB8,\n")
        << Values{3000};
    QByteArray full = head;
    Values all;
    // Row i holds i times 7 in hexadecimal; for example, row 128 holds 896, written 380.
    for (uint32_t i = 0; i < 129; ++i) {
        full += QByteArray::number(i) + ',' + QByteArray::number(i * 7, 16) + ",\n";
        all << i * 7;
    }
    QTest::newRow("every parameter") << full << all;
}

void TestParameterData::readLines()
{
    QFETCH(QByteArray, text);
    QFETCH(Values, values);
    // The output starts with 99 and must end as 99 followed by the file's values: read appends to
    // what the vector already holds.
    Values read{99};
    CsvParameter::Error error;
    QVERIFY2(CsvParameter::read(writeText(text), read, &error), qPrintable(error.message));
    QCOMPARE(read, Values{99} + values);
}

// Files a service engineer meets: edited, cut, binary, or not a file at all. Each is refused
// as a whole, naming the line (0: the file itself), and nothing is read from it.
void TestParameterData::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("text"); // "@fifo", "@dir", "@zero": made by the test
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason"); // part of the message
    const QByteArray head = "HMI version :,v00.00.02.09,\nParameter Id,Value,\n";
    QByteArray rows200 = head;
    for (int i = 0; i < 200; ++i)
        rows200 += QByteArray::number(i) + ",1,\n";
    QByteArray huge = head;
    while (huge.size() <= CsvParameter::kMaxFileBytes)
        huge += "0,1,\n";

    QTest::newRow("row deleted") << head + "0,1,\n2,3,\n3,4,\n" << 4 << "au lieu de 1";
    QTest::newRow("rows sorted") << head + "1,2,\n0,1,\n" << 3 << "au lieu de 0";
    QTest::newRow("saved without its header") << QByteArray("0,1,\n1,2,\n") << 1 << "version";
    QTest::newRow("without the version line")
        << QByteArray("Parameter Id,Value,\n0,1,\n") << 1 << "version";
    QTest::newRow("other column titles")
        << QByteArray("HMI version :,v,\nId,Value,\n0,1,\n") << 2 << "titres";
    // The message quotes the line text before the NUL, "0,74", and the test checks that the
    // message holds no NUL at all.
    QTest::newRow("NUL in a value") << head + "0,74" + QByteArray(1, '\0') + "49,\n" << 3 << "0,74";
    QTest::newRow("NUL after the final comma")
        << head + "0,3,\n1,FFFFFFFF," + QByteArray(4, '\0') + "\n2,1,\n"
        << 4 << "1,FFFFFFFF,";
    QTest::newRow("NUL in the version line")
        << QByteArray("HMI version :,v0") + QByteArray(1, '\0') + ",\nParameter Id,Value,\n0,1,\n"
        << 1 << "version";
    QTest::newRow("last line cut") << head + "0,1,\n1,1F" << 4 << "1,1F";
    QTest::newRow("rows past the table") << rows200 << 2 + 130 << "129 paramètres";
    QTest::newRow("identifier past 16 bits") << head + "65536,1,\n" << 3 << "identifiant";
    QTest::newRow("empty file") << QByteArray() << 0 << "aucun paramètre";
    QTest::newRow("headers only") << head << 0 << "aucun paramètre";
    QTest::newRow("headers only, CR LF")
        << QByteArray("HMI version :,v,\r\nParameter Id,Value,\r\n\r\n") << 0 << "aucun paramètre";
    // An empty line is accepted only after the last row; between rows it is refused as a bad value
    // on its own line.
    QTest::newRow("empty line between rows") << head + "0,1,\n\n1,2,\n" << 4 << "hexadécimale";
    QTest::newRow("not hexadecimal") << head + "0,1,\n1,XYZ,\n2,3,\n" << 4 << "1,XYZ,";
    QTest::newRow("empty value") << head + "0,,\n" << 3 << "hexadécimale";
    QTest::newRow("empty identifier") << head + "0,1,\n,5,\n" << 4 << "hexadécimale";
    QTest::newRow("no comma") << head + "0,1,\n1 2\n" << 4 << "hexadécimale";
    // Values must be bare hexadecimal that fits in 32 bits: no sign, prefix, spaces, extra column,
    // stray carriage return or byte above ASCII.
    QTest::newRow("above 32 bits") << head + "0,100000000,\n" << 3 << "hexadécimale";
    QTest::newRow("negative") << head + "0,-1,\n" << 3 << "hexadécimale";
    QTest::newRow("hexadecimal prefix") << head + "0,0x1F,\n" << 3 << "hexadécimale";
    QTest::newRow("extra column") << head + "0,1,x,\n" << 3 << "hexadécimale";
    QTest::newRow("spaces") << head + "0, 1,\n" << 3 << "hexadécimale";
    QTest::newRow("carriage return inside") << head + "0,1,\r1,2,\n" << 3 << "hexadécimale";
    QTest::newRow("byte above ASCII") << head + "0,1\xE9,\n" << 3 << "hexadécimale";
    QTest::newRow("larger than a parameter file") << huge << 0 << "16 Kio";
    QTest::newRow("FIFO") << QByteArray("@fifo") << 0 << "ordinaire";
    QTest::newRow("folder") << QByteArray("@dir") << 0 << "ordinaire";
    QTest::newRow("device") << QByteArray("@zero") << 0 << "ordinaire";
}

void TestParameterData::hostileFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QString path;
    if (text == "@fifo") {
        // Nobody ever writes to it: opening it for reading the usual way never returns.
        path = tmp.filePath(QStringLiteral("fifo.csv"));
        // Creates the FIFO with owner-only access unless it is already there; nothing ever opens
        // it for writing.
        QVERIFY(QFile::exists(path) || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (text == "@dir") {
        path = tmp.path();
    } else if (text == "@zero") {
        path = QStringLiteral("/dev/zero");
    } else {
        path = writeText(text);
    }
    // Prefilled with 7 and checked unchanged at the end: a refused file adds none of its rows, not
    // even those before the bad line.
    Values read{7};
    CsvParameter::Error error;
    QVERIFY(!CsvParameter::read(path, read, &error));
    QCOMPARE(error.line, line);
    QVERIFY2(error.message.contains(reason), qPrintable(error.message));
    // When an error names a line, the message must contain that number as well.
    if (line > 0)
        QVERIFY2(error.message.contains(QString::number(line)), qPrintable(error.message));
    QVERIFY2(!error.message.contains(QChar(0)), qPrintable(error.message));
    QCOMPARE(read, Values{7});
}

void TestParameterData::missingFile()
{
    Values read;
    CsvParameter::Error error;
    QVERIFY(!CsvParameter::read(tmp.filePath(QStringLiteral("missing.csv")), read, &error));
    QCOMPARE(error.line, 0);
    QVERIFY(!error.message.isEmpty());
}

void TestParameterData::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("limit");
    // A parameter file is small enough to sit in the device's buffer until the commit.
    QTest::newRow("parameter file") << 129 << 512;
    QTest::newRow("large file") << 20000 << 4096;
}

void TestParameterData::failedWriteKeepsOldFile()
{
    // The disk refuses the new file part way (a file size limit stands in for a full disk,
    // and holds for root as well): the old file must stay whole and the failure be reported.
    QFETCH(int, count);
    QFETCH(int, limit);
    const QString path = tmp.filePath(QStringLiteral("kept.csv"));
    QVERIFY(CsvParameter::write(path, Values{1, 2, 3}));

    // Each row is at least "0,ABCDEF01," plus a line break, which is 12 bytes. So 129 rows make
    // over 1500 bytes against a 512-byte limit, and 20000 rows far exceed 4096.
    const Values big(count, 0xABCDEF01u);
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the file size limit. With the signal
    // ignored, the write fails with EFBIG instead, and the writer must report that failure.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = rlim_t(limit);
    // Only the soft limit is lowered. It is put back right after the write, before any QVERIFY
    // could leave the function with the limit still in place.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    CsvParameter::Error error;
    const bool ok = CsvParameter::write(path, big, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QVERIFY(!error.message.isEmpty());
    Values back;
    // The old file still reads 1, 2, 3, so the failed write did not touch it.
    QVERIFY(CsvParameter::read(path, back));
    QCOMPARE(back, (Values{1, 2, 3}));
    // QDir::Hidden is included so that a dot-prefixed temporary file next to the target would be
    // seen too.
    QCOMPARE(QDir(tmp.path()).entryList({QStringLiteral("kept.csv*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kept.csv")}); // no temporary file left behind
}

void TestParameterData::writeRefusesSpecialFiles()
{
    // Replacing a FIFO (or a device node) by a plain file is never what the user meant.
    const QString path = tmp.filePath(QStringLiteral("out-fifo.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    CsvParameter::Error error;
    QVERIFY(!CsvParameter::write(path, Values{1}, &error));
    QVERIFY2(error.message.contains(QLatin1String("ordinaire")), qPrintable(error.message));
    struct stat st;
    // lstat checks the path itself: it is still a FIFO and was not replaced by a plain file.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

void TestParameterData::comparison_data()
{
    QTest::addColumn<Values>("converter");
    QTest::addColumn<Values>("file");
    QTest::addColumn<Values>("refused");
    QTest::addColumn<QString>("text");
    // An empty text means nothing differs. Each difference is one line with the id, its name, and
    // the file's and the converter's values in upper-case hexadecimal, or "manquant" where one
    // side is shorter.
    QTest::newRow("equal") << Values{1, 2, 3} << Values{1, 2, 3} << Values{} << QString();
    QTest::newRow("both empty") << Values{} << Values{} << Values{} << QString();
    QTest::newRow("differs and missing in the file")
        << Values{1, 2, 3} << Values{1, 5} << Values{}
        << "Id : 1 - PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION - Fichier local : 5 - "
           "Convertisseur : 2\n"
           "Id : 2 - PAR_PARAM_SERIAL_NR - Fichier local : manquant - Convertisseur : 3\n";
    QTest::newRow("missing in the converter")
        << Values{} << Values{7, 8} << Values{}
        << "Id : 0 - PAR_PARAM_SW_VERSION - Fichier local : 7 - Convertisseur : manquant\n"
           "Id : 1 - PAR_PARAM_FILE_PARAM_VERSION/PAR_PARAM_HW_VERSION - Fichier local : 8 - "
           "Convertisseur : manquant\n";
    QTest::newRow("hexadecimal as in the file")
        << Values{4294967295u} << Values{0x1F} << Values{}
        << "Id : 0 - PAR_PARAM_SW_VERSION - Fichier local : 1F - Convertisseur : FFFFFFFF\n";
    // Both sides hold 66 zeros, so only id 65 differs: 0x10 against 0x20, printed 10 and 20. Its
    // line carries the unit after the name and the refusal at the end.
    Values converter(66, 0);
    Values file(66, 0);
    converter[65] = 0x10;
    file[65] = 0x20;
    QTest::newRow("unit and refused write")
        << converter << file << Values{65}
        << "Id : 65 - PAR_PARAM_STOP_TIME (100ms) - Fichier local : 20 - Convertisseur : 10 - "
           "écriture refusée par le convertisseur\n";
}

void TestParameterData::comparison()
{
    QFETCH(Values, converter);
    QFETCH(Values, file);
    QFETCH(Values, refused);
    QFETCH(QString, text);
    QCOMPARE(compareParameters(converter, file, refused), text);
}

void TestParameterData::changes()
{
    // Only rows the file holds and whose value differs; the converter's other values stay.
    const QVector<ParameterChange> c = parameterChanges(Values{1, 2, 3, 4}, Values{1, 9, 3});
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].id, 1u);
    QCOMPARE(c[0].oldValue, 2u);
    QCOMPARE(c[0].newValue, 9u);
    QVERIFY(parameterChanges(Values{1, 2}, Values{1, 2}).isEmpty());
    // Labels are the id and the name, with the unit in parentheses when there is one; past the
    // table, only the number is left.
    QCOMPARE(parameterLabel(57), QStringLiteral("57 - PAR_PARAM_CAN_ADDR"));
    QCOMPARE(parameterLabel(4), QStringLiteral("4 - PAR_PARAM_VLOW_OFFSET (mV)"));
    QCOMPARE(parameterLabel(129), QStringLiteral("129"));
}

void TestParameterData::backupsRotate()
{
    // Newest kept, oldest removed, nothing else in the folder touched, a backup never replaced.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("backups"));
    // Keeps at most 3 backups; the object is built before its folder exists.
    ParameterBackups backups(folder, 3);
    QVERIFY(QDir().mkpath(folder));
    // A file in the folder that save did not make must survive the rotation.
    const QString foreign = folder + QStringLiteral("/parametres-notes.csv");
    QFile f(foreign);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    const QDateTime t0(QDate(2026, 12, 13), QTime(10, 0, 0));
    QStringList written;
    for (int i = 0; i < 5; ++i) {
        QString path;
        QString why;
        // Two saves within the same millisecond both stay.
        const QDateTime when = i == 4 ? t0.addSecs(3) : t0.addSecs(i);
        QVERIFY2(backups.save(Values{uint32_t(i)}, when, &path, &why), qPrintable(why));
        written << path;
    }
    QCOMPARE(QSet<QString>(written.begin(), written.end()).size(), 5);
    // Of five saves, only the newest three stay, oldest first: written[2] to written[4].
    QCOMPARE(backups.files(), written.mid(2));
    QVERIFY(QFile::exists(foreign));
    Values back;
    QVERIFY(CsvParameter::read(written.last(), back));
    QCOMPARE(back, Values{4});
    // File names sort in the order of saving even when the times are the same.
    QVERIFY(QFileInfo(written[3]).fileName() < QFileInfo(written[4]).fileName());
}

void TestParameterData::backupFolders()
{
    // Folders made for the backups are private to the user: the parent is the settings folder.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings"));
    QString path;
    QString why;
    QVERIFY2(ParameterBackups(settings + QStringLiteral("/backups"))
                 .save(Values{1}, QDateTime::currentDateTime(), &path, &why),
             qPrintable(why));
    // The group's and others' read and execute bits must all be clear, on the settings folder that
    // save made as well as on the backups folder.
    const QFileDevice::Permissions others =
        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(settings).permissions() & others, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(settings + QStringLiteral("/backups")).permissions() & others,
             QFileDevice::Permissions());

    // A folder that cannot be made: the save fails and says why.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(!ParameterBackups(blocker + QStringLiteral("/backups"))
                 .save(Values{1}, QDateTime::currentDateTime(), &path, &why));
    QVERIFY(!why.isEmpty());
}

QTEST_GUILESS_MAIN(TestParameterData)
#include "test_parameterdata.moc"
