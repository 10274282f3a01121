/*
 * Wraps a generated form with a status label, a progress bar and a Cancel button. The caller sets
 * the text and the range in parameters, then feeds counts of parameters done, and listens for
 * cancelRequested. The getters read the same widgets back, so the shown state can be checked.
 */
#include "parameters/parametersstatuswindow.h"

#include "ui_parametersstatuswindow.h"

ParametersStatusWindow::ParametersStatusWindow(QWidget* parent)
    : QWidget(parent), ui(new Ui::ParametersStatusWindow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Shown during a transfer only; it must not keep the program alive once the main
    // window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(ui->cancelButton, &QPushButton::clicked, this, [this] {
        // Disabled before emitting, so repeated clicks send one cancellation until armCancel
        // enables the button again.
        ui->cancelButton->setEnabled(false);
        emit cancelRequested();
    });
}

void ParametersStatusWindow::armCancel()
{
    ui->cancelButton->setEnabled(true);
}

ParametersStatusWindow::~ParametersStatusWindow()
{
    delete ui;
}

void ParametersStatusWindow::setStatusText(const QString& text)
{
    ui->statusLabel->setText(text);
}

void ParametersStatusWindow::setProgress(int value)
{
    // Clamped to the bar's range: 30 done on a 0..25 bar shows 25 instead of going out of range.
    ui->progressBar->setValue(
        qBound(ui->progressBar->minimum(), value, ui->progressBar->maximum()));
}

void ParametersStatusWindow::setProgressRange(int total)
{
    // At least 1, so a total of 0 gives 0..1 rather than 0..0, which QProgressBar draws as a busy
    // indicator.
    ui->progressBar->setRange(0, qMax(1, total));
    ui->progressBar->setValue(0);
}

QString ParametersStatusWindow::statusText() const
{
    return ui->statusLabel->text();
}

int ParametersStatusWindow::progress() const
{
    return ui->progressBar->value();
}

int ParametersStatusWindow::progressMaximum() const
{
    return ui->progressBar->maximum();
}
