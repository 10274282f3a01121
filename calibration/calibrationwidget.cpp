/*
 * Presents the calibration screen built from the designer form and exposes it through plain
 * accessors: the selected measure, target and variant as item data, the typed true values, and
 * readings pushed in from status frames. The constructor connects each button's click to one of
 * the widget's own members, and setStep and enableTargetSelection open and close the groups for
 * each step of the procedure. Values that arrive with every frame are compared with what is on
 * screen first. Unchanged readings, state text and button labels therefore redo no formatting or
 * style sheets.
 */
#include "calibration/calibrationwidget.h"

#include "ui_calibrationwidget.h"

namespace {

// Control type for which the setpoint box shows two decimals; every other type shows none.
const uint32_t kOpenLoop = 122;

const char* const kStartStyle =
    "QPushButton { background-color: rgb(12, 128, 0); border: solid 1px#8f8f91; "
    "border-radius:4px; min-height:45px; font: bold 16px; color:white; padding-left:20px; "
    "padding-right:20px; } QPushButton:hover { background-color: qlineargradient(spread:pad, "
    "x1:0.47805, y1:1, x2:0.472, y2:0, stop:0 rgba(12, 128, 0, 255), stop:1 rgba(188, 225, "
    "188, 255)); }";
const char* const kStopStyle =
    "QPushButton { background-color: rgb(180, 40, 0); border: solid 1px#8f8f91; "
    "border-radius:4px; min-height:45px; font: bold 16px; color:white; padding-left:20px; "
    "padding-right:20px; } QPushButton:hover { background-color: qlineargradient(spread:pad, "
    "x1:0.47805, y1:1, x2:0.472, y2:0, stop:0 rgba(180, 40, 0, 255), stop:1 rgba(225, 202, "
    "188, 255)); }";

// EMERGENCY, RUNNING and MAINTENANCE get bold text with their own colour; any other text stays
// plain black on the same background.
QString stateStyle(const QString& text)
{
    const char* weightAndColour = "font: 16px; font-family: Calibri; color: rgb(0, 0, 0);";
    if (text == QLatin1String("EMERGENCY"))
        weightAndColour = "font: bold 16px; font-family: Calibri; color: rgb(217, 54, 0);";
    else if (text == QLatin1String("RUNNING"))
        weightAndColour = "font: bold 16px; font-family: Calibri; color: rgb(12, 128, 0);";
    else if (text == QLatin1String("MAINTENANCE"))
        weightAndColour = "font: bold 16px; font-family: Calibri; color: rgb(217, 125, 2);";
    return QLatin1String("background-color: rgb(240, 240, 240); ") + QLatin1String(weightAndColour);
}

} // namespace

CalibrationWidget::CalibrationWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::CalibrationWidget)
{
    ui->setupUi(this);
    // Disabled only once their children exist: a widget created inside a disabled group gets
    // no accessible interface of its own kind, and assistive tools announce it as a nameless
    // filler.
    ui->measure1Box->setEnabled(false);
    ui->measure2Box->setEnabled(false);
    // Item data equals the row, so selectedMeasure returns measure indices 0..3 (V High, V Low, I
    // High, I Low) and productSelect returns the Variant values 0 and 1; the target box gets data
    // 0..2 on its first three rows.
    ui->measureComboBox->setItemData(0, 0);
    ui->measureComboBox->setItemData(1, 1);
    ui->measureComboBox->setItemData(2, 2);
    ui->measureComboBox->setItemData(3, 3);
    ui->measureComboBox_2->setItemData(0, 0);
    ui->measureComboBox_2->setItemData(1, 1);
    ui->measureComboBox_2->setItemData(2, 2);
    ui->productSelect->setItemData(0, 0);
    ui->productSelect->setItemData(1, 1);
    // The line edit's style sheet is still empty here, so setState passes its early return and
    // styles the designer's initial text.
    setState(ui->softModeLineEdit->text());

    connect(ui->measureSelectButton, &QPushButton::clicked, this,
            &CalibrationWidget::selectMeasureToCalibrate);
    connect(ui->measureSelectButton_2, &QPushButton::clicked, this,
            &CalibrationWidget::selectCalibrationType);
    // Both point buttons reach the same member, which therefore cannot tell by itself which point
    // was validated.
    connect(ui->measure1Button, &QPushButton::clicked, this, &CalibrationWidget::measureValidated);
    connect(ui->measure2Button, &QPushButton::clicked, this, &CalibrationWidget::measureValidated);
    connect(ui->finishButton, &QPushButton::clicked, this, &CalibrationWidget::endOfCalibration);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CalibrationWidget::cancel);
    connect(ui->startConverterButton, &QPushButton::clicked, this,
            &CalibrationWidget::startConverterButtonClicked);
    connect(ui->setpointConfirmButton, &QPushButton::clicked, this,
            &CalibrationWidget::sendCalibrationSetpointValue);
}

CalibrationWidget::~CalibrationWidget()
{
    delete ui;
}

int CalibrationWidget::selectedMeasure() const
{
    // With no current item currentData is invalid and toInt gives 0, the same as the first row.
    return ui->measureComboBox->currentData().toInt();
}

int CalibrationWidget::selectedTarget() const
{
    return ui->measureComboBox_2->currentData().toInt();
}

int CalibrationWidget::selectedVariant() const
{
    return ui->productSelect->currentData().toInt();
}

void CalibrationWidget::selectTarget(int data)
{
    // A value absent from the box gives -1 and leaves the current choice unchanged.
    const int index = ui->measureComboBox_2->findData(data);
    if (index >= 0)
        ui->measureComboBox_2->setCurrentIndex(index);
}

void CalibrationWidget::setStep(bool enable, int step)
{
    switch (step) {
    case StepSelection:
        // Reopening selection also closes target selection and both point groups, so a new attempt
        // starts from the measure alone.
        if (enable) {
            ui->measureSelectBox->setEnabled(true);
            ui->measureComboBox->setEnabled(true);
            ui->measureSelectButton->setEnabled(true);
            ui->measureComboBox_2->setEnabled(false);
            ui->measureSelectButton_2->setEnabled(false);
            ui->measure1Box->setEnabled(false);
            ui->measure2Box->setEnabled(false);
        } else {
            // Closing selection also disables the finish button; the point groups keep their
            // state.
            ui->measureSelectBox->setEnabled(false);
            ui->finishButton->setEnabled(false);
        }
        break;
    case StepFirstPoint:
        ui->measure1Box->setEnabled(enable);
        break;
    case StepSecondPoint:
        ui->measure2Box->setEnabled(enable);
        // Closing the second point is what opens the finish button.
        if (!enable)
            ui->finishButton->setEnabled(true);
        break;
    case StepFinish:
        ui->finishButton->setEnabled(enable);
        break;
    // Any other step value is ignored.
    default:
        break;
    }
}

void CalibrationWidget::enableTargetSelection(bool enable)
{
    // The measure choice is locked whatever `enable` says; only setStep(true, StepSelection)
    // reopens it.
    ui->measureComboBox->setEnabled(false);
    ui->measureSelectButton->setEnabled(false);
    ui->measureComboBox_2->setEnabled(enable);
    ui->measureSelectButton_2->setEnabled(enable);
}

double CalibrationWidget::firstRealValue() const
{
    return ui->inputMeasure1->value();
}

double CalibrationWidget::secondRealValue() const
{
    return ui->inputMeasure2->value();
}

bool CalibrationWidget::isDoubleProduct() const
{
    return ui->doubleProductCheckBox->isChecked();
}

void CalibrationWidget::setDoubleProduct(bool doubleProduct)
{
    ui->doubleProductCheckBox->setChecked(doubleProduct);
}

void CalibrationWidget::setPowers(uint32_t pLow, uint32_t pHigh)
{
    // Clamped before the cast to int: 4000000000 would otherwise turn negative, here it shows as
    // 999999999.
    readings.pLow = int(qMin<uint32_t>(pLow, 999999999u));
    readings.pHigh = int(qMin<uint32_t>(pHigh, 999999999u));
    // Stored in any case; a hidden screen catches up in showEvent.
    if (isVisible())
        showReadings();
}

void CalibrationWidget::setVoltages(double vLow, double vHigh)
{
    readings.vLow = vLow;
    readings.vHigh = vHigh;
    if (isVisible())
        showReadings();
}

void CalibrationWidget::setCurrents(double iLow, double iHigh)
{
    readings.iLow = iLow;
    readings.iHigh = iHigh;
    if (isVisible())
        showReadings();
}

void CalibrationWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Readings may have arrived while the screen was hidden.
    showReadings();
}

void CalibrationWidget::showReadings()
{
    // Compared with what was last put on screen: a spin box re-formats its text at every
    // setValue, changed or not.
    auto show = [](auto* box, auto value, auto& onScreen) {
        // Each value is compared with its last shown copy and the copy is updated before setValue,
        // so a box is only touched when its value differs.
        if (onScreen != value) {
            onScreen = value;
            box->setValue(value);
        }
    };
    show(ui->pLowSpinBox, readings.pLow, shownReadings.pLow);
    show(ui->pHighSpinBox, readings.pHigh, shownReadings.pHigh);
    show(ui->uLowDoubleSpinBox, readings.vLow, shownReadings.vLow);
    show(ui->uHighDoubleSpinBox, readings.vHigh, shownReadings.vHigh);
    show(ui->iLowDoubleSpinBox, readings.iLow, shownReadings.iLow);
    show(ui->iHighDoubleSpinBox, readings.iHigh, shownReadings.iHigh);
}

void CalibrationWidget::setState(const QString& text)
{
    // The state comes with every status frame; a style sheet is only worth redoing on a change.
    if (ui->softModeLineEdit->text() == text && !ui->softModeLineEdit->styleSheet().isEmpty())
        return;
    ui->softModeLineEdit->setText(text);
    ui->softModeLineEdit->setStyleSheet(stateStyle(text));
}

void CalibrationWidget::setControlMode(const QString& text)
{
    ui->controlModeLinEdit->setText(text);
}

QString CalibrationWidget::controlMode() const
{
    return ui->controlModeLinEdit->text();
}

void CalibrationWidget::setControlType(const QString& text)
{
    ui->controlTypeLineEdit->setText(text);
}

void CalibrationWidget::updateStartButton(const QString& text)
{
    const bool running = text == QLatin1String("RUNNING");
    // Any state text other than RUNNING offers to start.
    const QString label =
        running ? tr("Arrêter le convertisseur") : tr("Démarrer le convertisseur");
    // Compared with the translated label, so the style sheet is only replaced when the running
    // state flips.
    if (ui->startConverterButton->text() == label)
        return;
    ui->startConverterButton->setText(label);
    ui->startConverterButton->setStyleSheet(QLatin1String(running ? kStopStyle : kStartStyle));
}

void CalibrationWidget::setActualSetpoint(double value, const QString& suffix, int decimals)
{
    QDoubleSpinBox* box = ui->actualSetpointSpinBox;
    // The suffix is only replaced when it differs, to spare a re-format of the text.
    if (box->suffix() != suffix)
        box->setSuffix(suffix);
    // Decimals go before the value because the spin box rounds each value to its current decimals;
    // the other order would lose digits when the decimals rise.
    box->setDecimals(decimals);
    box->setValue(value);
}

void CalibrationWidget::setSetpointUnit(const QString& suffix, double step)
{
    QDoubleSpinBox* box = ui->setpointSpinBox;
    if (box->suffix() != suffix) {
        box->setSuffix(suffix);
        // A new unit resets the value to 0, so a number typed for the old unit is not sent under
        // the new one; the single step is updated in any case.
        box->setValue(0);
    }
    box->setSingleStep(step);
}

void CalibrationWidget::updateSetpointDecimals(uint32_t controlType)
{
    // Only on a change of type, so that a value being typed keeps its decimals.
    if (controlType == lastControlType)
        return;
    lastControlType = controlType;
    // kOpenLoop gives 2 decimals, any other type 0.
    ui->setpointSpinBox->setDecimals(controlType == kOpenLoop ? 2 : 0);
}

void CalibrationWidget::sendCalibrationSetpointValue()
{
    // Sends what the box holds at the click, not a value the controller last pushed in through
    // updateSetpointValue.
    emit calibrationSetpointValue(ui->setpointSpinBox->value());
}

void CalibrationWidget::updateSetpointValue(double consigneValue)
{
    // Setting the box does not press the confirm button, so this emits no
    // calibrationSetpointValue.
    ui->setpointSpinBox->setValue(consigneValue);
}
