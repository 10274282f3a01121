/*
 * Edits a bit field two ways: BitfieldWidget keeps the raw edit inherited from EditWidget and a
 * CheckBoxList of flags in step, copying user changes from whichever one was touched into the
 * other.
 */
#include "messaging/bitfieldwidget.h"

#include "messaging/checkboxlist.h"
#include "messaging/unsignededit.h"

BitfieldWidget::BitfieldWidget(Field* field, bool readOnly, QWidget* parent)
    : EditWidget(field, readOnly, parent), flags(new CheckBoxList(field->labels, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    flags->SetDisplayText(tr("Champs"));
    if (readOnly)
        flags->SetReadOnly(true);
    addInput(flags);

    connect(edit, &QLineEdit::textEdited, this, &BitfieldWidget::editingDone);
    connect(flags, &CheckBoxList::valueChanged, this, &BitfieldWidget::editingDone);
}

uint32_t BitfieldWidget::GetValue()
{
    return edit->GetValue();
}

void BitfieldWidget::SetValue(uint32_t value)
{
    edit->SetValue(value);
    flags->SetValue(value);
}

// textEdited fires only on typing, and CheckBoxList::SetValue emits no valueChanged, so copying a
// value across never calls this method again.
void BitfieldWidget::editingDone()
{
    if (sender() == edit)
        flags->SetValue(edit->GetValue());
    else
        edit->SetValue(flags->GetValue());
}
