#include "cli/converterlink.h"

#include "can/canstack.h"
#include "can/framecatalogue.h"
#include "cli/framehub.h"
#include "parameters/parametermanager.h"

#include <QTimerEvent>

#include <limits>

ConverterLink::ConverterLink(QObject* parent) : QObject(parent), last(CAN_OBJECT_COUNT)
{
    hub = new FrameHub(this);
    manager = new ParameterManager; // parentless: it runs on a thread of its own
    // The answers are taken on the receive thread, as soon as they arrive; everything else
    // comes to this thread in reception order.
    connect(hub, &FrameHub::FrameReceivedEvent, manager, &ParameterManager::FrameReceived,
            Qt::DirectConnection);
    connect(hub, &FrameHub::FrameReceivedEvent, this, &ConverterLink::takeFrame);
}

ConverterLink::~ConverterLink()
{
    if (controlTimer)
        killTimer(controlTimer);
    // No delivery may reach the manager while it goes.
    delete hub;
    hub = nullptr;
    delete manager;
}

bool ConverterLink::open(uint32_t bitrateCode, uint32_t nodeAddress)
{
    CanStack_SetBitrateCode(bitrateCode);
    const bool opened = CanStack_Init();
    CanStack_SetNodeAddress(nodeAddress);
    for (Frame* frame : frameCatalogue()) {
        if (frame->addressed)
            frame->identifier = (frame->identifier & ~uint32_t(0xFF)) | (nodeAddress & 0xFF);
    }
    if (!opened)
        return false;
    sendControl();
    controlTimer = startTimer(kControlPeriodMs, Qt::PreciseTimer);
    return true;
}

uint32_t ConverterLink::state() const
{
    const QVector<uint32_t> v = latest(ObjSetpointInfos);
    return v.isEmpty() ? 0 : v[0];
}

qint64 ConverterLink::silenceMs() const
{
    return sinceFrame.isValid() ? sinceFrame.elapsed() : std::numeric_limits<qint64>::max();
}

void ConverterLink::requestSettingsMode(bool enter)
{
    Frame* frame = catalogueFrame(ObjSettingsModeRequest);
    frame->fields[0].setter(enter ? 1 : 0);
    frame->sendHook();
}

void ConverterLink::resetAlarms()
{
    catalogueFrame(ObjAlarmReset)->sendHook();
}

void ConverterLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != controlTimer)
        return QObject::timerEvent(event);
    sendControl();
}

void ConverterLink::sendControl()
{
    // The bench never starts the converter: no start command, no setpoint, no current limit,
    // as the window sends until the operator chooses otherwise.
    Frame* control = catalogueFrame(ObjControl);
    for (Field& field : control->fields)
        field.setter(0);
    control->sendHook();
}

void ConverterLink::takeFrame(Frame* frame, QVector<uint32_t> fieldValues)
{
    const int index = frameCatalogue().indexOf(frame);
    if (index < 0)
        return;
    last[index] = fieldValues;
    sinceFrame.start();
    emit frameArrived(uint32_t(index));
}
