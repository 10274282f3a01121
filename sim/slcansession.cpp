/*
 * Runs the adapter side of one SLCAN client: feed cuts the client's bytes into lines ended by CR,
 * handleLine parses each line with the codec and answers with a bare CR or a refusal, and each
 * accepted frame leaves through the transmit callback. The open, listen-only, timestamp and
 * bitrate fields decide which commands are allowed: rate, timestamp and acceptance settings only
 * while closed, frames only while open and not listen-only. reset puts every field back to its
 * state after construction.
 */
#include "sim/slcansession.h"

#include "sim/slcancodec.h"

namespace {
// A bare CR acknowledges a command and a BEL byte refuses it; both are appended to the same reply
// as any text answers.
const char Ack = '\r';
const char Refuse = '\a';
} // namespace

SlcanSession::SlcanSession(int bitrateKbit) : bitrate(bitrateKbit), initialBitrate(bitrateKbit) {}

void SlcanSession::reset()
{
    pending.clear();
    discarding = false;
    open = false;
    listenOnly = false;
    timestampsOn = false;
    bitrate = initialBitrate;
}

void SlcanSession::feed(const QByteArray& bytes, QByteArray* reply,
                        const std::function<void(const CanMessage&)>& transmit)
{
    // Only CR ends a line. A CR that ends an over-long line just clears the discarding state, so
    // the tail of that line never reaches the parser.
    for (char c : bytes) {
        if (c == '\r') {
            if (discarding)
                discarding = false;
            else
                handleLine(pending, reply, transmit);
            pending.clear();
        } else if (c == '\n') {
            // Some tools end their lines with CR LF; the LF carries nothing.
        } else if (!discarding) {
            // Example: with 40 bytes already pending, the 41st byte brings one refusal, empties
            // the buffer and drops every byte up to the next CR.
            if (pending.size() >= MaxLineLength) {
                reply->append(Refuse);
                pending.clear();
                discarding = true;
            } else {
                pending.append(c);
            }
        }
    }
}

void SlcanSession::handleLine(const QByteArray& line, QByteArray* reply,
                              const std::function<void(const CanMessage&)>& transmit)
{
    const slcan::Line l = slcan::parse(line);
    switch (l.command) {
    case slcan::Command::Empty:
        return;
    case slcan::Command::Invalid:
        reply->append(Refuse);
        return;
    case slcan::Command::Frame:
        if (!open || listenOnly) {
            reply->append(Refuse);
            return;
        }
        transmit(l.frame);
        reply->append(Ack);
        return;
    case slcan::Command::Bitrate:
        if (open) {
            reply->append(Refuse);
            return;
        }
        // bitrateForCode gives 0 for a code it does not know, and the command is still
        // acknowledged, leaving the session's rate at 0.
        bitrate = slcan::bitrateForCode(l.bitrateCode);
        reply->append(Ack);
        return;
    case slcan::Command::BtrTiming:
        // Free bit timing cannot be matched to the bus's rate: refused rather than guessed.
        reply->append(Refuse);
        return;
    case slcan::Command::Open:
    case slcan::Command::ListenOnly:
        if (open) {
            reply->append(Refuse);
            return;
        }
        open = true;
        // O and L share this path. Only the command decides listen-only, and a second open is
        // refused in either mode.
        listenOnly = l.command == slcan::Command::ListenOnly;
        reply->append(Ack);
        return;
    case slcan::Command::Close:
        // Closing a closed channel is harmless; python-can does it before setting a rate.
        open = false;
        listenOnly = false;
        reply->append(Ack);
        return;
    case slcan::Command::Version:
        // Version and serial answers are fixed texts that carry their own CR, unlike the bare Ack.
        reply->append("V1013\r");
        return;
    case slcan::Command::SerialNumber:
        reply->append("NBV01\r");
        return;
    case slcan::Command::StatusFlags:
        if (!open) {
            reply->append(Refuse);
            return;
        }
        reply->append("F00\r");
        return;
    case slcan::Command::Timestamps:
        if (open) {
            reply->append(Refuse);
            return;
        }
        // The flag is set only by Z1, so Z0 turns timestamps off.
        timestampsOn = l.flag;
        reply->append(Ack);
        return;
    case slcan::Command::AcceptanceCode:
    case slcan::Command::AcceptanceMask:
        // Accepted for compatibility; the node keeps hearing everything.
        if (open) {
            reply->append(Refuse);
            return;
        }
        reply->append(Ack);
        return;
    }
}
