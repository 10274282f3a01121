// Calibrations made through the program's window against converter-sim, whose measurement
// chains read a few percent off: the operator's true values go in, the converter's reading
// comes out true.
#include "app/application.h"
#include "app/mainwindow.h"
#include "calibration/calibrationwidget.h"
#include "can/canadapter.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "recordingwindow.h"
#include "settings/langinfo.h"
#include "simprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const uint32_t kMaintenanceId = 0xB00000;
const uint32_t kParamReqId = 0x8300000;

using TestWindow = ExpertRecordingWindow;

} // namespace

class TestCalibrationEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void voltageOfTheProduct();
    void currentInOpenLoop();
    void currentOfPowerBoardTwo();
    void voltageOfADoubleProductGoesToBothBoards();
    void refusedOffsetKeepsTheOldPair();
    void converterStaysOutOfMaintenance();
    void unreadOffsetStopsTheSplitCalibration();
    void leavingTheTabUndoesTheOpenLoop();
    void cancelOnPowerBoardTwoUndoesTheOpenLoop();

private:
    void start(const QStringList& simArgs);
    QJsonObject status() const;
    double measurement(const char* chain, const char* what) const;
    int parameter(int id) const;
    QMap<int, uint32_t> savedParameters() const;
    void setTrueValue(const char* chain, double value);
    void validatePoint(int point, const char* chain);
    void chooseConverterMode(uint32_t mode);
    template <typename T> T* cal(const char* name) const
    {
        return window->findChild<CalibrationWidget*>()->findChild<T*>(name);
    }

    QTemporaryDir tmp;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TestWindow> window;
    LangInfo lang;
    QString statusPath;
    QString paramsPath;
    // The calibration's own boxes, answered by a timer while they wait.
    QStringList boxes;
    QTimer boxAnswerer;
};

void TestCalibrationEndToEnd::initTestCase()
{
    registerBrelvikMetaTypes();
    QVERIFY(SimProcess::prepareRuntimeDir());
    CanStack_SetAdapter(Can_LayerOps());
    boxAnswerer.setInterval(50);
    connect(&boxAnswerer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + ": " + box->text();
            box->accept();
        }
    });
    boxAnswerer.start();
}

void TestCalibrationEndToEnd::cleanup()
{
    window.reset();
    CanStack_Close();
    sim.reset();
    boxes.clear();
}

void TestCalibrationEndToEnd::start(const QStringList& simArgs)
{
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    statusPath = tmp.filePath(name + ".json");
    paramsPath = tmp.filePath(name + ".params");
    sim = std::make_unique<SimProcess>();
    // Status frames every 20 ms, so that the converter's answer to a maintenance request is
    // in well before the calibration looks, even on a loaded machine.
    QVERIFY(sim->start(tmp.filePath(name + ".log"), QStringList{"--status", statusPath, "--params",
                                                                paramsPath, "--period-ms", "20"} +
                                                        simArgs));
    window = std::make_unique<TestWindow>(&lang);
    window->show();
    window->displayExpertMode();
    QVERIFY(window->isExpertModeActive());
    auto* tabs = window->findChild<QTabWidget*>("tabs");
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabCalibration"));
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("softModeLineEdit")->text(), QString("STANDBY"),
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(!status().isEmpty(), 10000);
    QVERIFY(window->messages.isEmpty());
}

QJsonObject TestCalibrationEndToEnd::status() const
{
    QFile f(statusPath);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

double TestCalibrationEndToEnd::measurement(const char* chain, const char* what) const
{
    return status()["measurements"].toObject()[chain].toObject()[what].toDouble(-1e9);
}

int TestCalibrationEndToEnd::parameter(int id) const
{
    return status()["parameters"].toArray().at(id).toInt(-1);
}

QMap<int, uint32_t> TestCalibrationEndToEnd::savedParameters() const
{
    QMap<int, uint32_t> out;
    QFile f(paramsPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() == 2 && !line.startsWith('#'))
            out[w[0].toInt()] = w[1].toUInt();
    }
    return out;
}

void TestCalibrationEndToEnd::setTrueValue(const char* chain, double value)
{
    QVERIFY(sim->command(QByteArray("set ") + chain + ' ' + QByteArray::number(value)));
    QTRY_COMPARE_WITH_TIMEOUT(measurement(chain, "true"), value, 5000);
    // A few status frames made after the change are in the CAN stack.
    Frame* meas1 = catalogueFrame(ObjMeas1);
    const int after = meas1->counter() + 3;
    QTRY_VERIFY_WITH_TIMEOUT(meas1->counter() >= after, 5000);
}

void TestCalibrationEndToEnd::validatePoint(int point, const char* chain)
{
    // The reference instrument: the simulator's true value.
    const double truth = measurement(chain, "true");
    const QByteArray n = QByteArray::number(point);
    cal<QDoubleSpinBox>("inputMeasure" + n)->setValue(truth);
    cal<QPushButton>("measure" + n + "Button")->click();
}

void TestCalibrationEndToEnd::chooseConverterMode(uint32_t mode)
{
    auto* combo = window->findChild<QComboBox*>("controlModeCombo");
    combo->setCurrentIndex(combo->findData(mode));
    const QString text = mode == 2 ? "BOOST" : "BUCK";
    QTRY_COMPARE_WITH_TIMEOUT(cal<QLineEdit>("controlModeLinEdit")->text(), text, 5000);
}

void TestCalibrationEndToEnd::voltageOfTheProduct()
{
    start({});
    const int gainBefore = parameter(5);
    const int offsetBefore = parameter(6);
    setTrueValue("vHigh1", 400);
    QVERIFY2(std::fabs(measurement("vHigh1", "reported") - 400) > 2.0, "the chain reads true");

    cal<QComboBox>("measureComboBox")->setCurrentIndex(0); // V High
    const int maintenanceBefore = sim->framesOf(kMaintenanceId, "pcan-usb1").size();
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    // Into maintenance to read the chain, out again for the operator: one request each, to
    // the control panel of the current mode only.
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    const QVector<BusLogLine> requests = sim->framesOf(kMaintenanceId, "pcan-usb1");
    QCOMPARE(requests.size() - maintenanceBefore, 2);
    QCOMPARE(int(requests[maintenanceBefore].data[0]), 1);
    QCOMPARE(int(requests[maintenanceBefore + 1].data[0]), 2);

    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    QVERIFY(cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());

    // A second point at the first one's reading gives no slope: refused, still on point 2.
    validatePoint(2, "vHigh1");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString::fromUtf8("même lecture")), qPrintable(boxes[0]));
    QVERIFY(cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(!cal<QPushButton>("finishButton")->isEnabled());
    boxes.clear();

    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");
    QVERIFY(!cal<QGroupBox>("measure2Box")->isEnabled());
    QVERIFY(cal<QPushButton>("finishButton")->isEnabled());

    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes, QStringList{QString::fromUtf8(
                        "Informations: La procédure de calibration s'est correctement déroulée.")});
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QPushButton>("finishButton")->isEnabled());

    // Saved, and what the converter works with.
    const QMap<int, uint32_t> saved = savedParameters();
    QVERIFY(int(saved.value(5)) != gainBefore || int(saved.value(6)) != offsetBefore);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(5), int(saved.value(5)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(6), int(saved.value(6)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);

    setTrueValue("vHigh1", 400);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("vHigh1", "reported") - 400) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::currentInOpenLoop()
{
    start({});
    chooseConverterMode(2); // boost: the converter reports I Low with the opposite sign
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000); // open loop enabled for the calibration
    // The control panel regulates in open loop meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);

    setTrueValue("iLow1", 20);
    validatePoint(1, "iLow1");
    setTrueValue("iLow1", 60);
    validatePoint(2, "iLow1");
    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    const QMap<int, uint32_t> saved = savedParameters();
    QCOMPARE(saved.value(30), 0u);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(7), int(saved.value(7)), 5000); // ILOW_GAIN_BOOST
    QTRY_COMPARE_WITH_TIMEOUT(parameter(8), int(saved.value(8)), 5000);

    setTrueValue("iLow1", 40);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("iLow1", "reported") - 40) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::currentOfPowerBoardTwo()
{
    start({"--double", "--hw-version", "3"});
    chooseConverterMode(2);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(2); // I High, Pelo
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    // A double product of hardware version 3: the operator chooses the board first.
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(cal<QPushButton>("measureSelectButton_2")->isEnabled());
    QVERIFY(!cal<QPushButton>("measureSelectButton")->isEnabled());
    cal<QComboBox>("measureComboBox_2")->setCurrentIndex(2); // Power board 2
    cal<QPushButton>("measureSelectButton_2")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QCOMPARE(status()["calibrationTarget"].toInt(), 2);

    const int productGain = parameter(11);
    setTrueValue("iHigh2", 5);
    validatePoint(1, "iHigh2");
    setTrueValue("iHigh2", 15);
    validatePoint(2, "iHigh2");
    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    // PAR_PARAM_IHIGH2_GAIN_BOOST / _OFFSET_BOOST, saved; the product's chain is untouched.
    const QMap<int, uint32_t> saved = savedParameters();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(13), int(saved.value(13)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(14), int(saved.value(14)), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(11), productGain, 5000);
    setTrueValue("iHigh2", 10);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("iHigh2", "reported") - 10) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::voltageOfADoubleProductGoesToBothBoards()
{
    // Hardware version 2: no choice of board; both boards' V Low chains get the pair.
    start({"--double", "--hw-version", "2"});
    cal<QComboBox>("measureComboBox")->setCurrentIndex(1); // V Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    setTrueValue("vLow1", 40);
    validatePoint(1, "vLow1");
    setTrueValue("vLow1", 56);
    validatePoint(2, "vLow1");
    cal<QPushButton>("finishButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Informations"), qPrintable(boxes[0]));

    const QMap<int, uint32_t> saved = savedParameters();
    QCOMPARE(saved.value(105), saved.value(3)); // PAR_PARAM_VLOW2_GAIN, PAR_PARAM_VLOW_GAIN
    QCOMPARE(saved.value(106), saved.value(4));
    QTRY_COMPARE_WITH_TIMEOUT(parameter(105), int(saved.value(3)), 5000);
    setTrueValue("vLow1", 48);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(measurement("vLow1", "reported") - 48) <= 0.1, 5000);
}

void TestCalibrationEndToEnd::refusedOffsetKeepsTheOldPair()
{
    // A converter saved with its own V High pair.
    const int gainBefore = 29500;
    const int offsetBefore = 120;
    {
        QFile f(tmp.filePath("refusedOffsetKeepsTheOldPair.params"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("5 29500\n6 120\n");
    }
    start({});
    QCOMPARE(parameter(5), gainBefore);
    cal<QComboBox>("measureComboBox")->setCurrentIndex(0);
    cal<QPushButton>("measureSelectButton")->click();
    setTrueValue("vHigh1", 380);
    validatePoint(1, "vHigh1");
    setTrueValue("vHigh1", 420);
    validatePoint(2, "vHigh1");
    QVERIFY(sim->command("refuse write 6"));
    const int requestsBefore = sim->framesOf(kParamReqId, "pcan-usb1").size();
    cal<QPushButton>("finishButton")->click();

    QCOMPARE(boxes, QStringList{QString::fromUtf8("Erreur: Une erreur s'est produite lors de "
                                                  "l'envoi ou la sauvegarde des paramètres.\n"
                                                  "Abandon")});
    // The new gain went in, the offset was refused, and the gain was put back.
    QVector<uint32_t> gainWrites;
    const QVector<BusLogLine> requests = sim->framesOf(kParamReqId, "pcan-usb1");
    for (int i = requestsBefore; i < requests.size(); ++i) {
        const QByteArray& d = requests[i].data;
        if (uint8_t(d[0]) == 2 && uint8_t(d[1]) == 5) // update PAR_PARAM_VHIGH_GAIN
            gainWrites << qFromLittleEndian<uint32_t>(d.constData() + 3);
    }
    QCOMPARE(gainWrites.size(), 2);
    QVERIFY(int(gainWrites[0]) != gainBefore);
    QCOMPARE(int(gainWrites[1]), gainBefore);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(5), gainBefore, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(parameter(6), offsetBefore, 5000);
    // Whatever was saved is the old pair.
    const QMap<int, uint32_t> saved = savedParameters();
    QCOMPARE(saved.value(5), uint32_t(gainBefore));
    QCOMPARE(saved.value(6), uint32_t(offsetBefore));
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
}

void TestCalibrationEndToEnd::converterStaysOutOfMaintenance()
{
    start({"--maintenance-key", "0x12345678"});
    cal<QComboBox>("measureComboBox")->setCurrentIndex(1);
    cal<QPushButton>("measureSelectButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("mode maintenance"), qPrintable(boxes[0]));
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(cal<QPushButton>("measureSelectButton")->isEnabled());
}

void TestCalibrationEndToEnd::unreadOffsetStopsTheSplitCalibration()
{
    // A double product of hardware version 2 calibrates its current as a whole, shared
    // between the boards; neither share may start from an offset the converter did not give.
    start({"--double", "--hw-version", "2"});
    QVERIFY(sim->command("refuse read 97"));               // PAR_PARAM_ILOW_OFFSET_BUCK
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY(cal<QCheckBox>("doubleProductCheckBox")->isChecked());
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString::fromUtf8("récupération des paramètres")),
             qPrintable(boxes[0]));
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
}

void TestCalibrationEndToEnd::leavingTheTabUndoesTheOpenLoop()
{
    start({});
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(2); // I High
    cal<QPushButton>("measureSelectButton")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status()["controlType"].toInt(), 122, 5000);

    auto* tabs = window->findChild<QTabWidget*>("tabs");
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabConsole"));
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status()["state"].toString(), QString("standby"), 5000);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));

    // Between two other tabs the converter is left alone.
    const int requests = sim->framesOf(kMaintenanceId, "pcan-usb1").size();
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabMessageBox"));
    tabs->setCurrentWidget(window->findChild<QWidget*>("tabCustom"));
    QTest::qWait(500);
    QCOMPARE(sim->framesOf(kMaintenanceId, "pcan-usb1").size(), requests);
}

void TestCalibrationEndToEnd::cancelOnPowerBoardTwoUndoesTheOpenLoop()
{
    // The open loop is enabled when the current is chosen, before the board is.
    start({"--double", "--hw-version", "3"});
    cal<QComboBox>("productSelect")->setCurrentIndex(1);   // Norel
    cal<QComboBox>("measureComboBox")->setCurrentIndex(3); // I Low
    cal<QPushButton>("measureSelectButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 1, 5000);
    cal<QComboBox>("measureComboBox_2")->setCurrentIndex(2); // Power board 2
    cal<QPushButton>("measureSelectButton_2")->click();
    QVERIFY(cal<QGroupBox>("measure1Box")->isEnabled());

    cal<QPushButton>("cancelButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(parameter(30), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status()["controlType"].toInt() != 122, 5000);
    QVERIFY(cal<QGroupBox>("measureSelectBox")->isEnabled());
    QVERIFY(!cal<QGroupBox>("measure1Box")->isEnabled());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
}

QTEST_MAIN(TestCalibrationEndToEnd)
#include "test_calibration_e2e.moc"
