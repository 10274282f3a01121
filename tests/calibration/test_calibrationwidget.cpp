// The calibration tab's screen: which widgets each step opens, how the converter's state,
// start button and setpoint are shown.
#include "calibration/calibrationcontroller.h"
#include "calibration/calibrationwidget.h"
#include "can/canstack.h"
#include "can/framecatalogue.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestCalibrationWidget : public QObject
{
    Q_OBJECT

private slots:
    void steps();
    void targetSelection();
    void stateStyles_data();
    void stateStyles();
    void startButton();
    void setpointFollowsTheControlType();
    void hiddenTabNotRefreshed();
    void fieldsAreNamedForAssistiveTools();
};

namespace {

// Returns the descendant with this object name and type. It stops the whole run with qFatal when
// there is none, so a renamed or retyped widget fails at once instead of dereferencing null.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no %s", name);
    return c;
}

// isEnabled is also false when an ancestor is disabled, so this tells whether the user can reach
// the widget, not only its own flag.
bool enabled(QWidget* w, const char* name)
{
    return child<QWidget>(w, name)->isEnabled();
}

// The name an assistive tool announces for the widget.
QString accessibleName(QWidget* w)
{
    // queryAccessibleInterface can return null. In that case the name is empty and matches none of
    // the names looked for here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The widgets under `root`, labels aside, that an assistive tool announces as `name`, a
// final colon and spaces aside.
QList<QWidget*> named(QWidget* root, const QString& name)
{
    QList<QWidget*> out;
    // findChildren searches the whole subtree. Labels are skipped because a label announces the
    // same text as the field it names, and the test wants the field.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w))
            continue;
        QString n = accessibleName(w).trimmed();
        // A trailing colon is dropped, so a name written as "Valeur Réelle :" still matches.
        if (n.endsWith(QLatin1Char(':')))
            n = n.chopped(1).trimmed();
        if (n == name)
            out << w;
    }
    return out;
}

} // namespace

// A fresh widget opens only the measure selection. The point boxes, the finish button and the
// double-product check start disabled.
void TestCalibrationWidget::steps()
{
    CalibrationWidget w;
    QVERIFY(enabled(&w, "measureSelectBox"));
    QVERIFY(!enabled(&w, "measure1Box"));
    QVERIFY(!enabled(&w, "finishButton"));
    QVERIFY(!enabled(&w, "doubleProductCheckBox"));

    // setStep's bool opens or closes the widgets of the given step.
    w.setStep(true, CalibrationWidget::StepFirstPoint);
    QVERIFY(enabled(&w, "measure1Box"));
    w.setStep(true, CalibrationWidget::StepSecondPoint);
    w.setStep(false, CalibrationWidget::StepFirstPoint);
    QVERIFY(!enabled(&w, "measure1Box"));
    // Leaving the second point opens the finish button.
    w.setStep(false, CalibrationWidget::StepSecondPoint);
    QVERIFY(!enabled(&w, "measure2Box"));
    QVERIFY(enabled(&w, "finishButton"));

    // Closing the selection step also closes the finish button that leaving the second point had
    // opened.
    w.setStep(false, CalibrationWidget::StepSelection);
    QVERIFY(!enabled(&w, "measureSelectBox"));
    QVERIFY(!enabled(&w, "finishButton"));
    w.setStep(true, CalibrationWidget::StepFirstPoint);
    // Reopening the selection closes the first point box and the target combo as well.
    w.setStep(true, CalibrationWidget::StepSelection);
    QVERIFY(enabled(&w, "measureSelectBox"));
    QVERIFY(!enabled(&w, "measure1Box"));
    QVERIFY(!enabled(&w, "measureComboBox_2"));
    // StepFinish opens the finish button directly, without going through the second point.
    w.setStep(true, CalibrationWidget::StepFinish);
    QVERIFY(enabled(&w, "finishButton"));
}

// Turning target selection on swaps which pair is usable: the measure combo and button close, and
// the target pair (the _2 widgets) opens.
void TestCalibrationWidget::targetSelection()
{
    CalibrationWidget w;
    w.enableTargetSelection(true);
    QVERIFY(!enabled(&w, "measureComboBox"));
    QVERIFY(!enabled(&w, "measureSelectButton"));
    QVERIFY(enabled(&w, "measureComboBox_2"));
    QVERIFY(enabled(&w, "measureSelectButton_2"));

    w.selectTarget(2);
    QCOMPARE(w.selectedTarget(), 2);
    w.selectTarget(7); // no such target: the choice stays
    QCOMPARE(w.selectedTarget(), 2);
    // selectedMeasure and selectedVariant follow the combos' current indices, so setting an index
    // directly is enough.
    child<QComboBox>(&w, "measureComboBox")->setCurrentIndex(3);
    QCOMPARE(w.selectedMeasure(), 3);
    child<QComboBox>(&w, "productSelect")->setCurrentIndex(1);
    QCOMPARE(w.selectedVariant(), 1);
}

// The state field has a shared background. EMERGENCY, RUNNING and MAINTENANCE are bold in their
// own colour; the other states are plain black.
void TestCalibrationWidget::stateStyles_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("style");
    const QString base = "background-color: rgb(240, 240, 240); ";
    QTest::newRow("emergency")
        << "EMERGENCY" << base + "font: bold 16px; font-family: Calibri; color: rgb(217, 54, 0);";
    QTest::newRow("running")
        << "RUNNING" << base + "font: bold 16px; font-family: Calibri; color: rgb(12, 128, 0);";
    QTest::newRow("maintenance")
        << "MAINTENANCE"
        << base + "font: bold 16px; font-family: Calibri; color: rgb(217, 125, 2);";
    // The plain states share one expected style, so one loop adds their rows.
    for (const char* s : {"STANDBY", "SETTINGS", "POWERDOWN"})
        QTest::newRow(s) << s << base + "font: 16px; font-family: Calibri; color: rgb(0, 0, 0);";
}

void TestCalibrationWidget::stateStyles()
{
    CalibrationWidget w;
    w.setState("RUNNING"); // every row starts from another state
    QFETCH(QString, state);
    w.setState(state);
    auto* field = child<QLineEdit>(&w, "softModeLineEdit");
    QCOMPARE(field->text(), state);
    // The style sheet must match the exact string, so a style left over from RUNNING would fail
    // every other row.
    QTEST(field->styleSheet(), "style");
}

// The start button starts green. RUNNING makes it a red stop button, and POWERDOWN brings back the
// very same style sheet as at construction.
void TestCalibrationWidget::startButton()
{
    CalibrationWidget w;
    auto* button = child<QPushButton>(&w, "startConverterButton");
    const QString green = button->styleSheet();
    QVERIFY(green.contains("rgb(12, 128, 0)"));
    w.updateStartButton("RUNNING");
    QCOMPARE(button->text(), QString::fromUtf8("Arrêter le convertisseur"));
    QVERIFY(button->styleSheet().startsWith("QPushButton { background-color: rgb(180, 40, 0);"));
    w.updateStartButton("POWERDOWN");
    QCOMPARE(button->text(), QString::fromUtf8("Démarrer le convertisseur"));
    QCOMPARE(button->styleSheet(), green);
}

void TestCalibrationWidget::setpointFollowsTheControlType()
{
    // The controller formats "setpointInfos" by the last "controlInfos" control type.
    CalibrationController controller(nullptr, nullptr);
    // The widget checked is the controller's own. Frames enter through FrameReceived with their
    // field values in order.
    CalibrationWidget* w = controller.widget();
    Frame* infos = catalogueFrame(ObjControlInfos);
    Frame* setpoint = catalogueFrame(ObjSetpointInfos);
    auto* actual = child<QDoubleSpinBox>(w, "actualSetpointSpinBox");
    auto* entry = child<QDoubleSpinBox>(w, "setpointSpinBox");

    // From this frame on, setpoint frames are scaled and labelled by the VHigh type it carries.
    controller.FrameReceived(infos, {1, 8, 0, 0}); // Buck, VHigh
    QCOMPARE(child<QLineEdit>(w, "controlModeLinEdit")->text(), QString("BUCK"));
    QCOMPARE(child<QLineEdit>(w, "controlTypeLineEdit")->text(), QString("VHIGH"));
    controller.FrameReceived(setpoint, {5, 487, 0, 0});
    // The voltage type shows whole volts, so 487 appears as 48.0, and the entry steps by 1.
    QCOMPARE(actual->value(), 48.0);
    QCOMPARE(actual->suffix(), QString(" V"));
    QCOMPARE(entry->suffix(), QString(" V"));
    QCOMPARE(entry->singleStep(), 1.0);
    QCOMPARE(child<QLineEdit>(w, "softModeLineEdit")->text(), QString("MAINTENANCE"));
    // Puts a value in the entry so that the next type change can be seen resetting it to 0.
    w->updateSetpointValue(45);

    // From a voltage to a power type: a new unit, the entry back to 0 and steps of 500.
    controller.FrameReceived(infos, {2, 2, 0, 0});
    controller.FrameReceived(setpoint, {1, 2500, 0, 0});
    QCOMPARE(actual->value(), 2500.0);
    QCOMPARE(actual->suffix(), QString(" W"));
    QCOMPARE(entry->suffix(), QString(" W"));
    QCOMPARE(entry->value(), 0.0);
    QCOMPARE(entry->singleStep(), 500.0);

    // Type 122 shows a percentage with two decimals: 1234 becomes 12.34.
    controller.FrameReceived(infos, {2, 122, 0, 0});
    controller.FrameReceived(setpoint, {1, 1234, 0, 0});
    QCOMPARE(actual->value(), 12.34);
    QCOMPARE(actual->suffix(), QString(" %"));
    QCOMPARE(actual->decimals(), 2);
    QCOMPARE(entry->decimals(), 2);

    // With no type set, the value, unit and decimals are all cleared, whatever the setpoint frame
    // carries.
    controller.FrameReceived(infos, {2, 0, 0, 0}); // NotSet
    controller.FrameReceived(setpoint, {1, 1234, 0, 0});
    QCOMPARE(actual->value(), 0.0);
    QCOMPARE(actual->suffix(), QString());
    QCOMPARE(actual->decimals(), 0);
}

// Measurement frames reach a hidden calibration tab without touching its readings; showing
// the tab puts the latest on screen.
void TestCalibrationWidget::hiddenTabNotRefreshed()
{
    // The tab is a child of a page that stays shown, so hiding the tab does not close the window.
    QWidget page;
    CalibrationWidget w(&page);
    auto* iLow = child<QDoubleSpinBox>(&w, "iLowDoubleSpinBox");
    auto* vHigh = child<QDoubleSpinBox>(&w, "uHighDoubleSpinBox");
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // setCurrents' first value goes to the I Low box; setVoltages' second value goes to the V High
    // box.
    w.setCurrents(1.5, 2.5);
    QCOMPARE(iLow->value(), 1.5);

    w.hide();
    // Counts every value change the I Low box reports, both while hidden and after.
    QSignalSpy changes(iLow, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    // The last pass leaves I Low at 3 + 99 = 102 and V High at 20 + 99 = 119.
    for (int i = 0; i < 100; ++i) {
        w.setCurrents(3.0 + i, 4.0);
        w.setVoltages(10.0, 20.0 + i);
    }
    QCOMPARE(changes.count(), 0);
    QCOMPARE(iLow->value(), 1.5);

    w.show();
    // Showing the tab applies only the latest values, in a single change, not the hundred updates
    // that arrived while it was hidden.
    QCOMPARE(iLow->value(), 102.0);
    QCOMPARE(vHigh->value(), 119.0);
    QCOMPARE(changes.count(), 1);
    // Shown, an unchanged reading leaves the box alone.
    w.setCurrents(102.0, 4.0);
    QCOMPARE(changes.count(), 1);
}

void TestCalibrationWidget::fieldsAreNamedForAssistiveTools()
{
    CalibrationWidget w;
    w.show();
    QWidget* box1 = child<QWidget>(&w, "measure1Box");
    QWidget* box2 = child<QWidget>(&w, "measure2Box");
    // Each point box must hold exactly one non-label widget announced by each name: the input
    // under "Valeur Réelle" and the button under the step title.
    QCOMPARE(named(box1, QString::fromUtf8("Valeur Réelle")),
             QList<QWidget*>{child<QWidget>(&w, "inputMeasure1")});
    QCOMPARE(named(box2, QString::fromUtf8("Valeur Réelle")),
             QList<QWidget*>{child<QWidget>(&w, "inputMeasure2")});
    QCOMPARE(named(box1, "Etalonnage de la mesure 1"),
             QList<QWidget*>{child<QWidget>(&w, "measure1Button")});
    QCOMPARE(named(box2, "Etalonnage de la mesure 2"),
             QList<QWidget*>{child<QWidget>(&w, "measure2Button")});

    // Each reading is announced by its own label, not by its group's title.
    const char* const readings[][2] = {
        {"V High", "uHighDoubleSpinBox"},
        {"V Low", "uLowDoubleSpinBox"},
        {"I High", "iHighDoubleSpinBox"},
        {"I Low", "iLowDoubleSpinBox"},
        {"P Low", "pLowSpinBox"},
        {"P High", "pHighSpinBox"},
        {"Consigne actuelle", "actualSetpointSpinBox"},
    };
    // Inside groupBox, each reading's label must name exactly one widget, the reading's own spin
    // box.
    QWidget* info = child<QWidget>(&w, "groupBox");
    for (const auto& r : readings)
        QCOMPARE(named(info, r[0]), QList<QWidget*>{child<QWidget>(&w, r[1])});
    QCOMPARE(accessibleName(child<QWidget>(&w, "setpointSpinBox")), QString("Consigne"));
    // Only the group box itself may carry the group title; no field inside it may take that name.
    QVERIFY(named(&w, "Informations convertisseur").size() <= 1); // the group itself
}

QTEST_MAIN(TestCalibrationWidget)
#include "test_calibrationwidget.moc"
