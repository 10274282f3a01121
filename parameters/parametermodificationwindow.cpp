#include "parameters/parametermodificationwindow.h"

#include "ui_parametermodificationwindow.h"

#include "parameters/parametertable.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <limits>

ParameterModificationWindow::ParameterModificationWindow(QWidget* parent)
    : QWidget(parent), ui(new Ui::ParameterModificationWindow)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    // A tool window of the main one: left open, it must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The full signed range, so that every 32-bit value the converter holds can be shown
    // and written back unchanged.
    ui->valueSpinBox->setMinimum(std::numeric_limits<int>::min());
    ui->valueSpinBox->clear();
    // "Modifier" writes what the field shows: never while it shows nothing, which would be
    // written as 0.
    ui->updateButton->setEnabled(false);
    // Typing goes through the edit's signal (the spin box says nothing when the user empties
    // it), the arrows through the spin box's; changes made here call updateWriteButton.
    connect(ui->valueSpinBox->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &ParameterModificationWindow::updateWriteButton);
    connect(ui->valueSpinBox, &QSpinBox::textChanged, this,
            &ParameterModificationWindow::updateWriteButton);
    connect(ui->saveButton, &QPushButton::clicked, this,
            &ParameterModificationWindow::SaveParameterRequest);
    connect(ui->readButton, &QPushButton::clicked, this,
            &ParameterModificationWindow::readButtonPressed);
    connect(ui->updateButton, &QPushButton::clicked, this,
            &ParameterModificationWindow::updateButtonPressed);
    connect(ui->closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

ParameterModificationWindow::~ParameterModificationWindow()
{
    delete ui;
}

void ParameterModificationWindow::setExpertMode(bool on)
{
    expertMode = on;
    ui->paramComboBox->clear();
    const ParameterMap& table = on ? ParameterTable : BasicParameterTable;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        ui->paramComboBox->addItem(it.value().name, it.key());
}

void ParameterModificationWindow::setUnit(const QString& text)
{
    ui->valueSpinBox->setValue(0);
    ui->valueSpinBox->clear();
    ui->unit->setText(text);
    updateWriteButton();
}

uint32_t ParameterModificationWindow::currentId() const
{
    return ui->paramComboBox->currentData().toUInt();
}

void ParameterModificationWindow::readButtonPressed()
{
    if (ui->paramComboBox->currentIndex() >= 0)
        emit ReadParamRequest(currentId());
}

void ParameterModificationWindow::updateWriteButton()
{
    ui->updateButton->setEnabled(ui->paramComboBox->currentIndex() >= 0 &&
                                 !ui->valueSpinBox->cleanText().isEmpty() &&
                                 ui->valueSpinBox->hasAcceptableInput());
}

void ParameterModificationWindow::updateButtonPressed()
{
    updateWriteButton();
    if (ui->updateButton->isEnabled())
        emit UpdateParameterRequest(currentId(), uint32_t(ui->valueSpinBox->value()));
}

void ParameterModificationWindow::on_paramComboBox_currentIndexChanged(const QString& text)
{
    emit UpdateUnitFieldRequest(text);
}

void ParameterModificationWindow::showResult(uint32_t id, uint32_t value, bool ok)
{
    if (!ok) {
        // What the field showed may no longer be what the converter holds.
        ui->valueSpinBox->clear();
        updateWriteButton();
        showError(tr("Erreur"),
                  tr("Une erreur est apparue. Vérifiez que le convertisseur est en mode "
                     "Réglage/Maintenance."));
        return;
    }
    const int index = ui->paramComboBox->findData(id);
    if (index >= 0)
        ui->paramComboBox->setCurrentIndex(index);
    ui->valueSpinBox->setValue(int32_t(value));
    updateWriteButton();
}

void ParameterModificationWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    event->accept();
}

void ParameterModificationWindow::showError(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box.exec();
}
