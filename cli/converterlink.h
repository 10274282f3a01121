// The bench's link to one converter: the CAN stack opened with the settings' bitrate and node
// address, the received frames, the parameter manager, and the "control" frame every 20 ms
// for as long as the link is open, so that the converter never loses its communication.
#ifndef BRELVIK_CLI_CONVERTERLINK_H
#define BRELVIK_CLI_CONVERTERLINK_H

#include "can/frame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QVector>

#include <cstdint>

class FrameHub;
class ParameterManager;

class ConverterLink : public QObject
{
    Q_OBJECT

public:
    // Codes of "softwareMode".
    enum : uint32_t
    {
        StateEmergency = 0,
        StateStandby = 1,
        StateSettings = 4,
        StateMaintenance = 5,
    };
    static constexpr int kControlPeriodMs = 20;

    explicit ConverterLink(QObject* parent = nullptr);
    // Stops the frames and the parameter threads; the caller closes the stack afterwards.
    ~ConverterLink() override;

    // Opens an adapter (the program's probe order) and starts the 20 ms "control" frame.
    // False when no adapter opens.
    bool open(uint32_t bitrateCode, uint32_t nodeAddress);

    ParameterManager* parameters() const { return manager; }

    // What the converter last sent in each received frame, by message-object index; empty
    // until that frame has come.
    QVector<uint32_t> latest(uint32_t objectIndex) const { return last.value(int(objectIndex)); }
    bool hasState() const { return !latest(4).isEmpty(); }
    uint32_t state() const;
    // Time since the last frame of the converter; a large number before the first.
    qint64 silenceMs() const;

    // "settingsModeRequest": enter (true) or leave (false) the settings mode.
    void requestSettingsMode(bool enter);
    void resetAlarms();

signals:
    // On this object's thread, after `latest` took the frame.
    void frameArrived(uint32_t objectIndex);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void takeFrame(Frame* frame, QVector<uint32_t> fieldValues);

private:
    void sendControl();

    FrameHub* hub = nullptr;
    ParameterManager* manager = nullptr;
    int controlTimer = 0;
    QVector<QVector<uint32_t>> last;
    QElapsedTimer sinceFrame;
};

#endif
