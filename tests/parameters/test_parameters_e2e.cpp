// Parameter management through the real main window against converter-sim: export, import
// and its verification, the single-parameter window, and the commands that must keep going
// out while the program waits for the converter.
#include "app/application.h"
#include "app/mainwindow.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "dialoganswerer.h"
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
    void exportEditImport();
    void importWithExtraValue();
    void importWithBrokenValueSendsNothing();
    void singleParameterWindow();
    void canWarningAfterRefusedWrite();
    void quitDuringBulkTransfer();

private:
    void enterSettings();
    void trigger(const char* action);
    QVector<uint32_t> simDefaults() const;
    QString writeFile(const QString& name, const QVector<uint32_t>& values);
    // Longest interval between two "control" frames of the program within [from, to].
    double longestControlGap(double from, double to);
    QVector<BusLogLine> requestsSent();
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

void TestParametersEndToEnd::exportEditImport()
{
    enterSettings();
    ParametersStatusWindow* status = window->parameterController()->statusWidget();

    // Export: 129 lines equal to the converter's parameters.
    const QString exported = tmp.filePath(QStringLiteral("exported.csv"));
    answerer->nextFile = exported;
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

    // Import of the same file with one value changed: verified by the read-back.
    QVector<uint32_t> edited = defaults;
    edited[65] = defaults[65] + 3;
    answerer->nextFile = writeFile(QStringLiteral("edited.csv"), edited);
    trigger("actionUploadParameters");
    QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 2, 90000);
    QCOMPARE(answerer->boxes[1],
             QStringLiteral("Success|L'opération s'est déroulée correctement."));
    QVERIFY(answerer->diffs.isEmpty());

    // Exactly that parameter changed in the converter.
    int updates = 0;
    for (const BusLogLine& line : requestsSent()) {
        if (uint8_t(line.data[0]) == 2)
            ++updates;
    }
    QCOMPARE(updates, 129);
    uint32_t value = 0;
    QVERIFY(window->parameterManagerObject()->readParameterBlocking(65, value));
    QCOMPARE(value, edited[65]);
}

void TestParametersEndToEnd::importWithExtraValue()
{
    enterSettings();
    QVector<uint32_t> values = simDefaults();
    values.append(0x1234);
    answerer->nextFile = writeFile(QStringLiteral("extra.csv"), values);
    trigger("actionUploadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->diffs.size(), 1, 90000);
    QCOMPARE(answerer->diffs[0],
             QStringLiteral("Id : 129 - Fichier local : 4660 - Convertisseur : manquant\n"));
    QVERIFY(answerer->boxes.isEmpty());
}

void TestParametersEndToEnd::importWithBrokenValueSendsNothing()
{
    enterSettings();
    const QString path = tmp.filePath(QStringLiteral("broken.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("HMI version :,v00.00.02.09,\nParameter Id,Value,\n0,1,\n1,2G,\n2,3,\n");
    f.close();
    answerer->nextFile = path;
    trigger("actionUploadParameters");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 10000);
    QVERIFY2(answerer->boxes[0].startsWith(QLatin1String("Erreur|")),
             qPrintable(answerer->boxes[0]));
    QVERIFY2(answerer->boxes[0].contains(QLatin1String("1,2G,")), qPrintable(answerer->boxes[0]));
    QVERIFY2(answerer->boxes[0].contains(QLatin1String(" 4 ")), qPrintable(answerer->boxes[0]));
    QTest::qWait(300);
    QVERIFY(requestsSent().isEmpty());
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
    list->setCurrentIndex(list->findText("PAR_PARAM_STOP_TIME"));
    QCOMPARE(unit->text(), QStringLiteral("100ms"));

    w->findChild<QPushButton*>("readButton")->click();
    QCOMPARE(uint32_t(spin->value()), simDefaults()[65]);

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

QTEST_MAIN(TestParametersEndToEnd)
#include "test_parameters_e2e.moc"
