/*
 * Implements a spin box whose value is a uint held in `currentValue` and shown as decimal text in
 * the line edit. Reading the value first re-parses the text, so stepping and the arrow states act
 * on what was typed. Writing clamps to [minimum, maximum] before the number is shown.
 */
#include "messaging/uintspinbox.h"

#include <QLineEdit>
#include <QRegExp>

#include <algorithm>

UintSpinBox::UintSpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

uint UintSpinBox::value() const
{
    bool ok = false;
    // When the text does not convert, for example when it is empty, the last stored value is
    // returned unchanged.
    const uint typed = lineEdit()->text().toUInt(&ok, 10);
    if (ok)
        currentValue = typed;
    return currentValue;
}

void UintSpinBox::setValue(uint value)
{
    currentValue = clamped(value);
    lineEdit()->setText(QString::number(currentValue));
}

void UintSpinBox::setMinimum(uint value)
{
    // Keeps minimum ≤ maximum: setMinimum(10) while the maximum is 5 raises the maximum to 10.
    if (maximumValue < value)
        maximumValue = value;
    minimumValue = value;
}

void UintSpinBox::setMaximum(uint value)
{
    if (minimumValue > value)
        minimumValue = value;
    maximumValue = value;
}

QValidator::State UintSpinBox::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    // Digits only: toUInt alone would take a leading '+' or surrounding blanks.
    static const QRegExp digits(QStringLiteral("^[0-9]*$"));
    bool ok = false;
    const uint typed = input.toUInt(&ok, 10);
    // A leading '+' or a value above the maximum is refused outright rather than left as
    // Intermediate.
    if (!digits.exactMatch(input) || !ok || typed < minimumValue || typed > maximumValue)
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

void UintSpinBox::stepBy(int steps)
{
    // Works in qint64 so the sum cannot wrap: at 0, a step of -1 gives -1, which clamps to the
    // minimum 0 instead of becoming 4294967295.
    currentValue = clamped(qint64(value()) + steps);
    lineEdit()->setText(QString::number(currentValue));
}

QAbstractSpinBox::StepEnabled UintSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (isReadOnly())
        return enabled;
    const uint current = value();
    if (current < maximumValue)
        enabled |= StepUpEnabled;
    if (current > minimumValue)
        enabled |= StepDownEnabled;
    return enabled;
}

uint UintSpinBox::clamped(qint64 value) const
{
    return uint(std::clamp<qint64>(value, minimumValue, maximumValue));
}
