/*
 * Builds an editable row for a transmitted frame and turns its controls into requests. The send
 * button emits sendRequest directly, while the periodic toggle and the period box both pass
 * through periodicButtonClicked, which emits periodicSendRequest.
 */
#include "messaging/txframewidget.h"

#include "messaging/fieldwidget.h"
#include "ui_txframewidget.h"

TxFrameWidget::TxFrameWidget(Frame* frame, QWidget* parent)
    : FrameWidget(frame, parent), ui(new Ui::TxFrameWidget)
{
    ui->setupUi(this);
    BuildFields(ui->fieldsContainer, ui->frameNameLabel, ui->idLineEdit, false);
    connect(ui->sendButton, &QPushButton::clicked, this, &TxFrameWidget::sendRequest);
    connect(ui->periodicSendbutton, &QPushButton::clicked, this,
            &TxFrameWidget::periodicButtonClicked);
    connect(ui->periodSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TxFrameWidget::periodicButtonClicked);
}

TxFrameWidget::~TxFrameWidget() = default;

QVector<uint32_t> TxFrameWidget::GetFieldValues() const
{
    QVector<uint32_t> values;
    // Values come out in the order of fieldWidgets, one per field.
    values.reserve(fieldWidgets.size());
    for (const FieldWidget* widget : fieldWidgets)
        values.append(widget->GetValue());
    return values;
}

void TxFrameWidget::UpdateIdentifier()
{
    ShowIdentifier(ui->idLineEdit);
}

void TxFrameWidget::periodicButtonClicked()
{
    const int period = ui->periodSpinBox->value();
    // The toggle's state alone decides: checked with a period of 100 emits (true, 100), and
    // unchecked emits (false, 0) whatever the period.
    if (ui->periodicSendbutton->isChecked())
        emit periodicSendRequest(true, period);
    else
        emit periodicSendRequest(false, 0);
}
