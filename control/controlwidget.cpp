/*
 * Builds and drives the converter control panel: the mode and control-type choices, the setpoint
 * and current-limit entries, the start, reset and maintenance buttons, the measures, and the three
 * alarm lists. The rest of the program pushes converter data in through the set… methods, while
 * validated entries and button clicks leave as signals. setpointValue and currentLimValue hold the
 * last applied values, and markPendingValues compares the entries against them to highlight
 * unapplied edits. An event filter turns hovering over an alarm line into an explanation from the
 * alarm catalogue and turns Enter in an entry into validation. Expert mode widens the control-type
 * list and shows the second board's rows. A calibration may force a control type and restore the
 * previous one afterwards.
 */
#include "control/controlwidget.h"

#include "ui_controlwidget.h"

#include "control/alarmcatalogue.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>

// The logo is compiled into this static library; its resource must be registered by hand.
static void initControlResources()
{
    // Q_INIT_RESOURCE must be expanded in a function at global namespace scope, which is why this
    // helper sits outside the anonymous namespace. It runs from each constructor.
    Q_INIT_RESOURCE(logo);
}

namespace {

// %1 appears twice and the multi-argument arg fills both places. For example, startStyle gives a
// flat rgb(12, 128, 0) background, and on hover a vertical gradient from that colour at the bottom
// (y1:1) to rgba(188, 225, 188, 255) at the top (y2:0).
QString buttonStyle(const char* base, const char* font, const char* hoverEnd)
{
    return QStringLiteral("QPushButton { background-color: rgb(%1); border: solid 1px#8f8f91; "
                          "border-radius:4px; min-height:25px; font: %2; color:white; "
                          "padding-left:20px; padding-right:20px; } QPushButton:hover { "
                          "background-color: qlineargradient(spread:pad, x1:0.47805, y1:1, "
                          "x2:0.472, y2:0, stop:0 rgba(%1, 255), stop:1 rgba(%3, 255)); }")
        .arg(QLatin1String(base), QLatin1String(font), QLatin1String(hoverEnd));
}

// Green button, shown while the converter is not running.
QString startStyle()
{
    return buttonStyle("12, 128, 0", "bold 16px", "188, 225, 188");
}

// Red button, shown while the state is RUNNING.
QString stopStyle()
{
    return buttonStyle("180, 40, 0", "bold 16px", "225, 202, 188");
}

// Grey button, shown outside the MAINTENANCE and SETTINGS states. It uses a smaller 14 px font
// than the start button.
QString maintenanceIdleStyle()
{
    return buttonStyle("130, 130, 130", "bold 14px", "188, 225, 188");
}

// Orange button, shown in MAINTENANCE or SETTINGS. It uses the same orange as stateStyle uses for
// those states.
QString maintenanceActiveStyle()
{
    return buttonStyle("217, 125, 2", "bold 14px", "225, 202, 188");
}

// Exact, case-sensitive match on the state text. Any other text, including the "INCONNU" that
// setStale writes, gets black, non-bold text.
QString stateStyle(const QString& state)
{
    if (state == QLatin1String("EMERGENCY"))
        return QStringLiteral("background-color: rgb(240, 240, 240); font: bold 20px; "
                              "font-family: Calibri; color: rgb(217, 54, 0);");
    if (state == QLatin1String("RUNNING"))
        return QStringLiteral("background-color: rgb(240, 240, 240); font: bold 20px; "
                              "font-family: Calibri; color: rgb(12, 128, 0);");
    if (state == QLatin1String("MAINTENANCE") || state == QLatin1String("SETTINGS"))
        return QStringLiteral("background-color: rgb(240, 240, 240); font: bold 20px; "
                              "font-family: Calibri; color: rgb(217, 125, 2);");
    return QStringLiteral("background-color: rgb(240, 240, 240); font: 20px; "
                          "font-family: Calibri; color: rgb(0, 0, 0);");
}

// One row of the control-type combo. The text is the untranslated source text, code becomes the
// item's data returned by controlType(), and expertOnly hides the row outside expert mode.
struct ControlTypeItem
{
    const char* text;
    uint32_t code;
    bool expertOnly;
};

// Rows appear in the combo in this order. findData returns the first item with a given code, so
// the codes must stay unique.
const ControlTypeItem kControlTypes[] = {
    {QT_TRANSLATE_NOOP("ControlWidget", "P Low"), 1, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "P High"), 2, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "MPPT Low"), 3, true},
    {QT_TRANSLATE_NOOP("ControlWidget", "MPPT High"), 4, true},
    {QT_TRANSLATE_NOOP("ControlWidget", "I Low"), 5, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "I High"), 6, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "V Low"), 7, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "V High"), 8, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "V High ILim"), 9, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "V Low ILim"), 10, false},
    {QT_TRANSLATE_NOOP("ControlWidget", "Open Loop"), 122, true},
};

// Must equal the "Open Loop" row's code. Otherwise findData returns -1 in
// controlAutoCalControlType and setCurrentIndex(-1) leaves the combo with no selection.
constexpr uint32_t kOpenLoop = 122;
// Must equal the "V Low" row's code, the type a calibration forces when it is not in open loop.
constexpr uint32_t kVLow = 7;
// Used whenever powerMax is 0 or the entry's suffix is not " W".
constexpr double kSetpointMaximum = 200000; // the entry's own limit while no maximum is known
// Replaces the entry's whole style sheet while an edit is unapplied. entryStyle brings back the
// designer's style.
const char kPendingStyle[] = "background-color: rgb(255, 230, 150);";

} // namespace

// Static, so it is shared by every ControlWidget. It holds a combo index, not a code, and is valid
// for the list as it stood when the index was saved.
int ControlWidget::savedControlTypeIndex = 0;

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent), ui(new Ui::ControlWidget)
{
    initControlResources();
    // Must run before any ui-> access, since it creates every child widget.
    ui->setupUi(this);
    // The applied values start at 0, so an entry whose value is not 0 shows as pending until it is
    // validated.
    setpointValue = 0.0;
    currentLimValue = 0.0;

    // The item data 1 and 2 is what converterMode() returns. The combo's text is only for display.
    ui->controlModeCombo->addItem(tr("Buck"), 1u);
    ui->controlModeCombo->addItem(tr("Boost"), 2u);
    // Starts with the operator list. setExpertMode refills the combo when the mode changes.
    fillControlTypes(false);

    setContextMenuPolicy(Qt::CustomContextMenu);
    // Parented to this widget, so Qt deletes the menu, and the actions that belong to it, with the
    // panel.
    menu = new QMenu(this);
    disablePeriodicTxAction = menu->addAction(tr("Désactiver la transmission périodique"));
    disablePeriodicTxAction->setObjectName(QStringLiteral("disablePeriodicTxAction"));
    // Checkable, so each trigger flips the check mark, and triggered passes the new checked state
    // to the connected signal.
    disablePeriodicTxAction->setCheckable(true);
    disableTxModeRequestAction = menu->addAction(tr("Désactiver l'envoi du mode de régulation"));
    disableTxModeRequestAction->setObjectName(QStringLiteral("disableTxModeRequestAction"));
    disableTxModeRequestAction->setCheckable(true);

    connect(ui->startConverterButton, &QPushButton::clicked, this,
            &ControlWidget::startButtonClicked);
    connect(ui->alarmResetButton, &QPushButton::clicked, this, &ControlWidget::alarmButtonClicked);
    // qOverload<> selects the no-argument overload, which reads and sends both entries. The double
    // overload only mirrors a value from the converter.
    connect(ui->targetConfirmButton, &QPushButton::clicked, this,
            qOverload<>(&ControlWidget::targetValidated));
    connect(ui->maintenanceButton, &QPushButton::clicked, this,
            &ControlWidget::maintenanceButtonClicked);
    // clear() and addItem() in fillControlTypes also emit this signal, so the entry's decimals are
    // set again after every refill.
    connect(ui->controlTypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ControlWidget::controlTypeChanged);
    // Saved before any pending highlight is applied, so markPendingValues can restore the entry's
    // original look.
    entryStyle = ui->setpointSpinBox->styleSheet();
    // Each code in the alarm lists explains itself under the mouse.
    for (QTextEdit* list : {ui->critErrorsTextEdit, ui->opErrorsTextEdit, ui->warningsTextEdit})
        list->viewport()->installEventFilter(this);
    // Each entry gets the filter that handles Enter, and each edit re-evaluates the pending
    // highlight.
    for (QDoubleSpinBox* entry : {ui->setpointSpinBox, ui->currentLimSpinBox}) {
        entry->installEventFilter(this);
        connect(entry, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &ControlWidget::markPendingValues);
    }
    // The request carries a position local to this widget, which ShowContextMenu maps to screen
    // coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, &ControlWidget::ShowContextMenu);
    connect(disablePeriodicTxAction, &QAction::triggered, this,
            &ControlWidget::disablePeriodicTxRequest);
    connect(disableTxModeRequestAction, &QAction::triggered, this,
            &ControlWidget::disableTxModeRequest);

    // The operator-mode label, matching setExpertMode(false).
    ui->maintenanceButton->setText(tr("Réglages"));
    // Measures in two columns, the short labels (currents and voltages) beside the long
    // ones (powers and temperatures): the panel then fits a 1024-pixel screen with every
    // button's text whole. The second board's rows come last, so that hiding them in
    // operator mode leaves no gap.
    const std::pair<QWidget*, QWidget*> shortLabelled[] = {
        {ui->label_5, ui->iLowDoubleSpinBox},    {ui->label_6, ui->iHighDoubleSpinBox},
        {ui->label_3, ui->uLowDoubleSpinBox},    {ui->label_4, ui->uHighDoubleSpinBox},
        {ui->label_27, ui->iLowDoubleSpinBox_2}, {ui->label_28, ui->iHighDoubleSpinBox_2},
        {ui->label_25, ui->uLowDoubleSpinBox_2}, {ui->label_26, ui->uHighDoubleSpinBox_2}};
    // The powers and temperatures, which go to the third and fourth columns.
    const std::pair<QWidget*, QWidget*> longLabelled[] = {
        {ui->label_9, ui->pLowSpinBox},     {ui->label_10, ui->pHighSpinBox},
        {ui->label_8, ui->tempInSpinBox},   {ui->label_7, ui->tempOutSpinBox},
        {ui->label_19, ui->tempIn2SpinBox}, {ui->label_20, ui->tempOut2SpinBox}};
    // Each label and field is taken out of the designer's grid before being placed again, so no
    // widget keeps its old cell as well as its new one.
    for (const auto& [label, field] : shortLabelled) {
        ui->measuresLayout->removeWidget(label);
        ui->measuresLayout->removeWidget(field);
    }
    for (const auto& [label, field] : longLabelled) {
        ui->measuresLayout->removeWidget(label);
        ui->measuresLayout->removeWidget(field);
    }
    // The short rows fill rows 0 to 7 in columns 0 and 1, and the long rows fill rows 0 to 5 in
    // columns 2 and 3.
    int row = 0;
    for (const auto& [label, field] : shortLabelled) {
        ui->measuresLayout->addWidget(label, row, 0);
        ui->measuresLayout->addWidget(field, row++, 1);
    }
    row = 0;
    for (const auto& [label, field] : longLabelled) {
        ui->measuresLayout->addWidget(label, row, 2);
        ui->measuresLayout->addWidget(field, row++, 3);
    }
    // The powers' range (nine digits) would size their boxes for numbers no converter
    // reaches: every measure may narrow to what a current needs.
    const int measureWidth = ui->iLowDoubleSpinBox->minimumSizeHint().width();
    // Uses the width the I Low box asks for, measured once before any box is narrowed.
    for (const auto& [label, field] : shortLabelled)
        field->setMinimumWidth(measureWidth);
    for (const auto& [label, field] : longLabelled)
        field->setMinimumWidth(measureWidth);
    // The start button never narrower than its longer text in its style's bold 16 px
    // between 20 px paddings and a 1 px border.
    QFont buttonFont = ui->startConverterButton->font();
    // Pixel size and weight mirror the "bold 16px" of startStyle and stopStyle, so the measurement
    // matches what is drawn.
    buttonFont.setPixelSize(16);
    buttonFont.setBold(true);
    const QFontMetrics metrics(buttonFont);
    int startWidth = ui->startConverterButton->minimumWidth();
    for (const QString& text : {tr("Démarrer le convertisseur"), tr("Arrêter le convertisseur")})
        startWidth = std::max(startWidth, metrics.horizontalAdvance(text) + 2 * 20 + 2);
    ui->startConverterButton->setMinimumWidth(startWidth);
    // Space or Enter on a focused button would start the converter by one stray key: the
    // keyboard reaches it only through the window's Ctrl+Shift+S.
    ui->startConverterButton->setFocusPolicy(Qt::NoFocus);
    ui->startConverterButton->setToolTip(tr("Démarrer ou arrêter le convertisseur (Ctrl+Maj+S)"));
    // Hidden in operator mode, which the panel starts in, so the second board's rows are not shown
    // at first.
    showSecondBoard(false);
    // The form has no indicator style yet, so the first state is applied unconditionally.
    comOk = true;
    // Sets the red "OFF" indicator and its accessible description.
    setCommunication(false);
    expertMode = false;
    // The first field in the form is a display; the operator starts at the commands.
    ui->controlModeCombo->setFocus();
}

// ui was allocated with new and has no parent, so it is deleted by hand. The widgets it points to
// belong to this widget.
ControlWidget::~ControlWidget()
{
    delete ui;
}

// Returns 1 or 2 from the item data, or 0 if the combo has no current item.
uint32_t ControlWidget::converterMode() const
{
    return ui->controlModeCombo->currentData().toUInt();
}

// An invalid QVariant, as when the combo is empty, converts to 0, a code no row uses.
uint32_t ControlWidget::controlType() const
{
    return ui->controlTypeCombo->currentData().toUInt();
}

// Clearing drops the current selection: after a refill, the first item listed is the one selected.
void ControlWidget::fillControlTypes(bool expert)
{
    ui->controlTypeCombo->clear();
    for (const ControlTypeItem& item : kControlTypes) {
        if (expert || !item.expertOnly)
            ui->controlTypeCombo->addItem(tr(item.text), item.code);
    }
}

// Toggles the four measures of each board's second set and their labels. The layout places them
// last, so hiding them leaves no hole.
void ControlWidget::showSecondBoard(bool visible)
{
    QWidget* const widgets[] = {ui->iLowDoubleSpinBox_2,
                                ui->iHighDoubleSpinBox_2,
                                ui->uLowDoubleSpinBox_2,
                                ui->uHighDoubleSpinBox_2,
                                ui->label_27,
                                ui->label_28,
                                ui->label_25,
                                ui->label_26};
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

// Refilling resets the control type to the first listed item, which triggers controlTypeChanged
// for that item.
void ControlWidget::setExpertMode(bool flag)
{
    fillControlTypes(flag);
    ui->maintenanceButton->setText(flag ? tr("Maintenance") : tr("Réglages"));
    expertMode = flag;
    showSecondBoard(flag);
}

// The style is chosen from the same text that is displayed, so the colour always matches the state
// shown.
void ControlWidget::setStateText(const QString& text)
{
    ui->softModeLineEdit->setStyleSheet(stateStyle(text));
    ui->softModeLineEdit->setText(text);
}

// Only MAINTENANCE and SETTINGS light the button. Every other state gets the grey style.
void ControlWidget::setMaintenanceButtonState(const QString& text)
{
    const bool active = text == QLatin1String("MAINTENANCE") || text == QLatin1String("SETTINGS");
    ui->maintenanceButton->setStyleSheet(active ? maintenanceActiveStyle()
                                                : maintenanceIdleStyle());
}

// Only RUNNING turns the button into a stop button. Any other state, including an unknown one,
// offers start.
void ControlWidget::setStartButtonState(const QString& text)
{
    if (text == QLatin1String("RUNNING")) {
        ui->startConverterButton->setStyleSheet(stopStyle());
        ui->startConverterButton->setText(tr("Arrêter le convertisseur"));
    } else {
        ui->startConverterButton->setStyleSheet(startStyle());
        ui->startConverterButton->setText(tr("Démarrer le convertisseur"));
    }
}

void ControlWidget::setConverterModeText(const QString& text)
{
    ui->controlModeLinEdit->setText(text);
}

void ControlWidget::setControlTypeText(const QString& text)
{
    ui->controlTypeLineEdit->setText(text);
}

// Suffix and decimals are set only when they differ. setDecimals rounds the shown value, so
// setValue comes last to keep the received precision.
void ControlWidget::setSetpoint(double value, const QString& suffix, int decimals)
{
    QDoubleSpinBox* box = ui->actualSetpointSpinBox;
    if (box->suffix() != suffix)
        box->setSuffix(suffix);
    if (box->decimals() != decimals)
        box->setDecimals(decimals);
    box->setValue(value);
}

// The suffix check in applySetpointLimit compares against " W" with a leading space, so callers
// must pass the unit in that exact form.
void ControlWidget::setSetpointUnit(const QString& suffix, double step)
{
    QDoubleSpinBox* box = ui->setpointSpinBox;
    if (box->suffix() != suffix) {
        // A new unit starts from a validated 0, never from a number meant in another unit.
        box->setSuffix(suffix);
        box->setValue(0);
        // Clicking goes through targetValidated(), which emits the setpoint of 0 and, together
        // with it, the current limit entry's present value.
        ui->targetConfirmButton->click();
    }
    if (box->singleStep() != step)
        box->setSingleStep(step);
    applySetpointLimit();
}

// For example, with powerMax 5000 and the " W" suffix, the entry's maximum becomes 5000.
// setMaximum pulls a larger shown value down to 5000, and an applied 6000 is lowered to 5000 and
// sent again.
void ControlWidget::applySetpointLimit()
{
    QDoubleSpinBox* box = ui->setpointSpinBox;
    // powerMax 0 means the converter announced no maximum, so the fixed limit applies.
    const bool limited = powerMax > 0 && box->suffix() == QLatin1String(" W");
    const double maximum = limited ? double(powerMax) : kSetpointMaximum;
    if (box->maximum() != maximum) {
        box->setMaximum(maximum);
        // The tooltip is set only when the maximum changes, and is cleared while no power limit
        // applies.
        box->setToolTip(limited ? tr("Au plus %1 W : la puissance maximale annoncée par le "
                                     "convertisseur.")
                                      .arg(powerMax)
                                : QString());
    }
    // What is sent never exceeds what the entry can show.
    if (setpointValue > maximum) {
        setpointValue = maximum;
        emit controlSetpointValue(setpointValue);
    }
    // The entry's value may have been clamped above, so its pending state is checked again.
    markPendingValues();
}

// Compares each entry with its last applied value. For example, applied 100 while the box shows
// 120 turns the box yellow, with a status tip, until Enter or OK. The style is written only on
// change, and the state is also exposed as the dynamic "pending" property.
void ControlWidget::markPendingValues()
{
    const std::pair<QDoubleSpinBox*, double> entries[] = {{ui->setpointSpinBox, setpointValue},
                                                          {ui->currentLimSpinBox, currentLimValue}};
    for (const auto& [box, applied] : entries) {
        const bool pending = box->value() != applied;
        const QString style = pending ? QLatin1String(kPendingStyle) : entryStyle;
        if (box->styleSheet() != style) {
            box->setStyleSheet(style);
            box->setStatusTip(pending ? tr("Valeur saisie non appliquée : Entrée ou OK pour "
                                           "l'appliquer.")
                                      : QString());
        }
        box->setProperty("pending", pending);
    }
}

// The cursor for a point below the last line still lands on a block. Such a point is rejected only
// when it is outside the cursor's rectangle, widened by 2 px, and that block is empty.
QString ControlWidget::alarmToolTipAt(QTextEdit* list, const QPoint& point) const
{
    const QTextCursor cursor = list->cursorForPosition(point);
    // Only over the line's text, not the empty space after the last line.
    if (!list->cursorRect(cursor).adjusted(-2, -2, 2, 2).contains(point) &&
        cursor.block().text().isEmpty())
        return QString();
    // Surrounding spaces are trimmed, so a line reading " hvilError " still finds its entry. A
    // line that is not a known code gives an empty tip.
    return alarmToolTip(cursor.block().text().trimmed());
}

// It filters two kinds of objects: the viewports of the three alarm lists, for tooltips, and the
// two entries, for Enter.
bool ControlWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        for (QTextEdit* list :
             {ui->critErrorsTextEdit, ui->opErrorsTextEdit, ui->warningsTextEdit}) {
            if (watched != list->viewport())
                continue;
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = alarmToolTipAt(list, help->pos());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, list->viewport());
            // A tooltip event on an alarm list's viewport is always consumed. An empty tip hides
            // any tooltip left from another line.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == ui->setpointSpinBox || watched == ui->currentLimSpinBox)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Commits text that is typed but not yet interpreted, so that value() returns what the
            // operator sees.
            static_cast<QDoubleSpinBox*>(watched)->interpretText();
            targetValidated();
            // Consumed, so Enter neither reaches the spin box nor activates another button.
            return true;
        }
    }
    // Every other event, and Enter on other objects, keeps the base handling.
    return QWidget::eventFilter(watched, event);
}

void ControlWidget::setClamp(const QString& text)
{
    ui->clampStatuslineEdit->setText(text);
}

// Returning early on an identical text keeps the cursor and tooltip as they are.
void ControlWidget::setLimitation(const QString& text)
{
    if (ui->limitationLineEdit->text() == text)
        return;
    ui->limitationLineEdit->setText(text);
    // Several limitations may not fit: show their beginning and the whole list on hover.
    ui->limitationLineEdit->setCursorPosition(0);
    ui->limitationLineEdit->setToolTip(text);
}

void ControlWidget::setCurrentLimit(double value, int decimals)
{
    if (ui->actualCurrentLimSpinBox->decimals() != decimals)
        ui->actualCurrentLimSpinBox->setDecimals(decimals);
    ui->actualCurrentLimSpinBox->setValue(value);
}

void ControlWidget::setPowerMax(uint32_t watts)
{
    // The label is refreshed on every call, and the setpoint limit only when the value changes. 0
    // is shown as not available and removes the W limit.
    ui->pMax->setText(watts == 0 ? tr("Not available") : QString::number(watts));
    if (powerMax != watts) {
        powerMax = watts;
        applySetpointLimit();
    }
}

void ControlWidget::setCurrents(double iLow, double iHigh, double iLow2, double iHigh2)
{
    ui->iLowDoubleSpinBox->setValue(iLow);
    ui->iHighDoubleSpinBox->setValue(iHigh);
    ui->iLowDoubleSpinBox_2->setValue(iLow2);
    ui->iHighDoubleSpinBox_2->setValue(iHigh2);
}

// The value is clamped to each box's maximum before the int cast, so the box never receives a
// negative number.
void ControlWidget::setPowers(uint32_t pLow, uint32_t pHigh)
{
    // Clipped here: an unsigned value above INT_MAX would otherwise turn negative.
    ui->pLowSpinBox->setValue(int(std::min<uint32_t>(pLow, uint32_t(ui->pLowSpinBox->maximum()))));
    ui->pHighSpinBox->setValue(
        int(std::min<uint32_t>(pHigh, uint32_t(ui->pHighSpinBox->maximum()))));
}

void ControlWidget::setTemperatures(int in, int out, int in2, int out2)
{
    ui->tempInSpinBox->setValue(in);
    ui->tempOutSpinBox->setValue(out);
    ui->tempIn2SpinBox->setValue(in2);
    ui->tempOut2SpinBox->setValue(out2);
}

// Without a double product, the second set of voltages is greyed out and shows 0, whatever values
// the caller passed.
void ControlWidget::setVoltages(double vLow, double vHigh, double vLow2, double vHigh2,
                                bool doubleProduct)
{
    ui->uLowDoubleSpinBox->setValue(vLow);
    ui->uHighDoubleSpinBox->setValue(vHigh);
    ui->uLowDoubleSpinBox_2->setEnabled(doubleProduct);
    ui->uHighDoubleSpinBox_2->setEnabled(doubleProduct);
    ui->uLowDoubleSpinBox_2->setValue(doubleProduct ? vLow2 : 0.0);
    ui->uHighDoubleSpinBox_2->setValue(doubleProduct ? vHigh2 : 0.0);
}

// Rewriting an unchanged list would scroll it back to the top under the operator's eyes.
static void setPlainTextIfChanged(QTextEdit* edit, const QString& text)
{
    // Comparing the whole text costs one string build per update, and keeps an unchanged list
    // where the operator has scrolled it.
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

void ControlWidget::setCriticalErrors(const QString& text)
{
    setPlainTextIfChanged(ui->critErrorsTextEdit, text);
}

void ControlWidget::setOperatingErrors(const QString& text)
{
    setPlainTextIfChanged(ui->opErrorsTextEdit, text);
}

void ControlWidget::setWarnings(const QString& text)
{
    setPlainTextIfChanged(ui->warningsTextEdit, text);
}

// Unchanged input does nothing, which is why the constructor first sets comOk to the opposite
// value.
void ControlWidget::setCommunication(bool on)
{
    if (comOk == on)
        return;
    comOk = on;
    if (on) {
        ui->comLed->setStyleSheet(
            QStringLiteral("QPushButton { background-color: rgb(0, 255, 0)}"));
        ui->comLed->setText(tr("ON"));
    } else {
        ui->comLed->setStyleSheet(
            QStringLiteral("QPushButton { background-color: rgb(255, 0, 0)}"));
        ui->comLed->setText(tr("OFF"));
    }
    // The button's accessible name is its label, so its state goes into the description.
    ui->comLed->setAccessibleDescription(ui->comLed->text());
}

// Going through click() emits clicked as a mouse press would, so startButtonClicked runs even
// though the button never takes focus.
void ControlWidget::clickStartButton()
{
    ui->startConverterButton->click();
}

// Greys out every displayed value while the data is stale. Leaving the stale state does not
// restore the state text, so that text waits for the next setStateText.
void ControlWidget::setStale(bool on)
{
    if (stale == on)
        return;
    stale = on;
    QWidget* const values[] = {ui->infosGroupBox, ui->measuresGroupBox, ui->critErrorsTextEdit,
                               ui->opErrorsTextEdit, ui->warningsTextEdit};
    for (QWidget* w : values)
        w->setEnabled(!on);
    if (on)
        setStateText(tr("INCONNU"));
}

// popup() returns at once. The checked actions report their state through their own triggered
// connections.
void ControlWidget::ShowContextMenu(QPoint point)
{
    menu->popup(mapToGlobal(point));
}

// Both entries are always sent together: the setpoint first, then the current limit. Each is
// stored before it is emitted, so markPendingValues clears both highlights.
void ControlWidget::targetValidated()
{
    setpointValue = ui->setpointSpinBox->value();
    emit controlSetpointValue(setpointValue);
    currentLimValue = ui->currentLimSpinBox->value();
    emit controlCurrentLimValue(currentLimValue);
    markPendingValues();
}

// Mirrors a setpoint received from the converter without emitting it back. The entry is updated to
// the new value, so it is not marked pending.
void ControlWidget::targetValidated(double setpoint)
{
    setpointValue = setpoint;
    ui->setpointSpinBox->setValue(setpoint);
    markPendingValues();
}

// Open loop gets 2 decimals, every other type 0. setDecimals rounds the value, so leaving open
// loop turns, for example, 12.34 into 12, and the change is marked pending.
void ControlWidget::controlTypeChanged()
{
    ui->setpointSpinBox->setDecimals(controlType() == kOpenLoop ? 2 : 0);
}

// For example, if the operator is on "I Low", a calibration forces V Low or Open Loop and saves
// the "I Low" index. A second start keeps that saved index, and the end of the calibration
// restores "I Low". An end without a start does nothing.
void ControlWidget::controlAutoCalControlType(bool setAutoCalModeEn, bool openLoop)
{
    if (setAutoCalModeEn) {
        // A calibration started again while its type is still forced must not take that
        // forced type for the operator's own.
        if (!calibrationForcesType)
            savedControlTypeIndex = ui->controlTypeCombo->currentIndex();
        calibrationForcesType = true;
        ui->controlTypeCombo->setCurrentIndex(
            ui->controlTypeCombo->findData(openLoop ? kOpenLoop : kVLow));
    } else if (calibrationForcesType) {
        calibrationForcesType = false;
        ui->controlTypeCombo->setCurrentIndex(savedControlTypeIndex);
    }
}

// Only enables or disables the mode combo. Its selection is left untouched.
void ControlWidget::controlModeType(bool enable)
{
    ui->controlModeCombo->setEnabled(enable);
}
