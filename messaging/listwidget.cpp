#include "messaging/listwidget.h"

#include "messaging/extendedcombobox.h"
#include "messaging/unsignededit.h"

ListWidget::ListWidget(Field* field, bool readOnly, QWidget* parent)
    : EditWidget(field, readOnly, parent), combo(new ExtendedComboBox(this))
{
    for (auto it = field->labels.cbegin(); it != field->labels.cend(); ++it)
        combo->addItem(it.value(), uint(it.key()));
    labelCount = combo->count();
    combo->setEnabled(!readOnly);
    selectEditValue(); // the list shows what the edit holds, and so what is sent, from the start
    addInput(combo);
    // As wide as its longest label: a cut one ("NoMod", "emerg") reads as another word.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaximumWidth(QWIDGETSIZE_MAX);
    combo->setMinimumWidth(combo->sizeHint().width());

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
    const uint32_t value = edit->GetValue();
    int index = -1;
    for (int i = 0; i < labelCount && index < 0; ++i) {
        if (combo->itemData(i).toUInt() == value)
            index = i;
    }
    if (index < 0) {
        // A code without a label shows as its number, never as the label of another code.
        if (combo->count() == labelCount)
            combo->addItem(QString());
        index = labelCount;
        combo->setItemText(index, QString::number(value));
        combo->setItemData(index, uint(value));
    } else if (combo->count() > labelCount) {
        combo->removeItem(labelCount);
    }
    combo->setCurrentIndex(index);
}
