/*
 * Builds a received frame's row with read-only fields, starts the count and period at 0, and
 * passes the reset button's clicks on as the ResetFrameCounterPeriod signal for others to act on.
 */
#include "messaging/rxframewidget.h"

#include "messaging/fieldwidget.h"
#include "ui_rxframewidget.h"

#include <algorithm>

RxFrameWidget::RxFrameWidget(Frame* frame, QWidget* parent)
    : FrameWidget(frame, parent), ui(new Ui::RxFrameWidget)
{
    ui->setupUi(this);
    BuildFields(ui->fieldsContainer, ui->frameNameLabel, ui->idLineEdit, true);
    ui->numberLineEdit->setText(QStringLiteral("0"));
    ui->periodLineEdit->setText(QStringLiteral("0"));
    connect(ui->resetButton, &QPushButton::clicked, this, &RxFrameWidget::ResetFrameCounterPeriod);
}

RxFrameWidget::~RxFrameWidget() = default;

void RxFrameWidget::UpdateReception(const QVector<uint32_t>& values, int meanPeriodMs, int count)
{
    // std::min keeps the index inside both vectors: with 3 values and 5 fields, only the first 3
    // fields change.
    const int shown = std::min(values.size(), fieldWidgets.size());
    for (int i = 0; i < shown; ++i)
        fieldWidgets[i]->SetValue(values[i]);
    ui->periodLineEdit->setText(QStringLiteral("%0 ms").arg(meanPeriodMs));
    ui->numberLineEdit->setText(QString::number(count));
}

void RxFrameWidget::UpdateIdentifier()
{
    ShowIdentifier(ui->idLineEdit);
}
