#include "console/filterwidget.h"

#include "ui_filterwidget.h"

#include <QSignalBlocker>

FilterWidget::FilterWidget(const QString& frameName, QWidget* parent)
    : QWidget(parent), ui(new Ui::FilterWidget)
{
    ui->setupUi(this);
    ui->frameNameLabel->setText(frameName);
    // The state change, not the click: an assistive tool's "toggle" changes the state without
    // a click, and the row must answer it as it answers the mouse and the keyboard.
    connect(ui->displayCheckbox, &QCheckBox::toggled, this, &FilterWidget::FilterChanged);
    connect(ui->displayCheckbox, &QCheckBox::toggled, this, &FilterWidget::DisplayFilterUpdated);
    connect(ui->onChangeCheckbox, &QCheckBox::toggled, this, &FilterWidget::FilterChanged);
    connect(ui->onChangeCheckbox, &QCheckBox::toggled, this, &FilterWidget::OnChangeFilterUpdated);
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
    const QSignalBlocker quiet(ui->displayCheckbox);
    ui->displayCheckbox->setChecked(on);
}

void FilterWidget::setOnChange(bool on)
{
    const QSignalBlocker quiet(ui->onChangeCheckbox);
    ui->onChangeCheckbox->setChecked(on);
}

void FilterWidget::FilterChanged()
{
    bool display = false;
    bool onChange = false;
    flags(&display, &onChange);
    emit FilterUpdated(display, onChange);
}
