// The editor of an Unsigned, Signed or Float field: the raw edit and a spin box.
#ifndef BRELVIK_MESSAGING_NUMERICWIDGET_H
#define BRELVIK_MESSAGING_NUMERICWIDGET_H

#include "messaging/editwidget.h"

class QDoubleSpinBox;
class QSpinBox;
class UintSpinBox;

class NumericWidget : public EditWidget
{
    Q_OBJECT

public:
    NumericWidget(Field* field, bool readOnly, QWidget* parent);

    uint32_t GetValue() override;
    void SetValue(uint32_t value) override;

private slots:
    void editingDone();

private:
    void showInSpinBox();

    UintSpinBox* unsignedBox = nullptr;
    QSpinBox* signedBox = nullptr;
    QDoubleSpinBox* floatBox = nullptr;
};

#endif
