// The converter's CAN protocol: 17 frames in message-object order, wired to the stack.
#ifndef BRELVIK_CAN_FRAMECATALOGUE_H
#define BRELVIK_CAN_FRAMECATALOGUE_H

#include "can/frame.h"

#include <QVector>

// Built on the first call; the pointers stay valid for the whole run and a frame's
// position equals its message-object index (CanObjectIndex).
QVector<Frame*> frameCatalogue();

// The frame of one message object; null for an index above 16.
Frame* catalogueFrame(uint32_t objectIndex);

// The catalogue frame whose identifier (node address included) is `identifier`, among
// received (`received` 1) or sent (0) frames; null when none.
Frame* catalogueFrameByIdentifier(uint32_t identifier, uint32_t received);

#endif
