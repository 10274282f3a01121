/*
 * Dialog around a generated form whose address edit starts at 0; accept and reject record the
 * choice before closing, so wasAccepted reports it after the dialog ends.
 */
#include "settings/addresswindow.h"

#include "ui_addresswindow.h"

AddressWindow::AddressWindow(QWidget* parent) : QDialog(parent), ui(new Ui::AddressWindow)
{
    ui->setupUi(this);
    ui->addressEdit->SetValue(0);
}

AddressWindow::~AddressWindow()
{
    delete ui;
}

uint32_t AddressWindow::GetValue() const
{
    return ui->addressEdit->GetValue();
}

void AddressWindow::SetValue(uint32_t value)
{
    ui->addressEdit->SetValue(value);
}

void AddressWindow::accept()
{
    acceptedByUser = true;
    QDialog::accept();
}

void AddressWindow::reject()
{
    acceptedByUser = false;
    QDialog::reject();
}
