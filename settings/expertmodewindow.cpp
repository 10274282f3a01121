/*
 * A password dialog that hands back the typed text unchecked through GetPassword and records in
 * acceptedByUser whether the user accepted or rejected, for wasAccepted.
 */
#include "settings/expertmodewindow.h"

#include "ui_expertmodewindow.h"

ExpertModeWindow::ExpertModeWindow(QWidget* parent) : QDialog(parent), ui(new Ui::ExpertModeWindow)
{
    ui->setupUi(this);
}

ExpertModeWindow::~ExpertModeWindow()
{
    delete ui;
}

QString ExpertModeWindow::GetPassword() const
{
    return ui->passwordEdit->text();
}

void ExpertModeWindow::accept()
{
    acceptedByUser = true;
    QDialog::accept();
}

void ExpertModeWindow::reject()
{
    acceptedByUser = false;
    QDialog::reject();
}
