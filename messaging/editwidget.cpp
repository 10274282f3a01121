/*
 * Builds the shared part of every field editor: a vertical layout with no margins, holding a
 * 70-pixel UnsignedEdit that starts at 0, to which a subclass appends its own input with
 * addInput().
 */
#include "messaging/editwidget.h"

#include "messaging/unsignededit.h"

#include <QVBoxLayout>

EditWidget::EditWidget(Field* field, bool readOnly, QWidget* parent)
    : QWidget(parent), field(field), readOnly(readOnly), edit(new UnsignedEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setMaximumWidth(70);
    edit->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    edit->SetValue(0);
    edit->setReadOnly(readOnly);
    layout->addWidget(edit);
}

void EditWidget::addInput(QWidget* typedInput)
{
    input = typedInput;
    input->setMaximumWidth(70);
    // layout() is the QVBoxLayout made in the constructor, so the input goes below the edit.
    layout()->addWidget(input);
}
