/*
 * A dialog offering three CAN bitrates, each combo item carrying its settings code as data.
 * SetBitrate preselects an item by code, and GetBitrate reads the current item's code. accept and
 * reject record in acceptedByUser how the dialog closed, which wasAccepted reports.
 */
#include "settings/bitrateselectionwindow.h"

#include "ui_bitrateselectionwindow.h"

BitrateSelectionWindow::BitrateSelectionWindow(QWidget* parent)
    : QDialog(parent), ui(new Ui::BitrateSelectionWindow)
{
    ui->setupUi(this);
    // Rates read the same in every language; the data is the code stored in the settings.
    ui->bitrateComboBox->addItem(QStringLiteral("500kbps"), 3);
    ui->bitrateComboBox->addItem(QStringLiteral("250kbps"), 2);
    ui->bitrateComboBox->addItem(QStringLiteral("125kbps"), 1);
}

BitrateSelectionWindow::~BitrateSelectionWindow()
{
    delete ui;
}

int BitrateSelectionWindow::GetBitrate() const
{
    // With the three items always present, this gives 1, 2 or 3.
    return ui->bitrateComboBox->currentData().toInt();
}

void BitrateSelectionWindow::SetBitrate(int code)
{
    const int index = ui->bitrateComboBox->findData(code);
    if (index >= 0) {
        ui->bitrateComboBox->setCurrentIndex(index);
    }
}

void BitrateSelectionWindow::accept()
{
    // Set before QDialog::accept, so anything reacting to the finished or accepted signals already
    // sees the flag.
    acceptedByUser = true;
    QDialog::accept();
}

void BitrateSelectionWindow::reject()
{
    acceptedByUser = false;
    QDialog::reject();
}
