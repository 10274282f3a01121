/*
 * Holds the differences dialog and showComparisonResult, which ends an import. The dialog only
 * stores and returns a plain text. The function shows either a success box or that dialog, run to
 * the end in a local loop.
 */
#include "parameters/parametersdiffwindow.h"

#include "ui_parametersdiffwindow.h"

#include "settings/dialogloop.h"

#include <QMessageBox>

ParametersDiffWindow::ParametersDiffWindow(QWidget* parent)
    : QDialog(parent), ui(new Ui::ParametersDiffWindow)
{
    ui->setupUi(this);
}

ParametersDiffWindow::~ParametersDiffWindow()
{
    delete ui;
}

void ParametersDiffWindow::setDiffText(const QString& text)
{
    ui->diffTextContainer->setPlainText(text);
}

QString ParametersDiffWindow::diffText() const
{
    return ui->diffTextContainer->toPlainText();
}

void showComparisonResult(const QString& diff)
{
    // An empty text means no difference was found, so only the success box appears and no dialog
    // is built.
    if (diff.isEmpty()) {
        QMessageBox box(QMessageBox::Information,
                        QCoreApplication::translate("ParametersDiffWindow", "Success"),
                        QCoreApplication::translate("ParametersDiffWindow",
                                                    "L'opération s'est déroulée correctement."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    // Parentless and on the stack: the dialog is destroyed when this function returns, after
    // runDialog has let it close.
    ParametersDiffWindow window(nullptr);
    window.setDiffText(diff);
    runDialog(window);
}
