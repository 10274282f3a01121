#include "console/filterwidget.h"

#include "ui_filterwidget.h"

FilterWidget::FilterWidget(const QString& frameName, QWidget* parent)
    : QWidget(parent), ui(new Ui::FilterWidget)
{
    ui->setupUi(this);
    ui->frameNameLabel->setText(frameName);
    connect(ui->displayCheckbox, &QCheckBox::clicked, this, &FilterWidget::FilterChanged);
    connect(ui->displayCheckbox, &QCheckBox::clicked, this, &FilterWidget::DisplayFilterUpdated);
    connect(ui->onChangeCheckbox, &QCheckBox::clicked, this, &FilterWidget::FilterChanged);
    connect(ui->onChangeCheckbox, &QCheckBox::clicked, this, &FilterWidget::OnChangeFilterUpdated);
}

FilterWidget::~FilterWidget()
{
    delete ui;
}

void FilterWidget::flags(bool* display, bool* onChangeOnly) const
{
    *display = ui->displayCheckbox->checkState() == Qt::Checked;
    *onChangeOnly = ui->onChangeCheckbox->checkState() == Qt::Checked;
}

void FilterWidget::setDisplay(bool on)
{
    ui->displayCheckbox->setChecked(on);
}

void FilterWidget::setOnChange(bool on)
{
    ui->onChangeCheckbox->setChecked(on);
}

void FilterWidget::FilterChanged()
{
    bool display = false;
    bool onChange = false;
    flags(&display, &onChange);
    emit FilterUpdated(display, onChange);
}
