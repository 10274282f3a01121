/*
 * Builds a table of the catalogue's frame layouts on first use and encodes and decodes frames with
 * the CAN stack's field codecs. Each layout keeps the catalogue identifier with its low byte
 * cleared, and the node address is ORed back in on encoding. The same byte is compared on lookup.
 * Fields that reach past a frame's length are skipped when encoding and read as 0 when decoding.
 */
#include "sim/framecodec.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"

namespace framecodec {

const QVector<FrameLayout>& layouts()
{
    static const QVector<FrameLayout> all = [] {
        QVector<FrameLayout> out;
        for (const Frame* f : frameCatalogue()) {
            FrameLayout l;
            l.name = f->name;
            // Clearing the low byte leaves room for the address, so an identifier ending in 0x78
            // is stored with 0x00 in its place.
            l.baseId = f->identifier & ~0xFFu;
            l.length = uint8_t(f->length);
            // A layout counts as from the converter whenever the catalogue's `received` value is
            // nonzero.
            l.fromConverter = f->received != 0;
            for (const Field& field : f->fields) {
                l.fields.append({field.name, uint8_t(field.firstByte), uint8_t(field.lastByte),
                                 uint8_t(field.firstBit), uint8_t(field.lastBit),
                                 field.type == Signed});
            }
            out.append(l);
        }
        return out;
    }();
    return all;
}

const FrameLayout& layout(CanObjectIndex index)
{
    return layouts().at(int(index));
}

namespace {
CanFieldLayout stackLayout(const FieldLayout& f)
{
    return {f.firstByte, f.lastByte, f.firstBit, f.lastBit, f.isSigned};
}
} // namespace

uint32_t readField(const uint8_t* data, const FieldLayout& f)
{
    return CanField_Decode(data, stackLayout(f));
}

void writeField(uint8_t* data, const FieldLayout& f, uint32_t value)
{
    CanField_Encode(data, stackLayout(f), value);
}

CanMessage encode(CanObjectIndex index, uint8_t address, const QVector<uint32_t>& values,
                  int length)
{
    const FrameLayout& l = layout(index);
    CanMessage m;
    m.id = l.baseId | address;
    m.extended = true;
    // A negative `length` means the catalogue's length, and anything above 8 is clamped to 8.
    m.length = uint8_t(length < 0 ? l.length : (length > 8 ? 8 : length));
    for (int i = 0; i < l.fields.size() && i < values.size(); ++i) {
        // A field is written only if its last byte lies inside the frame. With a length of 4, a
        // field in bytes 4 to 5 is left out.
        if (l.fields[i].lastByte < m.length)
            writeField(m.data, l.fields[i], values[i]);
    }
    return m;
}

QVector<uint32_t> decode(CanObjectIndex index, const CanMessage& m)
{
    const FrameLayout& l = layout(index);
    QVector<uint32_t> out;
    out.reserve(l.fields.size());
    for (const FieldLayout& f : l.fields)
        out.append(f.lastByte < m.length ? readField(m.data, f) : 0u);
    return out;
}

int indexOf(const CanMessage& m, uint8_t address)
{
    // Remote frames, standard identifiers and frames whose low byte is a different address are
    // never matched.
    if (!m.extended || m.remote || (m.id & 0xFFu) != address)
        return -1;
    const QVector<FrameLayout>& all = layouts();
    for (int i = 0; i < all.size(); ++i) {
        // The first layout whose base identifier matches wins.
        if (all[i].baseId == (m.id & ~0xFFu))
            return i;
    }
    return -1;
}

} // namespace framecodec
