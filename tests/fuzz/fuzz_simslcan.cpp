// converter-sim's adapter side on arbitrary client bytes: the line parser alone, then a
// session fed in two pieces. Answers are whole, every frame it passes on is valid, and
// a formatted frame parses back to itself.
#include "sim/slcancodec.h"
#include "sim/slcansession.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    const slcan::Line line = slcan::parse(bytes);
    if (line.command == slcan::Command::Frame) {
        const CanMessage& m = line.frame;
        if (m.length > 8 || m.id > (m.extended ? 0x1FFFFFFFu : 0x7FFu))
            abort();
        QByteArray text = slcan::format(m);
        text.chop(1); // the terminator
        const slcan::Line again = slcan::parse(text);
        if (again.command != slcan::Command::Frame || !(again.frame == m))
            abort();
    }

    SlcanSession session(500);
    QByteArray reply;
    const auto transmit = [&](const CanMessage& m) {
        if (m.length > 8 || !session.isOpen() || session.isListenOnly())
            abort();
    };
    const int half = bytes.size() / 2;
    session.feed(bytes.left(half), &reply, transmit);
    session.feed(bytes.mid(half), &reply, transmit);
    // Every answer, text or not, ends with the accept or refuse byte.
    if (!reply.isEmpty() && !reply.endsWith('\r') && !reply.endsWith('\a'))
        abort();
    return 0;
}
