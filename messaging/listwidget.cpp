#include "messaging/listwidget.h"

#include "messaging/extendedcombobox.h"
#include "messaging/unsignededit.h"

ListWidget::ListWidget(Field* field, bool readOnly, QWidget* parent)
    : EditWidget(field, readOnly, parent), combo(new ExtendedComboBox(this))
{
    for (auto it = field->labels.cbegin(); it != field->labels.cend(); ++it)
        combo->addItem(it.value(), uint(it.key()));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    combo->setEnabled(!readOnly);
    addInput(combo);

    connect(edit, &QLineEdit::textEdited, this, &ListWidget::editingDone);
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &ListWidget::editingDone);
}

uint32_t ListWidget::GetValue()
{
    return edit->GetValue();
}

void ListWidget::SetValue(uint32_t value)
{
    edit->SetValue(value);
    selectEditValue();
}

void ListWidget::editingDone()
{
    if (sender() == edit)
        selectEditValue();
    else
        edit->SetValue(combo->currentData().toUInt());
}

void ListWidget::selectEditValue()
{
    const int index = combo->findData(uint(edit->GetValue()));
    if (index >= 0)
        combo->setCurrentIndex(index);
}
