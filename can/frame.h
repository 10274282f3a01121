// Descriptors of the converter's CAN frames and of the values inside them.
#ifndef BRELVIK_CAN_FRAME_H
#define BRELVIK_CAN_FRAME_H

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <mutex>

enum FieldType : uint32_t
{
    Unsigned = 0,
    Signed = 1,
    Float = 2,
    Enumeration = 3,
    Bitfield = 4,
};

class Field
{
public:
    QString name;
    uint32_t firstByte = 0;
    uint32_t lastByte = 0;
    uint32_t firstBit = 0;
    uint32_t lastBit = 0;
    QString description; // French; translated at display time in context "FrameCatalogue"
    uint32_t type = Unsigned;
    QMap<uint32_t, QString> labels;
    std::function<void(uint32_t)> setter;
    std::function<uint32_t()> getter;
};

// A frame is created once by the catalogue and lives for the whole run; everybody holds
// it by pointer. Its reception statistics are updated on the receive thread and read or
// reset on the GUI thread: every access to them takes `statsLock`.
class Frame
{
public:
    QString name;
    uint32_t identifier = 0; // rewritten only on the GUI thread (node address)
    uint8_t addressed = 0;
    uint32_t length = 0;
    QVector<Field> fields;
    std::function<void()> sendHook;
    std::function<void()> clearHook;
    std::function<void()> requestHook;
    uint32_t received = 0;
    int32_t maxPeriodSamples = 10;

    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    void recordReception();
    // Same, at a given reading of a monotonic millisecond clock.
    void recordReceptionAt(int64_t nowMs);
    uint32_t averagePeriod() const;
    void resetPeriodMeasurement();
    void resetCounter();
    int32_t counter() const;
    void addToCounter(int32_t n);
    int32_t period() const;
    void setPeriod(int32_t ms);

    QVector<int> periodSamples() const;
    bool hasLastReception() const;

    // Every field's value through its getter, in field order.
    QVector<uint32_t> readValues() const;
    // Every field's value in `length` received bytes, in field order; a field that ends past
    // them was not received and reads 0, whatever an earlier, longer frame left behind.
    QVector<uint32_t> receivedValues(const uint8_t* data, uint32_t length) const;

private:
    mutable std::mutex statsLock;
    QVector<int> samples;
    int64_t lastReceptionMs = -1; // -1: no reception since the last reset
    int32_t counterValue = 0;
    int32_t periodMs = 0;
};

Q_DECLARE_METATYPE(Frame*)

#endif
