#include "cli/framehub.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"

FrameHub::FrameHub(QObject* parent) : Controller(parent)
{
    CanStack_SetReceiveCallback(onFrameReceivedFromStack);
    registerFrameReceiver(this);
}

FrameHub::~FrameHub()
{
    unregisterFrameReceiver(this);
}

bool FrameHub::event(QEvent* e)
{
    if (e->type() != RxFrameEvent::registeredType())
        return Controller::event(e);
    e->accept();
    // By object index: frame i of the catalogue is message object i, so this thread never
    // reads an identifier that the node address rewrites.
    Frame* frame = catalogueFrame(static_cast<RxFrameEvent*>(e)->channelAndObject().second);
    if (frame && frame->received) {
        frame->recordReception();
        emit FrameReceivedEvent(frame, frame->readValues());
    }
    return true;
}
