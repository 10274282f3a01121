// The parameter table's lookups, the parameter file's lines and the comparison text.
#include "parameters/csvparameter.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametertable.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using Values = QVector<uint32_t>;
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
    void refusedLines_data();
    void refusedLines();
    void failedWriteKeepsOldFile();

    void comparison_data();
    void comparison();

private:
    QString writeText(const QByteArray& text);

    QTemporaryDir tmp;
    int fileCount = 0;
};

void TestParameterData::initTestCase()
{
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
    QCOMPARE(ParameterTable.size(), 129);
    QCOMPARE(ParameterTable.firstKey(), 0u);
    QCOMPARE(ParameterTable.lastKey(), 128u);
    QCOMPARE(BasicParameterTable.size(), 23);
    QCOMPARE(BasicParameterTable.firstKey(), 0u);
    QCOMPARE(BasicParameterTable.lastKey(), 122u);
    for (auto it = BasicParameterTable.cbegin(); it != BasicParameterTable.cend(); ++it) {
        QCOMPARE(it.value().name, ParameterTable.value(it.key()).name);
        QCOMPARE(it.value().unit, ParameterTable.value(it.key()).unit);
    }
    QSet<QString> names;
    for (const ParameterDescriptor& d : ParameterTable) {
        QVERIFY2(d.name.startsWith(QLatin1String("PAR_PARAM_")), qPrintable(d.name));
        names.insert(d.name);
    }
    QCOMPARE(names.size(), 129);
}

void TestParameterData::writeLines_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << Values{} << QByteArray();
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

    Values back;
    QVERIFY(CsvParameter::read(path, back));
    QCOMPARE(back, values);
}

void TestParameterData::readLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Values>("values");
    const QByteArray head = "anything\nat all\n";
    QTest::newRow("identifier not used") << head + "7,1A,\n3,ff,\n" << Values{26, 255};
    QTest::newRow("blank lines") << head + "0,1,\n\n   \n1,2,\n" << Values{1, 2};
    QTest::newRow("CR LF") << head + "0,A,\r\n1,B,\r\n" << Values{10, 11};
    QTest::newRow("no final comma, extra columns") << head + "0,5\n1,6,x,y\n" << Values{5, 6};
    QTest::newRow("headers only") << head << Values{};
    QTest::newRow("empty file") << QByteArray() << Values{};
}

void TestParameterData::readLines()
{
    QFETCH(QByteArray, text);
    QFETCH(Values, values);
    Values read{99};
    QVERIFY(CsvParameter::read(writeText(text), read));
    QCOMPARE(read, Values{99} + values);
}

void TestParameterData::refusedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    const QByteArray head = "HMI version :,v,\nParameter Id,Value,\n";
    QTest::newRow("not hexadecimal") << head + "0,1,\n1,XYZ,\n2,3,\n" << 4;
    QTest::newRow("empty value") << head + "0,,\n" << 3;
    QTest::newRow("empty identifier") << head + "0,1,\n,5,\n" << 4;
    QTest::newRow("no comma") << head + "0,1,\n1 2\n" << 4;
    QTest::newRow("above 32 bits") << head + "0,100000000,\n" << 3;
    QTest::newRow("negative") << head + "0,-1,\n" << 3;
}

void TestParameterData::refusedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    Values read{7};
    CsvParameter::Error error;
    QVERIFY(!CsvParameter::read(writeText(text), read, &error));
    QCOMPARE(error.line, line);
    QVERIFY2(error.message.contains(QString::number(line)), qPrintable(error.message));
    QCOMPARE(read, Values{7});

    QVERIFY(!CsvParameter::read(tmp.filePath(QStringLiteral("missing.csv")), read, &error));
    QCOMPARE(error.line, 0);
}

void TestParameterData::failedWriteKeepsOldFile()
{
    // The disk refuses the new file part way (a file size limit stands in for a full disk):
    // the old file must stay whole and the failure be reported.
    const QString path = tmp.filePath(QStringLiteral("kept.csv"));
    QVERIFY(CsvParameter::write(path, Values{1, 2, 3}));

    Values big(20000, 0xABCDEF01u);
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    CsvParameter::Error error;
    const bool ok = CsvParameter::write(path, big, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QVERIFY(!error.message.isEmpty());
    Values back;
    QVERIFY(CsvParameter::read(path, back));
    QCOMPARE(back, (Values{1, 2, 3}));
}

void TestParameterData::comparison_data()
{
    QTest::addColumn<Values>("converter");
    QTest::addColumn<Values>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("equal") << Values{1, 2, 3} << Values{1, 2, 3} << QString();
    QTest::newRow("both empty") << Values{} << Values{} << QString();
    QTest::newRow("differs and missing in the file")
        << Values{1, 2, 3} << Values{1, 5}
        << "Id : 1 - Fichier local : 5 - Convertisseur : 2\n"
           "Id : 2 - Fichier local : manquant - Convertisseur : 3\n";
    QTest::newRow("missing in the converter")
        << Values{} << Values{7, 8}
        << "Id : 0 - Fichier local : 7 - Convertisseur : manquant\n"
           "Id : 1 - Fichier local : 8 - Convertisseur : manquant\n";
    QTest::newRow("unsigned decimal")
        << Values{4294967295u} << Values{0}
        << "Id : 0 - Fichier local : 0 - Convertisseur : 4294967295\n";
}

void TestParameterData::comparison()
{
    QFETCH(Values, converter);
    QFETCH(Values, file);
    QFETCH(QString, text);
    QCOMPARE(compareParameters(converter, file), text);
}

QTEST_GUILESS_MAIN(TestParameterData)
#include "test_parameterdata.moc"
