/*
 * Serves the CAN stack as its adapter through the operations table kFakeOps, backed by
 * process-wide state under one mutex. Frames the test pushes wait in a FIFO that fakeRead drains
 * one per call, and frames the stack sends are copied out through CanStack_CopyForSend and kept
 * only while open. install() empties both lists, clears the failure switches and registers the
 * table. It keeps g_open, g_openCount and g_bitrateCode, so those carry across installs.
 * fakePrepare closes and stores the bitrate code, then fakeOpen records it and either raises
 * AdapterError or opens and applies the node mask.
 */
#include "fakeadapter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// Guards every member below: tests feed frames from one thread and send from another.
std::mutex g_fakeLock;
std::deque<RawFrame> g_queue;
// Kept until clearSent or install; sends made while closed never land here.
std::vector<RawFrame> g_sent;
bool g_open = false;
bool g_openFails = false;
bool g_sendFails = false;
uint32_t g_openCount = 0;
// Bitrate code of the latest open attempt, failed attempts included.
uint32_t g_bitrateCode = 0;

void fakeClose()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_open = false;
}

bool fakePrepare(uint32_t code, AdapterSettings* settings)
{
    // fakeClose takes the lock itself, so it runs before anything here locks; a prepare on an open
    // adapter leaves it closed until fakeOpen.
    fakeClose();
    // Truncated to 16 bits by the cast: a code of 70000 is stored as 4464.
    settings->bitrate = uint16_t(code);
    return true;
}

void fakeOpen(AdapterSettings* settings)
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    // Counted and recorded before the failure check, so a refused open still shows in openCount
    // and lastBitrateCode.
    ++g_openCount;
    g_bitrateCode = settings->bitrate;
    if (g_openFails) {
        CanStack_RaiseErrors(AdapterError);
        return;
    }
    g_open = true;
    CanStack_SetNodeMask(settings->nodeMask);
}

bool fakeRead(uint32_t* identifier, uint32_t* length, uint8_t data[CAN_MAX_DATA])
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    if (g_queue.empty())
        return false;
    const RawFrame f = g_queue.front();
    g_queue.pop_front();
    *identifier = f.identifier;
    *length = f.length;
    // Copies all CAN_MAX_DATA bytes whatever the length says; frames built by push are zero past
    // their data.
    std::memcpy(data, f.data, CAN_MAX_DATA);
    return true;
}

void fakeSend(uint32_t handle, uint32_t channel)
{
    RawFrame f;
    // Copied outside the lock; a send the stack cannot copy is dropped without an error or a
    // record.
    if (!CanStack_CopyForSend(handle, channel, &f.identifier, &f.length, f.data))
        return;
    std::lock_guard<std::mutex> lock(g_fakeLock);
    // A closed adapter drops sends silently, even with setSendFails on.
    if (g_open && g_sendFails)
        CanStack_RaiseErrors(AdapterError);
    else if (g_open)
        g_sent.push_back(f);
}

void fakeRefresh(const MessageObject*, size_t) {}

bool fakeIsOpen()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    return g_open;
}

// Positional initialisation: each function fills the CanAdapterOps slot in declaration order.
const CanAdapterOps kFakeOps = {fakeClose, fakePrepare, fakeOpen,  fakeRead,
                                fakeSend,  fakeRefresh, fakeIsOpen};

} // namespace

namespace FakeAdapter {

void install()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_queue.clear();
    g_sent.clear();
    g_openFails = false;
    g_sendFails = false;
    CanStack_SetAdapter(&kFakeOps);
}

void setOpenFails(bool fails)
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_openFails = fails;
}

void setSendFails(bool fails)
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_sendFails = fails;
}

void push(const RawFrame& frame)
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_queue.push_back(frame);
}

void push(uint32_t identifier, std::vector<uint8_t> data)
{
    RawFrame f;
    f.identifier = identifier;
    // The length keeps the full vector size even past CAN_MAX_DATA, while only CAN_MAX_DATA bytes
    // are copied.
    f.length = uint32_t(data.size());
    // Skipped for an empty vector, whose data() may be null.
    if (!data.empty())
        std::memcpy(f.data, data.data(), std::min<size_t>(data.size(), CAN_MAX_DATA));
    push(f);
}

std::vector<RawFrame> sent()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    // Returns a copy taken under the lock.
    return g_sent;
}

void clearSent()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_sent.clear();
}

uint32_t openCount()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    return g_openCount;
}

uint32_t lastBitrateCode()
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    return g_bitrateCode;
}

} // namespace FakeAdapter
