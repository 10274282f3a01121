// Encoding and decoding of the converter's frames over plain byte arrays, with the layouts
// of the frame catalogue. The catalogue's own accessors work on the application's global
// stack, so the simulator only borrows its identifiers, lengths and field ranges.
#ifndef BRELVIK_SIM_FRAMECODEC_H
#define BRELVIK_SIM_FRAMECODEC_H

#include "can/canstack.h"
#include "sim/canmessage.h"

#include <QString>
#include <QVector>

struct FieldLayout
{
    QString name;
    uint8_t firstByte;
    uint8_t lastByte;
    uint8_t firstBit;
    uint8_t lastBit;
    bool isSigned;
};

struct FrameLayout
{
    QString name;
    uint32_t baseId; // low byte 0
    uint8_t length;
    bool fromConverter;
    QVector<FieldLayout> fields;
};

namespace framecodec {

// The 17 layouts in message-object order (CanObjectIndex).
const QVector<FrameLayout>& layouts();
const FrameLayout& layout(CanObjectIndex index);

uint32_t readField(const uint8_t* data, const FieldLayout& f);
void writeField(uint8_t* data, const FieldLayout& f, uint32_t value);

// A frame of `index` for node `address` with the given field values in field order; missing
// values are 0. The length is the catalogue's unless `length` is given.
CanMessage encode(CanObjectIndex index, uint8_t address, const QVector<uint32_t>& values,
                  int length = -1);

// The field values of a frame, in field order.
QVector<uint32_t> decode(CanObjectIndex index, const CanMessage& m);

// The object index of an extended frame addressed to or sent by `address`, or -1.
int indexOf(const CanMessage& m, uint8_t address);

} // namespace framecodec

#endif
