// A spin box over the whole unsigned 32-bit range, which QSpinBox's int cannot hold.
#ifndef BRELVIK_MESSAGING_UINTSPINBOX_H
#define BRELVIK_MESSAGING_UINTSPINBOX_H

#include <QAbstractSpinBox>

#include <cstdint>

class UintSpinBox : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(uint value READ value WRITE setValue)
    Q_PROPERTY(uint minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(uint maximum READ maximum WRITE setMaximum)

public:
    explicit UintSpinBox(QWidget* parent = nullptr);

    // Takes up the line edit's text first when it converts, so typed text counts.
    uint value() const;
    void setValue(uint value);
    uint minimum() const { return minimumValue; }
    void setMinimum(uint value);
    uint maximum() const { return maximumValue; }
    void setMaximum(uint value);

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    uint clamped(qint64 value) const;

    mutable uint currentValue = 0;
    uint minimumValue = 0;
    uint maximumValue = 0;
};

#endif
