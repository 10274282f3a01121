#include "console/consolecontroller.h"

#include "console/consolewidget.h"

ConsoleController::ConsoleController(QVector<Frame*> txFrames, QVector<Frame*> rxFrames,
                                     QWidget* parent)
    : Controller(parent), widget(new ConsoleWidget(txFrames, rxFrames, parent))
{
    // After "Effacer" every frame starts afresh: an unchanged frame must show again, or the
    // cleared trace looks dead.
    connect(widget, &ConsoleWidget::cleared, this, [this] { lastShownValues.clear(); });
}

ConsoleController::~ConsoleController()
{
    delete widget.data();
}

QWidget* ConsoleController::GetWidget()
{
    return widget;
}

void ConsoleController::FrameReceived(Frame* frame, QVector<uint32_t> fieldValues)
{
    trace(frame, fieldValues, 0);
}

void ConsoleController::FrameSent(Frame* frame, QVector<uint32_t> fieldValues)
{
    trace(frame, fieldValues, 0);
}

void ConsoleController::FrameReceivedAddr(Frame* frame, QVector<uint32_t> fieldValues,
                                          uint32_t addr)
{
    trace(frame, fieldValues, addr);
}

void ConsoleController::FrameSentAddr(Frame* frame, QVector<uint32_t> fieldValues, uint32_t addr)
{
    trace(frame, fieldValues, addr);
}

void ConsoleController::FrameDelivered(const FrameReception& reception)
{
    if (wanted(reception.frame, reception.values))
        widget->appendLine(ConsoleRecord(reception));
}

void ConsoleController::trace(Frame* frame, const QVector<uint32_t>& fieldValues, uint32_t addr)
{
    if (wanted(frame, fieldValues))
        widget->appendLine(ConsoleRecord(consoleNowUs(), frame, fieldValues, addr));
}

bool ConsoleController::wanted(Frame* frame, const QVector<uint32_t>& fieldValues)
{
    if (!frame || !widget || !widget->tracingEnabled())
        return false;
    bool display = false;
    bool onChangeOnly = false;
    widget->filterFlags(frame, &display, &onChangeOnly);
    if (!onChangeOnly)
        return display;
    auto last = lastShownValues.find(frame);
    if (last != lastShownValues.end() && last.value() == fieldValues)
        return false;
    lastShownValues.insert(frame, fieldValues);
    return true;
}
