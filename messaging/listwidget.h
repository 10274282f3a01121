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
    // A value without a label leaves the list where it was; the edit still shows it.
    void selectEditValue();

    ExtendedComboBox* combo;
};

#endif
