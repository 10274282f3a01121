// The editor of an Enumeration field: the raw edit and the list of the field's labels.
#ifndef BRELVIK_MESSAGING_LISTWIDGET_H
#define BRELVIK_MESSAGING_LISTWIDGET_H

#include "messaging/editwidget.h"

class ExtendedComboBox;

class ListWidget : public EditWidget
{
    Q_OBJECT

public:
    ListWidget(Field* field, bool readOnly, QWidget* parent);

    uint32_t GetValue() override;
    void SetValue(uint32_t value) override;

private slots:
    void editingDone();

private:
    // Shows the edit's value in the list: its label, or for a code without one an extra
    // last item holding the number.
    void selectEditValue();

    ExtendedComboBox* combo;
    int labelCount = 0; // the items before the extra one are the field's labels
};

#endif
