// The control panel on its own: its form, what accessibility tools see, the operator and
// expert presentations and the display operations with a rule of their own.
#include "control/controlwidget.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// Walks every QLabel under root at any depth and keeps those whose text matches exactly, in the
// order findChildren returns them. labelsNameTheirFields compares buddy names in that same order.
QList<QLabel*> labelsWithText(QWidget* root, const QString& text)
{
    QList<QLabel*> out;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (l->text() == text)
            out << l;
    }
    return out;
}

// Returns each entry's user data as an unsigned code, in item order. The tests therefore check the
// values the panel sends rather than the visible text, and they check the item order as well. Data
// that cannot convert to a number reads as 0.
QList<uint32_t> itemData(QComboBox* combo)
{
    QList<uint32_t> out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemData(i).toUInt();
    return out;
}

} // namespace

// Qt Test calls init before each private slot and cleanup after it. No test can see a panel left
// over by another. Each slot ending in _data supplies the rows for the slot of the same name.
class TestControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyLabelHasAField();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();
    void presentationByMode_data();
    void presentationByMode();
    void stateStyles_data();
    void stateStyles();
    void setpointUnitChange();
    void okValidatesBothEntries();
    void calibrationForcesControlType();
    void logoResource();
    void enterAppliesTypedValues_data();
    void enterAppliesTypedValues();
    void setpointLimitedToReportedPower_data();
    void setpointLimitedToReportedPower();
    void staleValuesAreGreyed();
    void alarmCodesExplainThemselves();

private:
    // Looks up a panel child by object name and type. If no child matches, the whole run stops
    // with qFatal, so a renamed or retyped widget fails loudly instead of being dereferenced as
    // null later.
    template <typename T> T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    // Created in init and deleted in cleanup; it is null between tests.
    ControlWidget* panel = nullptr;
};

void TestControlWidget::init()
{
    panel = new ControlWidget;
}

void TestControlWidget::cleanup()
{
    delete panel;
    panel = nullptr;
}

// Slot order has no meaning: Qt Test runs each slot between init and cleanup, so every slot gets a
// freshly built panel.
void TestControlWidget::everyLabelHasAField()
{
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    // This fixes the form's total number of labels. Adding a label means giving it a buddy and
    // raising this count, otherwise the test fails.
    QCOMPARE(labels.size(), 31);
    for (QLabel* l : labels)
        QVERIFY2(l->buddy(), qPrintable(l->text()));
}

void TestControlWidget::labelsNameTheirFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    // The row name is the raw UTF-8 text and the column holds the same text decoded. Accented
    // labels such as "Mode de régulation" then compare equal to the widget text.
    auto row = [](const char* text, QStringList fields) {
        QTest::newRow(text) << QString::fromUtf8(text) << fields;
    };
    // Texts that list two fields appear on two labels, once beside the reported value and once
    // beside the entry. The order is the order labelsWithText finds those labels.
    row("Mode de régulation", {"controlModeLinEdit", "controlModeCombo"});
    row("Type de régulation", {"controlTypeLineEdit", "controlTypeCombo"});
    row("Consigne", {"actualSetpointSpinBox", "setpointSpinBox"});
    row("Limite en courant", {"actualCurrentLimSpinBox", "currentLimSpinBox"});
    row("Limitations", {"limitationLineEdit"});
    row("Etat du convertisseur", {"softModeLineEdit"});
    row("Clamp", {"clampStatuslineEdit"});
    row("Puissance max", {"pMax"});
    row("Validation consignes", {"targetConfirmButton"});
    row("Erreurs critiques", {"critErrorsTextEdit"});
    row("Avertissements", {"warningsTextEdit"});
    row("Erreurs de fonctionnement", {"opErrorsTextEdit"});
    row("Communication", {"comLed"});
    row("I Low", {"iLowDoubleSpinBox"});
    row("I High2", {"iHighDoubleSpinBox_2"});
    row("V High", {"uHighDoubleSpinBox"});
    row("P Low", {"pLowSpinBox"});
    row("Temp_4(Out2)", {"tempOut2SpinBox"});
}

void TestControlWidget::labelsNameTheirFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);

    QStringList buddies;
    // If no label carries the text, buddies stays empty and the final comparison fails. A renamed
    // label is caught as well as a wrong buddy.
    for (QLabel* l : labelsWithText(panel, text)) {
        QVERIFY(l->buddy());
        buddies << l->buddy()->objectName();
        // The relation through which a screen reader finds the field's label.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l->buddy());
        QVERIFY(a);
        bool labelled = false;
        // Each relation pairs an accessible interface with the relation kind. The field counts as
        // labelled when one Label relation points back to this exact label.
        for (const auto& relation : a->relations(QAccessible::Label))
            labelled = labelled || relation.first->object() == l;
        QVERIFY(labelled);
    }
    QCOMPARE(buddies, fields);
}

void TestControlWidget::presentationByMode_data()
{
    QTest::addColumn<bool>("expert");
    QTest::addColumn<QList<uint32_t>>("controlTypes");
    QTest::addColumn<QString>("maintenanceText");

    // The expert list is the operator list with 3, 4 and 122 added, all in ascending order. The
    // comparison therefore fixes item order as well as content.
    QTest::newRow("operator") << false << QList<uint32_t>{1, 2, 5, 6, 7, 8, 9, 10} << "Réglages";
    QTest::newRow("expert") << true << QList<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 122}
                            << "Maintenance";
}

void TestControlWidget::presentationByMode()
{
    QFETCH(bool, expert);
    // Switching back and forth must land on the same presentation.
    panel->setExpertMode(!expert);
    panel->setExpertMode(expert);

    QTEST(itemData(child<QComboBox>("controlTypeCombo")), "controlTypes");
    QCOMPARE(itemData(child<QComboBox>("controlModeCombo")), (QList<uint32_t>{1, 2}));
    QTEST(child<QPushButton>("maintenanceButton")->text(), "maintenanceText");
    // These are the second-product fields and their labels, shown only in expert mode.
    // isVisibleTo(panel) judges visibility relative to the panel, so the check works even though
    // the panel is never shown.
    for (const char* name :
         {"iLowDoubleSpinBox_2", "iHighDoubleSpinBox_2", "uLowDoubleSpinBox_2",
          "uHighDoubleSpinBox_2", "label_25", "label_26", "label_27", "label_28"})
        QCOMPARE(child<QWidget>(name)->isVisibleTo(panel), expert);
    // The first-product field stays visible in both presentations.
    QVERIFY(child<QWidget>("iLowDoubleSpinBox")->isVisibleTo(panel));
}

void TestControlWidget::stateStyles_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("stateColour");
    QTest::addColumn<QString>("maintenanceColour");
    QTest::addColumn<QString>("startText");

    // In each row the colour is written exactly as it appears in the style sheet text. Only
    // SETTINGS and MAINTENANCE also colour the maintenance button; the other states leave it grey.
    QTest::newRow("running") << "RUNNING"
                             << "rgb(12, 128, 0)"
                             << "rgb(130, 130, 130)"
                             << "Arrêter le convertisseur";
    QTest::newRow("emergency") << "EMERGENCY"
                               << "rgb(217, 54, 0)"
                               << "rgb(130, 130, 130)"
                               << "Démarrer le convertisseur";
    QTest::newRow("settings") << "SETTINGS"
                              << "rgb(217, 125, 2)"
                              << "rgb(217, 125, 2)"
                              << "Démarrer le convertisseur";
    QTest::newRow("maintenance") << "MAINTENANCE"
                                 << "rgb(217, 125, 2)"
                                 << "rgb(217, 125, 2)"
                                 << "Démarrer le convertisseur";
    QTest::newRow("standby") << "STANDBY"
                             << "rgb(0, 0, 0)"
                             << "rgb(130, 130, 130)"
                             << "Démarrer le convertisseur";
}

void TestControlWidget::stateStyles()
{
    QFETCH(QString, state);
    QFETCH(QString, stateColour);
    QFETCH(QString, maintenanceColour);

    // Every row starts from RUNNING, where the start button reads "Arrêter". Rows that end in a
    // stopped state then prove the text is set back rather than simply left unchanged.
    panel->setStateText(QStringLiteral("RUNNING"));
    panel->setStartButtonState(QStringLiteral("RUNNING"));
    panel->setStateText(state);
    panel->setMaintenanceButtonState(state);
    panel->setStartButtonState(state);

    auto* field = child<QLineEdit>("softModeLineEdit");
    QCOMPARE(field->text(), state);
    // The style sheet may hold other declarations, so only the colour declaration is looked for.
    QVERIFY(field->styleSheet().contains(QStringLiteral("color: ") + stateColour));
    // The maintenance button's style must begin with the background colour, so the colour is
    // tested as the first declaration of the QPushButton rule.
    QVERIFY(
        child<QPushButton>("maintenanceButton")
            ->styleSheet()
            .startsWith(QStringLiteral("QPushButton { background-color: ") + maintenanceColour));
    QTEST(child<QPushButton>("startConverterButton")->text(), "startText");
}

void TestControlWidget::setpointUnitChange()
{
    // The spy counts every setpoint the panel emits. The OK click below accounts for the first
    // emission.
    QSignalSpy validated(panel, &ControlWidget::controlSetpointValue);
    auto* entry = child<QDoubleSpinBox>("setpointSpinBox");
    entry->setValue(1500);
    child<QPushButton>("targetConfirmButton")->click();
    QCOMPARE(panel->validatedSetpoint(), 1500.0);

    // Same unit: the operator's setpoint stays.
    panel->setSetpointUnit(QStringLiteral(" W"), 500);
    QCOMPARE(panel->validatedSetpoint(), 1500.0);
    // The step of the entry follows the second argument of setSetpointUnit, even when the unit
    // itself does not change.
    QCOMPARE(entry->singleStep(), 500.0);
    QCOMPARE(validated.size(), 1);

    // Watts to volts: 1500 must not be sent as 1500 V.
    panel->setSetpointUnit(QStringLiteral(" V"), 1);
    QCOMPARE(entry->suffix(), QStringLiteral(" V"));
    QCOMPARE(entry->value(), 0.0);
    QCOMPARE(panel->validatedSetpoint(), 0.0);
    // The change of unit emits a second time, so the reset to 0 reaches the listener as well as
    // the entry.
    QCOMPARE(validated.size(), 2);
    QCOMPARE(validated.last().at(0).toDouble(), 0.0);
}

void TestControlWidget::okValidatesBothEntries()
{
    child<QDoubleSpinBox>("setpointSpinBox")->setValue(48);
    child<QDoubleSpinBox>("currentLimSpinBox")->setValue(950); // above 800 A: clipped
    // Editing alone validates nothing.
    QCOMPARE(panel->validatedSetpoint(), 0.0);
    QCOMPARE(panel->validatedCurrentLimit(), 0.0);
    child<QPushButton>("targetConfirmButton")->click();
    QCOMPARE(panel->validatedSetpoint(), 48.0);
    // The validated value is read back from the clipped entry: 800, not the 950 that was asked
    // for.
    QCOMPARE(panel->validatedCurrentLimit(), 800.0);

    // Calibration pushes a setpoint without an OK and without an echo.
    QSignalSpy echoed(panel, &ControlWidget::controlSetpointValue);
    // targetValidated sets the validated setpoint directly. The spy stays at zero because this
    // path does not emit controlSetpointValue.
    panel->targetValidated(48.7);
    QCOMPARE(panel->validatedSetpoint(), 48.7);
    QCOMPARE(echoed.size(), 0);
}

void TestControlWidget::calibrationForcesControlType()
{
    auto* combo = child<QComboBox>("controlTypeCombo");
    auto* entry = child<QDoubleSpinBox>("setpointSpinBox");
    panel->setExpertMode(true);
    combo->setCurrentIndex(1); // P High
    // With P High chosen (code 2), calibration with both flags true forces code 122 and two
    // decimals. Clearing it restores code 2 and zero decimals, so the earlier choice is
    // remembered.
    panel->controlAutoCalControlType(true, true);
    QCOMPARE(panel->controlType(), 122u);
    QCOMPARE(entry->decimals(), 2);
    panel->controlAutoCalControlType(false, false);
    QCOMPARE(panel->controlType(), 2u);
    QCOMPARE(entry->decimals(), 0);

    panel->controlAutoCalControlType(true, false);
    QCOMPARE(panel->controlType(), 7u);
    // Calibration is cleared before switching to operator mode, so the next call starts again from
    // a non-calibrating state.
    panel->controlAutoCalControlType(false, false);

    // Open Loop is not offered to the operator: no entry is current.
    panel->setExpertMode(false);
    panel->controlAutoCalControlType(true, true);
    // Code 122 is missing from the operator list, so forcing it selects nothing and controlType
    // reports 0.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(panel->controlType(), 0u);

    // controlModeType only enables or disables the mode combo; the two calls check both
    // directions.
    panel->controlModeType(false);
    QVERIFY(!child<QComboBox>("controlModeCombo")->isEnabled());
    panel->controlModeType(true);
    QVERIFY(child<QComboBox>("controlModeCombo")->isEnabled());
}

void TestControlWidget::logoResource()
{
    const QImage logo(QStringLiteral(":/logo-Brelvik-200_40.png"));
    QCOMPARE(logo.size(), QSize(200, 40));
    // The view's width must match the width of the logo resource, so the image fits without
    // scaling.
    QCOMPARE(child<QWidget>("graphicsView")->width(), 200);

    const QString shot = qEnvironmentVariable("BRELVIK_CONTROL_SCREENSHOT");
    // Screenshots are taken only when the variable names a path. Otherwise the test stops at the
    // size checks.
    if (!shot.isEmpty()) {
        for (bool expert : {false, true}) {
            panel->setExpertMode(expert);
            panel->resize(expert ? QSize(1096, 510) : QSize(1120, 580));
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            QString name = shot;
            // The expert grab gets "-expert" before the extension, for example "shot.png" becomes
            // "shot-expert.png". The operator grab keeps the name unchanged.
            name.replace(QLatin1String(".png"),
                         expert ? QLatin1String("-expert.png") : QLatin1String(".png"));
            QVERIFY(panel->grab().save(name));
        }
    }
}

void TestControlWidget::enterAppliesTypedValues_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("setpoint");
    QTest::addColumn<double>("currentLimit");
    // The entry column is a QByteArray because child takes a const char* name. Each row expects
    // only the edited value to become validated and the other to stay at 0.
    QTest::newRow("setpoint") << QByteArray("setpointSpinBox") << "1234" << 1234.0 << 0.0;
    QTest::newRow("current limit") << QByteArray("currentLimSpinBox") << "12.5" << 0.0 << 12.5;
}

// A typed value is visibly not applied until Enter (or OK) applies it.
void TestControlWidget::enterAppliesTypedValues()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, typed);
    QFETCH(double, setpoint);
    QFETCH(double, currentLimit);
    // The panel is shown so that focus and key events actually reach the spin box.
    panel->show();
    auto* box = child<QDoubleSpinBox>(entry.constData());
    QSignalSpy applied(panel, &ControlWidget::controlSetpointValue);
    const QString ownStyle = box->styleSheet();
    box->setFocus();
    // Selecting the whole text first makes the typed characters replace the current value instead
    // of being added to it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    // While an edit waits, the box carries the dynamic property "pending" and a style different
    // from its own.
    QVERIFY(box->property("pending").toBool());
    QVERIFY(box->styleSheet() != ownStyle);
    QCOMPARE(panel->validatedSetpoint(), 0.0);
    QCOMPARE(panel->validatedCurrentLimit(), 0.0);
    QCOMPARE(applied.size(), 0);

    QTest::keyClick(box, Qt::Key_Return);
    // Return emits exactly once, even in the current-limit row, so one signal carries both
    // entries.
    QCOMPARE(applied.size(), 1);
    QCOMPARE(panel->validatedSetpoint(), setpoint);
    QCOMPARE(panel->validatedCurrentLimit(), currentLimit);
    QVERIFY(!box->property("pending").toBool());
    QCOMPARE(box->styleSheet(), ownStyle);
}

void TestControlWidget::setpointLimitedToReportedPower_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<uint>("powerMax");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("sent");
    // With watts and a reported maximum of 2000, both the entry's maximum and the already
    // validated 3000 drop to 2000. A maximum of 0, or a setpoint in volts, keeps the wide range of
    // 200000 and leaves 3000 untouched.
    QTest::newRow("power setpoint above the maximum") << " W" << 2000u << 2000.0 << 2000.0;
    QTest::newRow("unknown maximum") << " W" << 0u << 200000.0 << 3000.0;
    QTest::newRow("voltage setpoint") << " V" << 2000u << 200000.0 << 3000.0;
}

void TestControlWidget::setpointLimitedToReportedPower()
{
    QFETCH(QString, suffix);
    QFETCH(uint, powerMax);
    QFETCH(double, maximum);
    QFETCH(double, sent);
    auto* box = child<QDoubleSpinBox>("setpointSpinBox");
    panel->setSetpointUnit(suffix, 1);
    box->setValue(3000);
    child<QPushButton>("targetConfirmButton")->click();
    // The power maximum arrives after validation, so any clipping has to act on a setpoint that
    // was already validated.
    panel->setPowerMax(powerMax);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(panel->validatedSetpoint(), sent);
    QCOMPARE(box->value(), sent);
    // Values above the maximum are clamped by the spin box itself, so 3000 becomes 2000 in the
    // first row.
    box->setValue(maximum + 1000);
    QCOMPARE(box->value(), maximum);
}

void TestControlWidget::staleValuesAreGreyed()
{
    panel->setStateText("RUNNING");
    panel->setStale(true);
    // When stale, the state field shows "INCONNU" instead of the last state it received.
    QCOMPARE(child<QLineEdit>("softModeLineEdit")->text(), QString("INCONNU"));
    for (const char* name : {"measuresGroupBox", "infosGroupBox"})
        QVERIFY(!child<QGroupBox>(name)->isEnabled());
    QVERIFY(!child<QTextEdit>("critErrorsTextEdit")->isEnabled());
    // The commands stay usable.
    QVERIFY(child<QGroupBox>("controlGroupBox")->isEnabled());
    panel->setStale(false);
    QVERIFY(child<QGroupBox>("measuresGroupBox")->isEnabled());
    // Clearing the stale flag enables both alarm lists again, not only the critical one checked
    // above.
    QVERIFY(child<QTextEdit>("warningsTextEdit")->isEnabled());
}

// Under the mouse each code of the lists says what it means and what to do.
void TestControlWidget::alarmCodesExplainThemselves()
{
    // The panel is shown at a fixed size so the list is laid out and cursorRect gives real
    // viewport coordinates.
    panel->resize(1000, 700);
    panel->show();
    // Each code sits on its own line, so block 1 holds "hvilError".
    panel->setCriticalErrors("internalError\nhvilError\n");
    auto* list = child<QTextEdit>("critErrorsTextEdit");
    QTextCursor second(list->document()->findBlockByNumber(1));
    const QPoint onSecond = list->cursorRect(second).center();
    const QString tip = panel->alarmToolTipAt(list, onSecond);
    QVERIFY2(tip.startsWith("hvilError : ") && tip.contains("HVIL") && tip.contains("Que faire : "),
             qPrintable(tip));
    // This point near the bottom of the viewport lies below both lines, so it must give no tip.
    // The check relies on the list being tall enough for that.
    QVERIFY(panel->alarmToolTipAt(list, QPoint(5, list->viewport()->height() - 5)).isEmpty());
}

// Because QtWidgets is included, QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestControlWidget)
#include "test_controlwidget.moc"
