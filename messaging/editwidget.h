// The editors of one field value: each shows the raw 32-bit value in an UnsignedEdit on top
// and the same value in an input suited to the field's type below it; typing into either
// copies the value into the other.
#ifndef BRELVIK_MESSAGING_EDITWIDGET_H
#define BRELVIK_MESSAGING_EDITWIDGET_H

#include "can/frame.h"

#include <QWidget>

#include <cstdint>

class UnsignedEdit;

class EditWidget : public QWidget
{
    Q_OBJECT

public:
    EditWidget(Field* field, bool readOnly, QWidget* parent);

    virtual uint32_t GetValue() = 0;
    virtual void SetValue(uint32_t value) = 0;

    UnsignedEdit* Edit() const { return edit; }
    QWidget* Input() const { return input; }

protected:
    // Adds the type's input below the edit and makes both read-only when asked.
    void addInput(QWidget* typedInput);

    Field* field;
    bool readOnly;
    UnsignedEdit* edit;
    QWidget* input = nullptr;
};

#endif
