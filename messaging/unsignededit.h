// A line edit for one unsigned 32-bit value, typed in decimal or as "0x" hexadecimal.
#ifndef BRELVIK_MESSAGING_UNSIGNEDEDIT_H
#define BRELVIK_MESSAGING_UNSIGNEDEDIT_H

#include <QLineEdit>

#include <cstdint>

class UnsignedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UnsignedEdit(QWidget* parent = nullptr);

    void SetValue(uint32_t value);
    uint32_t GetValue() const;
    void SetFloatValue(float value);
    float GetFloatValue() const;
};

#endif
