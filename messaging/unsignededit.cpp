#include "messaging/unsignededit.h"

#include <QRegExpValidator>

#include <cstring>

namespace {

// Reads "0x..." as hexadecimal and anything else as decimal; both must fit in 32 bits.
bool parseUnsigned(QString text, uint32_t* value)
{
    bool ok = false;
    uint result;
    if (text.startsWith(QLatin1String("0x")))
        result = text.remove(QLatin1String("0x")).toUInt(&ok, 16);
    else
        result = text.toUInt(&ok, 10);
    if (ok)
        *value = result;
    return ok;
}

// The pattern alone would let a decimal beyond 32 bits through, which then reads as 0 and
// is sent as such; refusing it keeps what the user sees equal to what goes on the bus.
class UnsignedValidator : public QRegExpValidator
{
public:
    explicit UnsignedValidator(QObject* parent)
        : QRegExpValidator(QRegExp("((0x){1}[0-9a-fA-F]+)|[0-9]+"), parent)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const State state = QRegExpValidator::validate(input, pos);
        uint32_t value;
        if (state == Acceptable && !parseUnsigned(input, &value))
            return Invalid;
        return state;
    }
};

} // namespace

UnsignedEdit::UnsignedEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new UnsignedValidator(this));
}

void UnsignedEdit::SetValue(uint32_t value)
{
    setText(QStringLiteral("0x") + QString::number(value, 16).toUpper());
}

uint32_t UnsignedEdit::GetValue() const
{
    uint32_t value = 0;
    if (!parseUnsigned(text(), &value))
        return 0;
    return value;
}

void UnsignedEdit::SetFloatValue(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SetValue(bits);
}

float UnsignedEdit::GetFloatValue() const
{
    const uint32_t bits = GetValue();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
