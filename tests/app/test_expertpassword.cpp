// The expert password is checked against a salted hash that the settings file may replace.
#include "app/expertpassword.h"
#include "app/securitysettings.h"

#include <QtTest>

class TestExpertPassword : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord_data();
    void defaultRecord();
    void malformedRecordsMatchNothing_data();
    void malformedRecordsMatchNothing();
    void newRecordsAreSalted();
    void iterationCeiling_data();
    void iterationCeiling();
    void settingsGroup_data();
    void settingsGroup();
};

void TestExpertPassword::defaultRecord_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("accepted");
    // Only the exact password is accepted; a change of case, a trailing blank, a prefix or an
    // empty entry is refused.
    QTest::newRow("exact") << "QUILL_ACCESS" << true;
    QTest::newRow("case matters") << "quill_access" << false;
    QTest::newRow("trailing blank") << "QUILL_ACCESS " << false;
    QTest::newRow("prefix") << "QUILL" << false;
    QTest::newRow("empty") << "" << false;
}

void TestExpertPassword::defaultRecord()
{
    QFETCH(QString, entered);
    QFETCH(bool, accepted);
    QCOMPARE(ExpertPassword::matches(entered, ExpertPassword::defaultRecord()), accepted);
    // The built-in record must not hold the password's text.
    QVERIFY(!ExpertPassword::defaultRecord().contains("QUILL"));
}

void TestExpertPassword::malformedRecordsMatchNothing_data()
{
    // The record's four '$'-separated parts are used by the rows as scheme, iteration count, salt
    // and hash: each malformed row rebuilds the default with one part changed, so only that part
    // can be the reason for the refusal.
    const QStringList parts = ExpertPassword::defaultRecord().split('$');
    QTest::addColumn<QString>("record");
    // A null record must match nothing, not even the default password.
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text password") << "QUILL_ACCESS";
    QTest::newRow("other scheme") << QString("md5$%1$%2$%3").arg(parts[1], parts[2], parts[3]);
    QTest::newRow("zero iterations") << QString("%1$0$%2$%3").arg(parts[0], parts[2], parts[3]);
    // An iteration count just past the limit is refused even though the salt and hash are those of
    // the default record.
    QTest::newRow("iterations above the limit")
        << QString("%1$1000001$%2$%3").arg(parts[0], parts[2], parts[3]);
    QTest::newRow("absurd iterations")
        << QString("%1$2000000000$%2$%3").arg(parts[0], parts[2], parts[3]);
    QTest::newRow("short hash") << QString("%1$%2$%3$abcd").arg(parts[0], parts[1], parts[2]);
    QTest::newRow("no salt") << QString("%1$%2$$%3").arg(parts[0], parts[1], parts[3]);
    // A fifth field appended to an otherwise valid record must be refused, so the parts are not
    // read leniently.
    QTest::newRow("extra field") << ExpertPassword::defaultRecord() + "$00";
}

void TestExpertPassword::malformedRecordsMatchNothing()
{
    QFETCH(QString, record);
    QVERIFY(!ExpertPassword::matches("QUILL_ACCESS", record));
}

void TestExpertPassword::newRecordsAreSalted()
{
    const QString a = ExpertPassword::makeRecord("s3cret", 1000);
    const QString b = ExpertPassword::makeRecord("s3cret", 1000);
    // Two records for the same password and count differ, so each one gets its own salt.
    QVERIFY(a != b);
    QVERIFY(!a.contains("s3cret"));
    QVERIFY(ExpertPassword::matches("s3cret", a));
    // Both salted records still verify, and a password with one extra character does not.
    QVERIFY(ExpertPassword::matches("s3cret", b));
    QVERIFY(!ExpertPassword::matches("s3cret!", a));
}

// The check runs on the GUI thread between the converter's command frames: a record that
// would hold it for a second is refused, whatever password it was made for.
void TestExpertPassword::iterationCeiling_data()
{
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default count") << 20000 << true;
    // The ceiling is inclusive: a record at exactly kMaxIterations is accepted and one round more
    // is refused.
    QTest::newRow("at the ceiling") << ExpertPassword::kMaxIterations << true;
    QTest::newRow("just above") << ExpertPassword::kMaxIterations + 1 << false;
}

void TestExpertPassword::iterationCeiling()
{
    QFETCH(int, iterations);
    QFETCH(bool, accepted);
    // makeRecord builds the record whatever its count, so the refusal happens in matches.
    const QString record = ExpertPassword::makeRecord("atelier", iterations);
    QCOMPARE(ExpertPassword::matches("atelier", record), accepted);
}

void TestExpertPassword::settingsGroup_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<uint>("maintenanceKey");

    // One replacement record with 1000 rounds serves every row that stores a password.
    const QString other = ExpertPassword::makeRecord("atelier", 1000);
    // With nothing stored, the default record accepts the default password and the maintenance key
    // takes 0x7A3C19E5.
    QTest::newRow("nothing stored")
        << QString() << QString() << "QUILL_ACCESS" << true << 0x7A3C19E5u;
    // A stored record replaces the default, so the old password is refused; a decimal key string
    // is taken as its value.
    QTest::newRow("replaced password, old one refused") << other << "12345"
                                                        << "QUILL_ACCESS" << false << 12345u;
    QTest::newRow("replaced password accepted") << other << ""
                                                << "atelier" << true << 0x7A3C19E5u;
    // A key written as "0x1234" is not taken; the key falls back to 0x7A3C19E5.
    QTest::newRow("hexadecimal key falls back") << QString() << "0x1234"
                                                << "QUILL_ACCESS" << true << 0x7A3C19E5u;
}

void TestExpertPassword::settingsGroup()
{
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(uint, maintenanceKey);

    QMap<QString, QString> stored;
    // An empty column leaves the key out of the map entirely rather than storing an empty string.
    if (!record.isEmpty())
        stored.insert("expertPassword", record);
    if (!key.isEmpty())
        stored.insert("maintenanceKey", key);
    SecuritySettings security;
    security.fromMap(stored);
    QCOMPARE(security.checkExpertPassword(password), accepted);
    QCOMPARE(uint(security.maintenanceKey), maintenanceKey);
    // Only the hash goes back to the file; the key that goes on the bus in clear does not.
    const QMap<QString, QString> written = security.toMap();
    // Even with nothing stored, or with a stored key, toMap writes only the password record, never
    // maintenanceKey.
    QCOMPARE(written.keys(), QStringList{"expertPassword"});
    QVERIFY(!written.value("expertPassword").contains(password));
    // The written record accepts the password exactly when checkExpertPassword did, so the map
    // survives a round trip through the file.
    QVERIFY(ExpertPassword::matches(password, written.value("expertPassword")) == accepted);
}

QTEST_GUILESS_MAIN(TestExpertPassword)
#include "test_expertpassword.moc"
