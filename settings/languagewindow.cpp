/*
 * A dialog listing two languages, each combo item carrying its stored value as data. SetLanguage
 * preselects by value, GetLanguage reads the current value back, and accept or reject record how
 * the dialog closed.
 */
#include "settings/languagewindow.h"

#include "ui_languagewindow.h"

LanguageWindow::LanguageWindow(QWidget* parent) : QDialog(parent), ui(new Ui::LanguageWindow)
{
    ui->setupUi(this);
    // Labels pass through tr, so their text follows the loaded translation while the data stays 0
    // or 1.
    ui->languageComboBox->addItem(tr("Anglais"), 0u);
    ui->languageComboBox->addItem(tr("Français"), 1u);
}

LanguageWindow::~LanguageWindow()
{
    delete ui;
}

uint32_t LanguageWindow::GetLanguage() const
{
    return ui->languageComboBox->currentData().toUInt();
}

void LanguageWindow::SetLanguage(uint32_t language)
{
    const int index = ui->languageComboBox->findData(language);
    if (index >= 0) {
        ui->languageComboBox->setCurrentIndex(index);
    }
}

void LanguageWindow::accept()
{
    acceptedByUser = true;
    QDialog::accept();
}

void LanguageWindow::reject()
{
    acceptedByUser = false;
    QDialog::reject();
}
