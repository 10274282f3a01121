// The event log on its own: what it records from the converter's frames and the program's
// signals, and the CSV it writes.
#include "app/eventlog.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "control/alarmcatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is one Qt Test case; a slot whose name ends in _data fills the rows that its
// namesake runs once per row.
class TestEventLog : public QObject
{
    Q_OBJECT

private slots:
    void alarmsAppearAndClear_data();
    void alarmsAppearAndClear();
    void stateCommunicationAndCommands();
    void everyAlarmCodeIsExplained();
    void manualListsEveryAlarm_data();
    void manualListsEveryAlarm();
    void csv();
    void failedSaveIsSaid();
};

void TestEventLog::alarmsAppearAndClear_data()
{
    // The object id travels as an int column and is cast back to uint32_t before catalogueFrame
    // looks it up.
    QTest::addColumn<int>("object");
    QTest::addColumn<int>("field");
    QTest::addColumn<uint>("bit");
    QTest::addColumn<QString>("code");
    // One row per alarm group: critical alarms in field 0 and operating alarms in field 1 of
    // ObjErrors, and warnings in field 0 of ObjWarnings, each with one bit and the code it should
    // be logged under.
    QTest::newRow("critical") << int(ObjErrors) << 0 << 0x40000u << "hvilError";
    QTest::newRow("operating") << int(ObjErrors) << 1 << 0x400u << "comIsLost";
    QTest::newRow("warning") << int(ObjWarnings) << 0 << 0x400u << "regTypeChangeNotAllowed";
}

// A warning that clears leaves its trace: appearance and clearance, each once.
void TestEventLog::alarmsAppearAndClear()
{
    QFETCH(int, object);
    QFETCH(int, field);
    QFETCH(uint, bit);
    QFETCH(QString, code);
    EventLog log;
    Frame* frame = catalogueFrame(uint32_t(object));
    QVector<uint32_t> values(frame->fields.size(), 0);
    // An all-zero frame must log nothing, so a field with no bit set raises no alarm.
    log.frameReceived(frame, values);
    QCOMPARE(log.entries().size(), 0);
    values[field] = bit;
    log.frameReceived(frame, values);
    // The same value received twice must add no entry: only the change from clear to set is
    // logged, which is why the count below is 2 and not 3.
    log.frameReceived(frame, values);
    // Dropping the bit back to zero is what produces the second, clearing entry.
    values[field] = 0;
    log.frameReceived(frame, values);
    QCOMPARE(log.entries().size(), 2);
    const QString description = alarmText(code).description;
    // The description is checked to be non-empty first, because contains() on an empty string
    // would pass for any text.
    QVERIFY(!description.isEmpty());
    QVERIFY2(log.entries()[0].text.startsWith("Apparition : " + code) &&
                 log.entries()[0].text.contains(description),
             qPrintable(log.entries()[0].text));
    QVERIFY2(log.entries()[1].text.startsWith("Disparition : " + code),
             qPrintable(log.entries()[1].text));
    QCOMPARE(log.entries()[0].kind, QString("Alarme"));
}

void TestEventLog::stateCommunicationAndCommands()
{
    EventLog log;
    Frame* state = catalogueFrame(ObjSetpointInfos);
    QVector<uint32_t> values(state->fields.size(), 0);
    // Field 0 of ObjSetpointInfos carries the converter state; in the expected list below, 1 is
    // shown as STANDBY and 2 as RUNNING.
    values[0] = 1;
    log.frameReceived(state, values);
    // The repeated state adds no entry, so STANDBY appears once.
    log.frameReceived(state, values);
    // Entries from the program's own signals are interleaved in call order with those from frames.
    log.startRequestChanged(true);
    values[0] = 2;
    log.frameReceived(state, values);
    log.communicationLost();
    log.communicationBack();
    log.frameReceived(state, values); // the state is said again after a loss
    log.modeChanged(true);
    QStringList texts;
    for (const EventLog::Entry& e : log.entries())
        texts << e.text;
    // The whole sequence is compared, so any added, missing or reordered entry fails the test.
    QCOMPARE(texts, QStringList({"Etat du convertisseur : STANDBY",
                                 QString::fromUtf8("Demande de démarrage"),
                                 "Etat du convertisseur : RUNNING", "Communication perdue",
                                 QString::fromUtf8("Communication rétablie"),
                                 "Etat du convertisseur : RUNNING", "Passage en mode expert"}));
}

// Every code the converter can send has a description and an action.
void TestEventLog::everyAlarmCodeIsExplained()
{
    // The same three alarm fields as in the rows of alarmsAppearAndClear.
    const std::pair<uint32_t, int> fields[] = {{ObjErrors, 0}, {ObjErrors, 1}, {ObjWarnings, 0}};
    int codes = 0;
    for (const auto& [object, field] : fields) {
        const auto& labels = catalogueFrame(object)->fields[field].labels;
        for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
            // The label for value 0 is not an alarm code, so it is neither checked nor counted.
            if (it.key() == 0)
                continue;
            const AlarmText text = alarmText(it.value());
            QVERIFY2(!text.description.isEmpty() && !text.action.isEmpty(), qPrintable(it.value()));
            // The tooltip must carry the action text as well.
            QVERIFY(alarmToolTip(it.value()).contains(text.action));
            ++codes;
        }
    }
    // The three kinds together must list exactly as many codes as the frame labels hold, so a code
    // present on one side only changes the count.
    QCOMPARE(alarmCodes(AlarmKind::Critical).size() + alarmCodes(AlarmKind::Operating).size() +
                 alarmCodes(AlarmKind::Warning).size(),
             codes);
}

void TestEventLog::manualListsEveryAlarm_data()
{
    QTest::addColumn<QString>("manual");
    QTest::newRow("English") << "UserManual_en.md";
    QTest::newRow("French") << "UserManual_fr.md";
}

// Each edition of the manual has the table of every code with its meaning.
void TestEventLog::manualListsEveryAlarm()
{
    QFETCH(QString, manual);
    // BRELVIK_SOURCE_DIR is joined by string-literal concatenation, so it must be a string literal
    // defined at build time; the manuals are read from the source tree.
    QFile file(QStringLiteral(BRELVIK_SOURCE_DIR "/docs/") + manual);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (AlarmKind kind : {AlarmKind::Critical, AlarmKind::Operating, AlarmKind::Warning}) {
        for (const QString& code : alarmCodes(kind))
            QVERIFY2(text.contains("| `" + code + "` | "), qPrintable(manual + ": " + code));
    }
}

void TestEventLog::csv()
{
    EventLog log;
    // Quotes, a comma and an accented letter in one text exercise the CSV quoting and the UTF-8
    // output.
    log.add("Commande", "Demande \"spéciale\", avec virgule");
    QTemporaryDir dir;
    const QString path = dir.filePath("events.csv");
    QString error;
    QVERIFY2(log.saveCsv(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, so two lines means a header
    // and one entry.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QString::fromUtf8("\"Horodatage\",\"Type\",\"Evénement\""));
    // Only the end of the line is checked because the first column is the timestamp; every field
    // is quoted and inner quotes are doubled.
    QVERIFY2(lines[1].endsWith(
                 QString::fromUtf8(",\"Commande\",\"Demande \"\"spéciale\"\", avec virgule\"")),
             qPrintable(lines[1]));
}

void TestEventLog::failedSaveIsSaid()
{
    EventLog log;
    log.add("Mode", "Passage en mode expert");
    QTemporaryDir dir;
    QString error;
    // The directory "missing" does not exist inside the temporary directory, so the file cannot be
    // created; the save must fail and fill in the error.
    QVERIFY(!log.saveCsv(dir.filePath("missing/events.csv"), &error));
    QVERIFY(!error.isEmpty());
}

// The GUI-less main creates a QCoreApplication, so no widget can be used in these tests.
QTEST_GUILESS_MAIN(TestEventLog)
#include "test_eventlog.moc"
