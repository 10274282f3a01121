// One field of a frame row: its name, with the editor chosen by the field's type below it.
#ifndef BRELVIK_MESSAGING_FIELDWIDGET_H
#define BRELVIK_MESSAGING_FIELDWIDGET_H

#include "can/frame.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class FieldWidget;
}
class EditWidget;

class FieldWidget : public QWidget
{
    Q_OBJECT

public:
    FieldWidget(Field* field, bool readOnly, QWidget* parent);
    ~FieldWidget() override;

    // Without an editor (a field type outside the known ones) the value is 0 and a new one
    // is ignored.
    uint32_t GetValue() const;
    void SetValue(uint32_t value);

    EditWidget* Editor() const { return editor; }

private:
    std::unique_ptr<Ui::FieldWidget> ui;
    Field* field;
    EditWidget* editor = nullptr;
};

#endif
