// The editor of a Bitfield field: the raw edit and a check box per flag.
#ifndef BRELVIK_MESSAGING_BITFIELDWIDGET_H
#define BRELVIK_MESSAGING_BITFIELDWIDGET_H

#include "messaging/editwidget.h"

class CheckBoxList;

class BitfieldWidget : public EditWidget
{
    Q_OBJECT

public:
    BitfieldWidget(Field* field, bool readOnly, QWidget* parent);

    uint32_t GetValue() override;
    void SetValue(uint32_t value) override;

private slots:
    void editingDone();

private:
    CheckBoxList* flags;
};

#endif
