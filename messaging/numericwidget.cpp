/*
 * Keeps a field's value in two views: the raw `edit`, which holds the 32-bit pattern that GetValue
 * and SetValue go through, and one spin box chosen by the field's type. Each edit in one view is
 * copied into the other. A Signed field's bits are shown as an int32_t, and a Float field's bits
 * as a float.
 */
#include "messaging/numericwidget.h"

#include "messaging/uintspinbox.h"
#include "messaging/unsignededit.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <cstring>
#include <limits>

NumericWidget::NumericWidget(Field* field, bool readOnly, QWidget* parent)
    : EditWidget(field, readOnly, parent)
{
    QAbstractSpinBox* box = nullptr;
    // Only one of the three box pointers is ever set. editingDone and showInSpinBox find the
    // active box by testing the pointers for null.
    if (field->type == Signed) {
        signedBox = new QSpinBox(this);
        signedBox->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        box = signedBox;
    } else if (field->type == Float) {
        floatBox = new QDoubleSpinBox(this);
        // The decimal point must not depend on the user's locale.
        floatBox->setLocale(QLocale(QLocale::English, QLocale::AnyCountry));
        floatBox->setRange(-9999999999.0, 9999999999.0);
        floatBox->setDecimals(4);
        box = floatBox;
    } else {
        unsignedBox = new UintSpinBox(this);
        unsignedBox->setMinimum(0);
        unsignedBox->setMaximum(std::numeric_limits<uint32_t>::max());
        box = unsignedBox;
    }
    box->setReadOnly(readOnly);
    addInput(box);

    // Typing in the raw edit refreshes the box at each keystroke, while the box writes back only
    // when its editing finishes.
    connect(edit, &QLineEdit::textEdited, this, &NumericWidget::editingDone);
    connect(box, &QAbstractSpinBox::editingFinished, this, &NumericWidget::editingDone);
}

uint32_t NumericWidget::GetValue()
{
    return edit->GetValue();
}

void NumericWidget::SetValue(uint32_t value)
{
    edit->SetValue(value);
    showInSpinBox();
}

void NumericWidget::editingDone()
{
    // The sender decides the direction of the copy: the raw edit feeds the box, and any box feeds
    // the raw edit.
    if (sender() == edit) {
        showInSpinBox();
    } else if (unsignedBox) {
        edit->SetValue(unsignedBox->value());
    } else if (signedBox) {
        // The cast keeps the bits, so -1 in the box becomes 0xFFFFFFFF in the raw edit.
        edit->SetValue(uint32_t(signedBox->value()));
    } else {
        edit->SetFloatValue(float(floatBox->value()));
    }
}

void NumericWidget::showInSpinBox()
{
    if (unsignedBox)
        unsignedBox->setValue(edit->GetValue());
    else if (signedBox)
        signedBox->setValue(int32_t(edit->GetValue()));
    else
        floatBox->setValue(double(edit->GetFloatValue()));
}
