// Frame delivery without the messaging view: the receiver the CAN stack's callback reaches,
// turning each reception into the frame and its field values.
#ifndef BRELVIK_CLI_FRAMEHUB_H
#define BRELVIK_CLI_FRAMEHUB_H

#include "can/controller.h"

class FrameHub : public Controller
{
    Q_OBJECT

public:
    // Registers itself as the stack's receiver; frames flow until destruction.
    explicit FrameHub(QObject* parent = nullptr);
    ~FrameHub() override;

    QWidget* GetWidget() override { return nullptr; }

signals:
    // Emitted on the receive thread: a direct connection runs there, an automatic one is
    // queued to the receiver's thread.
    void FrameReceivedEvent(Frame* frame, QVector<uint32_t> fieldValues);

protected:
    bool event(QEvent* e) override;
};

#endif
