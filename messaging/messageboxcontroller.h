// The messaging tab's controller and the hub of every received frame: the CAN stack's
// callback reaches event() on the receive thread, which re-emits the frame with its values
// as FrameReceivedEvent. It also sends frames once or periodically for the tab, watches for
// bus silence and owns the node address.
#ifndef BRELVIK_MESSAGING_MESSAGEBOXCONTROLLER_H
#define BRELVIK_MESSAGING_MESSAGEBOXCONTROLLER_H

#include "can/controller.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class MessageBoxWidget;
class RxFrameWidget;
class TxFrameWidget;

class MessageBoxController : public Controller
{
    Q_OBJECT

public:
    // The widget goes under `parent`. Frames are not delivered before StartReceiving().
    explicit MessageBoxController(QWidget* parent);
    ~MessageBoxController() override;

    // Registers the controller as the receiver of the stack's frames: from then on event()
    // runs on the receive thread. Called by the owner once the object, and any subclass of
    // it, is completely built; a receive thread must never reach a half-built object.
    void StartReceiving();
    // Ends the deliveries; the owner calls it before destroying a subclass, the destructor
    // calls it in any case.
    void StopReceiving();

    QWidget* GetWidget() override;
    void GetFrames(QVector<Frame*>& txFrames, QVector<Frame*>& rxFrames) const;

    // Writes the node address into the stack's and the catalogue's identifiers and into the
    // rows; to be called again after every re-initialisation of the stack.
    void ApplyAddress();
    uint32_t NodeAddress() const { return nodeAddress; }

    // Runs on the receive thread for an RxFrameEvent.
    bool event(QEvent* e) override;

    uint8_t IdleTicks() const { return idleTicks.load(); }
    QVector<Frame*> PeriodicFrames() const { return periodicFrames; }
    bool PeriodicTimerRunning() const { return periodicTimer != 0; }

signals:
    // On the receive thread, at once, for the consumers that must not wait for the GUI thread
    // (the parameter manager, connected directly).
    void FrameReceivedEvent(Frame* frame, QVector<uint32_t> fieldValues, uint addr);
    // The same receptions on the GUI thread, in reception order, with what was on the bus.
    // The receive thread queues them and wakes the GUI thread once per burst, not once per
    // frame and receiver.
    void FrameReceptionEvent(const FrameReception& reception);
    void FrameTimeoutEvent();
    void FrameSentEvent(Frame* frame, QVector<uint32_t> fieldValues);
    // A single send that did not go out, with the reason, for the status bar: the error box
    // appears only once.
    void SendRefused(const QString& text);

public slots:
    // The three slots below serve the rows and find their frame through the sender.
    void SendFrame();
    void RecordPeriodicRequest(bool requestOn, int msPeriod);
    void ResetPeriodAndCounter();
    // Asks for a new node address (above 255 becomes 255) and applies it.
    void UpdateAddress();

protected:
    void timerEvent(QTimerEvent* e) override;
    // Shows, once per controller, that the CAN interface is in error. A hook so that tests
    // need not block on a modal box.
    virtual void ShowCommunicationError();
    // Milliseconds of a monotonic clock; the periodic deadlines run on it.
    virtual qint64 ClockMs() const;

    int DisplayTimerId() const { return displayTimer; }
    int PeriodicTimerId() const { return periodicTimer; }

private:
    void writeAndSend(Frame* frame, const QVector<uint32_t>& values) const;
    void reportSendFailure(const Frame* frame);
    void sendDuePeriodicFrames();
    static qint64 periodOf(const Frame* frame);
    void handleReception(uint32_t objectIndex, uint32_t sourceAddress);
    void queueForGuiThread(FrameReception reception);
    // On the GUI thread: hands the queued receptions to FrameReceptionEvent, in order.
    Q_INVOKABLE void deliverQueued();
    void countIdleTick();

    static constexpr int32_t kPeriodicStepMs = 10;

    QPointer<MessageBoxWidget> widget;
    QMap<Frame*, TxFrameWidget*> txFrameWidgets;
    QMap<Frame*, RxFrameWidget*> rxFrameWidgets; // fixed after construction: read by both threads
    QVector<Frame*> periodicFrames;
    QHash<Frame*, qint64> nextDueMs; // ClockMs() at which each periodic frame is next due
    QElapsedTimer clock;
    int displayTimer = 0;
    int periodicTimer = 0;
    bool errorShown = false;
    // Cleared on the receive thread at each reception and increased on the GUI thread at
    // each tick: atomic, and increased by compare-and-swap so that a clear landing between
    // the read and the write of an increase is never lost. It stops at 255 rather than
    // wrapping, so a long silence keeps FrameTimeoutEvent coming.
    std::atomic<uint8_t> idleTicks{0};
    uint32_t nodeAddress = 0;
    std::mutex queueLock;
    std::vector<FrameReception> queued; // under queueLock: receptions the GUI thread has not had
    // Per frame, the values of its last reception, for the rows: the stack's buffer still
    // holds a longer frame's bytes past a shorter one's. Under queueLock. The GUI thread takes
    // the whole hash at each tick instead of sharing it, so no implicitly shared data is ever
    // written on one thread while the other still reads it.
    QHash<Frame*, QVector<uint32_t>> lastValues;
    QHash<Frame*, QVector<uint32_t>> shownValues; // GUI thread only: what the rows show
    bool delivering = false;                      // GUI thread only
};

#endif
