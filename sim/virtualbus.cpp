/*
 * Carries frames between attached nodes: transmit queues a frame and, in the outermost call only,
 * drains the queue, passing each frame to the observer and then to every other node that hears it.
 * Nodes detached during this loop are nulled rather than removed, so indexes stay valid until the
 * compaction at the end.
 */
#include "sim/virtualbus.h"

VirtualBus::VirtualBus(int bitrateKbit) : bitrate(bitrateKbit) {}

void VirtualBus::attach(BusNode* node)
{
    if (!nodes.contains(node))
        nodes.append(node);
}

void VirtualBus::detach(BusNode* node)
{
    // The sender of a queued frame is nulled too, so its frames still travel. The stored name
    // still names it, and its own slot is already null, so it gets none back.
    for (BusNode*& n : nodes) {
        if (n == node)
            n = nullptr;
    }
    for (Pending& p : queue) {
        if (p.from == node)
            p.from = nullptr;
    }
    if (!dispatching)
        nodes.removeAll(nullptr);
}

int VirtualBus::nodeCount() const
{
    return nodes.size() - nodes.count(nullptr);
}

bool VirtualBus::hears(const BusNode* n) const
{
    return n && n->isOpen() && n->bitrateKbit() == bitrate;
}

void VirtualBus::transmit(BusNode* from, const CanMessage& m)
{
    if (!hears(from))
        return;
    queue.push_back({from, from->nodeName(), m});
    if (dispatching)
        return;
    dispatching = true;
    while (!queue.empty()) {
        const Pending p = queue.front();
        queue.pop_front();
        ++carried;
        if (observer)
            observer(p.fromName, p.message);
        // Index loop: a node may be detached (its slot nulled) during delivery.
        for (int i = 0; i < nodes.size(); ++i) {
            BusNode* n = nodes[i];
            if (n != p.from && hears(n))
                n->deliver(p.message);
        }
    }
    dispatching = false;
    nodes.removeAll(nullptr);
}
