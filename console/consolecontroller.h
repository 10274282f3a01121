// Traces the frames that pass through the program, received or sent, into the console tab:
// every frame whose row shows all, or only those whose values changed since the last line
// written on change.
#ifndef BRELVIK_CONSOLE_CONSOLECONTROLLER_H
#define BRELVIK_CONSOLE_CONSOLECONTROLLER_H

#include "can/controller.h"
#include "console/consolewidget.h"

#include <QMap>
#include <QPointer>
#include <QVector>

class ConsoleController : public Controller
{
    Q_OBJECT

public:
    ConsoleController(QVector<Frame*> txFrames, QVector<Frame*> rxFrames, QWidget* parent);
    ~ConsoleController() override;

    QWidget* GetWidget() override;
    ConsoleWidget* consoleWidget() const { return widget; }

public slots:
    void FrameReceived(Frame* frame, QVector<uint32_t> fieldValues) override;
    void FrameSent(Frame* frame, QVector<uint32_t> fieldValues) override;
    void FrameReceivedAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr) override;
    void FrameSentAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr) override;
    // A reception with its bytes and receive time, which its line and the candump log keep.
    void FrameDelivered(const FrameReception& reception) override;

private:
    // Whether the frame's line is to be written now, by the frame's filters.
    bool wanted(Frame* frame, const QVector<uint32_t>& fieldValues);
    void trace(Frame* frame, const QVector<uint32_t>& fieldValues, uint32_t addr);

    QPointer<ConsoleWidget> widget;
    // Per frame, the values of the last line written while its on-change filter was on;
    // forgotten when the console is cleared.
    QMap<Frame*, QVector<uint32_t>> lastShownValues;
};

#endif
