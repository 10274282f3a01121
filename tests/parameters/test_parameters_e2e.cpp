// Parameter management through the real main window against converter-sim: export, import
// and its verification, the single-parameter window, and the commands that must keep going
// out while the program waits for the converter.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "dialoganswerer.h"
#include "parameters/csvparameter.h"
#include "parameters/parametercomparison.h"
#include "parameters/parametercontroller.h"
#include "parameters/parametermanager.h"
#include "parameters/parametermodificationwindow.h"
#include "parameters/parametersdiffwindow.h"
#include "parameters/parametersstatuswindow.h"
#include "settings/langinfo.h"
#include "sim/simparameters.h"
#include "simprocess.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const uint32_t kControlId = 0x100000;
const uint32_t kParamReqId = 0x8300000;

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

class TestParametersEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportRefusedInStandby();
    void exportEditImportRestore();
    void exportToFullDisk();
    void importRefused_data();
    void importRefused();
    void importUnchangedOrDeclined();
    void singleParameterWindow();
    void canWarningAfterRefusedWrite();
    void quitDuringBulkTransfer();
    void cancelOrQuitDuringWrite_data();
    void cancelOrQuitDuringWrite();

private:
    void enterSettings();
    void trigger(const char* action);
    QVector<uint32_t> simDefaults() const;
    QString writeFile(const QString& name, const QVector<uint32_t>& values);
    // Longest interval between two "control" frames of the program within [from, to].
    double longestControlGap(double from, double to);
    QVector<BusLogLine> requestsSent();
    int updatesSent();
    // Starts "Ecrire tous les paramètres" with a file changing parameters 3 to 20 and waits
    // until the writes are under way.
    void startLongWrite();
    int identityRequests = 0;

    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DialogAnswerer> answerer;
    LangInfo lang;
};

void TestParametersEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QCoreApplication::setApplicationVersion(QStringLiteral("v00.00.02.09"));
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
}

void TestParametersEndToEnd::init()
{
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start(tmp.filePath(QTest::currentTestFunction() + QStringLiteral(".log"))));
    answerer = std::make_unique<DialogAnswerer>();
    window = std::make_unique<MainWindow>(&lang);
    // Each test sees only the backups it made.
    QDir(window->parameterController()->backupFolder()).removeRecursively();
    window->show();
    Frame* state = catalogueFrame(ObjSetpointInfos);
    const int before = state->counter();
    QTRY_VERIFY_WITH_TIMEOUT(state->counter() > before, 5000);
    // The window reads the converter's software version and serial number once it hears
    // the converter; the requests counted by the cases are those that come after.
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel*>("converterStatus")->isVisible(), 10000);
    // Parameters 0 and 2; the bus log is written every 100 ms.
    QTRY_COMPARE_WITH_TIMEOUT(sim->framesOf(kParamReqId, "pcan-usb1").size(), 2, 5000);
    identityRequests = 2;
}

void TestParametersEndToEnd::cleanup()
{
    window.reset();
    answerer.reset();
    CanStack_Close();
    sim.reset();
}

void TestParametersEndToEnd::enterSettings()
{
    auto* button = window->findChild<QPushButton*>("maintenanceButton");
    QVERIFY(button);
    button->click();
    Field& mode = catalogueFrame(ObjSetpointInfos)->fields[0];
    QTRY_COMPARE_WITH_TIMEOUT(mode.getter(), 4u, 5000);
}

void TestParametersEndToEnd::trigger(const char* action)
{
    auto* a = window->findChild<QAction*>(action);
    QVERIFY(a);
    a->trigger();
}

QVector<uint32_t> TestParametersEndToEnd::simDefaults() const
{
    return simparams::defaults(simparams::Setup{});
}

QString TestParametersEndToEnd::writeFile(const QString& name, const QVector<uint32_t>& values)
{
    const QString path = tmp.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        f.write("HMI version :,v00.00.02.09,\nParameter Id,Value,\n");
        for (int i = 0; i < values.size(); ++i)
            f.write(QStringLiteral("%1,%2,\n").arg(i).arg(values[i], 0, 16).toLatin1());
    }
    return path;
}

// A GUI thread blocked in a parameter call stops the commands for the whole call: two
// seconds for a save, several for a bulk read. Shorter gaps are the machine's scheduling,
// which the sanitizer build on a loaded machine stretches well past the normal build's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const double kLongestAllowedGap = 1.5;
#else
const double kLongestAllowedGap = 0.5;
#endif

double TestParametersEndToEnd::longestControlGap(double from, double to)
{
    sim->command("release all"); // the log then holds every frame up to the answer
    // The ends of the span count as frames: a thread that sent nothing at all shows as one
    // gap as long as the span.
    double longest = 0;
    double previous = from;
    for (const BusLogLine& line : sim->framesOf(kControlId, "pcan-usb1")) {
        if (line.seconds < from || line.seconds > to)
            continue;
        longest = qMax(longest, line.seconds - previous);
        previous = line.seconds;
    }
    return qMax(longest, to - previous);
}

QVector<BusLogLine> TestParametersEndToEnd::requestsSent()
{
    sim->command("release all");
    return sim->framesOf(kParamReqId, "pcan-usb1").mid(identityRequests);
}

void TestParametersEndToEnd::exportRefusedInStandby()
{
    trigger("actionDownloadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 5000);
    QCOMPARE(answerer->boxes[0],
             QStringLiteral("Error|Le convertisseur doit être en mode maintenance pour "
                            "télécharger les paramètres."));
    QCOMPARE(answerer->fileDialogs, 0);
    QVERIFY(requestsSent().isEmpty());
}

int TestParametersEndToEnd::updatesSent()
{
    int updates = 0;
    for (const BusLogLine& line : requestsSent()) {
        if (uint8_t(line.data[0]) == 2)
            ++updates;
    }
    return updates;
}

void TestParametersEndToEnd::exportEditImportRestore()
{
    enterSettings();
    ParametersStatusWindow* status = window->parameterController()->statusWidget();

    // Export: 129 lines equal to the converter's parameters. The name is typed without the
    // extension; the file gets the one the filter names, so that the open dialog shows it.
    const QString exported = tmp.filePath(QStringLiteral("exported.csv"));
    answerer->nextFile = tmp.filePath(QStringLiteral("exported"));
    const double readStart = nowSeconds();
    trigger("actionDownloadParameters");
    QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 10000);
    QCOMPARE(status->statusText(), QStringLiteral("Réception des paramètres en cours"));
    QTRY_VERIFY_WITH_TIMEOUT(status->progress() > 10, 10000); // counts as answers come
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 60000);
    const double readEnd = nowSeconds();
    QCOMPARE(answerer->boxes[0], QStringLiteral("OK|L'opération s'est déroulée correctement."));
    QVERIFY(!status->isVisible());
    const double gap = longestControlGap(readStart, readEnd);
    QVERIFY2(gap < kLongestAllowedGap, qPrintable(QString::number(gap)));
    QVERIFY(!QFile::exists(answerer->nextFile));

    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 2 + 129 + 1); // the last line ends with a line break
    QCOMPARE(lines[0], QByteArray("HMI version :,v00.00.02.09,"));
    const QVector<uint32_t> defaults = simDefaults();
    for (int i = 0; i < 129; ++i) {
        const QByteArray expected =
            QByteArray::number(i) + ',' + QByteArray::number(defaults[i], 16).toUpper() + ',';
        QCOMPARE(lines[2 + i], expected);
    }

    // Import of the same file with one value changed: reviewed, then only that parameter is
    // written, and the read-back verifies it.
    QVector<uint32_t> edited = defaults;
    edited[65] = defaults[65] + 3;
    answerer->nextFile = writeFile(QStringLiteral("edited.csv"), edited);
    trigger("actionUploadParameters");
    QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 2, 90000);
    QCOMPARE(answerer->boxes[1],
             QStringLiteral("Success|L'opération s'est déroulée correctement."));
    QVERIFY(answerer->diffs.isEmpty());
    const auto hex = [](uint32_t v) { return QString::number(v, 16).toUpper(); };
    QCOMPARE(answerer->reviews, QStringList{QStringLiteral("65 PAR_PARAM_STOP_TIME|100ms|%1|%2")
                                                .arg(hex(defaults[65]), hex(edited[65]))});
    QCOMPARE(updatesSent(), 1);
    uint32_t value = 0;
    QVERIFY(window->parameterManagerObject()->readParameterBlocking(65, value));
    QCOMPARE(value, edited[65]);

    // The values it replaced were kept; writing that backup back restores them.
    const QStringList backups =
        QDir(window->parameterController()->backupFolder()).entryList({"*.csv"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    answerer->nextFile = window->parameterController()->backupFolder() + '/' + backups[0];
    QVector<uint32_t> kept;
    QVERIFY(CsvParameter::read(answerer->nextFile, kept));
    QCOMPARE(kept, defaults);
    trigger("actionRestoreBackup");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 3, 90000);
    QCOMPARE(answerer->boxes[2],
             QStringLiteral("Success|L'opération s'est déroulée correctement."));
    QCOMPARE(answerer->reviews.value(1), QStringLiteral("65 PAR_PARAM_STOP_TIME|100ms|%1|%2")
                                             .arg(hex(edited[65]), hex(defaults[65])));
    QVERIFY(window->parameterManagerObject()->readParameterBlocking(65, value));
    QCOMPARE(value, defaults[65]);
    QCOMPARE(updatesSent(), 2);
}

void TestParametersEndToEnd::exportToFullDisk()
{
    // The disk refuses the new file (a file size limit stands in for a full disk and holds
    // for root too): the export fails, says why, and the old file stays whole.
    enterSettings();
    const QString path = tmp.filePath(QStringLiteral("kept.csv"));
    const QVector<uint32_t> old{1, 2, 3};
    QVERIFY(CsvParameter::write(path, old));
    answerer->nextFile = path;
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    trigger("actionDownloadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 60000);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY2(answerer->boxes[0].startsWith(
                 QStringLiteral(
                     "Erreur|Une erreur est apparue lors de l'écriture du fichier.\n« %1 » n'a pas "
                     "été écrit : ")
                     .arg(path)),
             qPrintable(answerer->boxes[0]));
    QVector<uint32_t> back;
    QVERIFY(CsvParameter::read(path, back));
    QCOMPARE(back, old);
}

void TestParametersEndToEnd::importRefused_data()
{
    QTest::addColumn<QByteArray>("text"); // "@fifo": a FIFO nobody writes to
    QTest::addColumn<QString>("told");
    const QByteArray head = "HMI version :,v00.00.02.09,\nParameter Id,Value,\n";
    QByteArray rows130 = head;
    for (int i = 0; i < 130; ++i)
        rows130 += QByteArray::number(i) + ",1,\n";
    QTest::newRow("broken value") << head + "0,1,\n1,2G,\n2,3,\n"
                                  << QStringLiteral("La ligne 4 du fichier");
    QTest::newRow("row deleted") << head + "0,1,\n2,3,\n"
                                 << QStringLiteral("porte l'identifiant 2 au lieu de 1");
    QTest::newRow("NUL in a value") << head + "0,74" + QByteArray(1, '\0') + "49,\n"
                                    << QStringLiteral("La ligne 3 du fichier");
    QTest::newRow("last line cut") << head + "0,1,\n1,1F" << QStringLiteral("La ligne 4");
    QTest::newRow("rows past the table") << rows130 << QStringLiteral("dépasse les 129");
    QTest::newRow("headers only") << head << QStringLiteral("aucun paramètre");
    QTest::newRow("FIFO") << QByteArray("@fifo") << QStringLiteral("fichier ordinaire");
}

void TestParametersEndToEnd::importRefused()
{
    // Refused before anything is read from or written to the converter, with the reason.
    QFETCH(QByteArray, text);
    QFETCH(QString, told);
    enterSettings();
    const QString path =
        tmp.filePath(QStringLiteral("refused-%1.csv").arg(QTest::currentDataTag()));
    QFile::remove(path);
    if (text == "@fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    answerer->nextFile = path;
    trigger("actionUploadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 10000);
    QVERIFY2(answerer->boxes[0].startsWith(QLatin1String("Erreur|")),
             qPrintable(answerer->boxes[0]));
    QVERIFY2(answerer->boxes[0].contains(told), qPrintable(answerer->boxes[0]));
    QVERIFY2(answerer->boxes[0].endsWith(QStringLiteral("Aucun paramètre n'a été envoyé.")),
             qPrintable(answerer->boxes[0]));
    QTest::qWait(300);
    QVERIFY(requestsSent().isEmpty());
    QVERIFY(!window->parameterController()->statusWidget()->isVisible());
}

void TestParametersEndToEnd::importUnchangedOrDeclined()
{
    enterSettings();
    // A file that changes nothing says so and writes nothing.
    answerer->nextFile = writeFile(QStringLiteral("same.csv"), simDefaults());
    trigger("actionUploadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 60000);
    QCOMPARE(answerer->boxes[0],
             QStringLiteral("Informations|Le fichier ne change aucun paramètre du convertisseur : "
                            "rien n'a été écrit."));
    QVERIFY(answerer->reviews.isEmpty());

    // A shorter file that changes one value, declined at the review: nothing is written.
    QVector<uint32_t> values = simDefaults().mid(0, 60);
    values[58] += 1;
    answerer->acceptReview = false;
    answerer->nextFile = writeFile(QStringLiteral("declined.csv"), values);
    trigger("actionUploadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->reviews.size(), 1, 60000);
    QVERIFY2(answerer->reviews[0].startsWith(QLatin1String("58 PAR_PARAM_CAN_TIMEOUT|100ms|")),
             qPrintable(answerer->reviews[0]));
    QTest::qWait(500);
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(updatesSent(), 0);
    QVERIFY(!window->parameterController()->statusWidget()->isVisible());
}

void TestParametersEndToEnd::singleParameterWindow()
{
    enterSettings();
    trigger("actionUpdateParameters");
    ParameterModificationWindow* w = window->parameterController()->modificationWidget();
    QVERIFY(w->isVisible());
    auto* list = w->findChild<QComboBox*>("paramComboBox");
    auto* spin = w->findChild<QSpinBox*>("valueSpinBox");
    auto* unit = w->findChild<QLineEdit*>("unit");
    QCOMPARE(list->count(), 23); // operator mode
    auto* update = w->findChild<QPushButton*>("updateButton");
    list->setCurrentIndex(list->findText("PAR_PARAM_STOP_TIME"));
    QCOMPARE(unit->text(), QStringLiteral("100ms"));
    // An empty field is never written (it would go out as 0).
    QVERIFY(spin->text().isEmpty());
    QVERIFY(!update->isEnabled());
    update->click();
    QTest::qWait(200);
    QVERIFY(requestsSent().isEmpty());

    w->findChild<QPushButton*>("readButton")->click();
    QCOMPARE(uint32_t(spin->value()), simDefaults()[65]);
    QVERIFY(update->isEnabled());
    spin->clear();
    QVERIFY(!update->isEnabled());

    spin->setValue(42);
    w->findChild<QPushButton*>("updateButton")->click();
    QCOMPARE(spin->value(), 42);
    spin->setValue(0);
    w->findChild<QPushButton*>("readButton")->click();
    QCOMPARE(spin->value(), 42);
    QVERIFY(answerer->boxes.isEmpty());

    // The save keeps the program waiting for about two seconds; the commands go on.
    const double saveStart = nowSeconds();
    w->findChild<QPushButton*>("saveButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 10000);
    const double saveEnd = nowSeconds();
    QCOMPARE(answerer->boxes[0],
             QStringLiteral("Informations|Enregistrement des paramètres effectué avec succès."));
    QVERIFY(saveEnd - saveStart > 1.5);
    const double gap = longestControlGap(saveStart, saveEnd);
    QVERIFY2(gap < kLongestAllowedGap, qPrintable(QString::number(gap)));
}

void TestParametersEndToEnd::canWarningAfterRefusedWrite()
{
    // In standby the converter refuses the write; the CAN warning still follows the error.
    trigger("actionUpdateParameters");
    ParameterModificationWindow* w = window->parameterController()->modificationWidget();
    auto* list = w->findChild<QComboBox*>("paramComboBox");
    list->setCurrentIndex(list->findText("PAR_PARAM_CAN_TIMEOUT"));
    w->findChild<QSpinBox*>("valueSpinBox")->setValue(50);
    w->findChild<QPushButton*>("updateButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 2, 10000);
    QCOMPARE(answerer->boxes[0],
             QStringLiteral("Erreur|Une erreur est apparue. Vérifiez que le convertisseur est en "
                            "mode Réglage/Maintenance."));
    QCOMPARE(answerer->boxes[1],
             QStringLiteral("Attention|Sauvegarder les paramètres puis éteindre le convertisseur "
                            "pour prendre en compte la configuration CAN puis modifier la "
                            "configuration CAN IHM."));
}

void TestParametersEndToEnd::quitDuringBulkTransfer()
{
    enterSettings();
    answerer->nextFile = tmp.filePath(QStringLiteral("never.csv"));
    trigger("actionDownloadParameters");
    ParametersStatusWindow* status = window->parameterController()->statusWidget();
    QTRY_VERIFY_WITH_TIMEOUT(status->progress() >= 3, 20000);
    window->close();
    window.reset(); // ends the transfer instead of waiting for it
    const int sent = requestsSent().size();
    QVERIFY2(sent < 129, qPrintable(QString::number(sent)));
    QTest::qWait(300);
    QCOMPARE(requestsSent().size(), sent);
    QVERIFY(!QFile::exists(answerer->nextFile));
}

void TestParametersEndToEnd::startLongWrite()
{
    enterSettings();
    QVector<uint32_t> values = simDefaults();
    for (int id = 3; id <= 20; ++id)
        values[id] += 1;
    answerer->nextFile = writeFile(QStringLiteral("long.csv"), values);
    trigger("actionUploadParameters");
    ParametersStatusWindow* status = window->parameterController()->statusWidget();
    QTRY_VERIFY_WITH_TIMEOUT(status->statusText() ==
                                     QStringLiteral("Envoi des paramètres en cours") &&
                                 status->progress() >= 3,
                             60000);
}

void TestParametersEndToEnd::cancelOrQuitDuringWrite_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("Annuler") << false;
    QTest::newRow("quit, confirmed") << true;
}

void TestParametersEndToEnd::cancelOrQuitDuringWrite()
{
    // The writes stop after the parameter under way and the user learns which were written.
    QFETCH(bool, quit);
    startLongWrite();
    if (quit) {
        window->close(); // asks first; the answerer says yes
        QVERIFY(!window->isVisible());
    } else {
        window->parameterController()
            ->statusWidget()
            ->findChild<QPushButton*>("cancelButton")
            ->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), quit ? 2 : 1, 10000);
    const int updates = updatesSent();
    QVERIFY2(updates >= 3 && updates < 18, qPrintable(QString::number(updates)));
    const QString box = answerer->boxes.last();
    if (quit) {
        QCOMPARE(answerer->boxes[0],
                 QStringLiteral("Ecriture en cours|Des paramètres sont en cours d'écriture dans "
                                "le convertisseur. Arrêter l'écriture et quitter ?"));
        QVERIFY2(box.startsWith(QStringLiteral("Ecriture arrêtée|L'écriture a été arrêtée.\n")),
                 qPrintable(box));
        window.reset();
    } else {
        QVERIFY2(box.startsWith(QStringLiteral(
                     "Erreur|L'écriture a été annulée après le paramètre en cours.\n")),
                 qPrintable(box));
    }
    // Every parameter written is named, and none that was not; on quitting, the one sent
    // and not yet confirmed is named apart.
    const QString unconfirmed = QStringLiteral("Le paramètre %1 a été envoyé sans que le "
                                               "convertisseur le confirme.")
                                    .arg(parameterLabel(uint32_t(3 + updates - 1)));
    const int written = box.contains(unconfirmed) ? updates - 1 : updates;
    QStringList names;
    for (int id = 3; id < 3 + written; ++id)
        names << parameterLabel(uint32_t(id));
    QVERIFY2(box.contains(QStringLiteral("Paramètres écrits : %1.").arg(names.join(", "))),
             qPrintable(box));
    QTest::qWait(1500);
    QCOMPARE(updatesSent(), updates);
}

QTEST_MAIN(TestParametersEndToEnd)
#include "test_parameters_e2e.moc"
