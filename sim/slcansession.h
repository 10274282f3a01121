// The adapter side of one SLCAN client: turns the client's bytes into answers and frames.
#ifndef BRELVIK_SIM_SLCANSESSION_H
#define BRELVIK_SIM_SLCANSESSION_H

#include "sim/canmessage.h"

#include <QByteArray>
#include <functional>

class SlcanSession
{
public:
    // A line longer than any valid command is cut off, answered with a refusal and the rest
    // of it up to the next terminator discarded, so a client can never grow our buffer.
    static constexpr int MaxLineLength = 40;

    // `bitrateKbit` is what the node uses until the client picks another with S.
    explicit SlcanSession(int bitrateKbit);

    // Feeds received bytes. Answers (and nothing else) are appended to `reply`; each valid
    // frame from an open node is passed to `transmit` in arrival order.
    void feed(const QByteArray& bytes, QByteArray* reply,
              const std::function<void(const CanMessage&)>& transmit);

    bool isOpen() const { return open; }
    bool isListenOnly() const { return listenOnly; }
    int bitrateKbit() const { return bitrate; }
    bool timestamps() const { return timestampsOn; }
    // Drops the node from the bus as the adapter's unplugging would.
    void reset();

private:
    void handleLine(const QByteArray& line, QByteArray* reply,
                    const std::function<void(const CanMessage&)>& transmit);

    QByteArray pending;
    bool discarding = false; // inside an over-long line
    bool open = false;
    bool listenOnly = false;
    bool timestampsOn = false;
    int bitrate;
    int initialBitrate;
};

#endif
