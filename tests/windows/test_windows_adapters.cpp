// The adapter layer built for Windows and run under wine, over stand-in vendor DLLs that
// behave like devices (fakenican.cpp, fakepcan.cpp): the libraries loaded and imported by
// ordinal, the probe order, sending, the NI-CAN notification callback, the PCAN receive
// thread and a missing or incomplete library. One scenario per run, named by the first
// argument; run-under-wine.sh runs each in a directory that holds the DLLs it needs.
#include "can/canadapter.h"
#include "can/canstack.h"
#include "fakelog.h"
#include "platform/pcanbasic.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

int g_failures = 0;

void check(bool ok, const char* what, int line)
{
    if (!ok) {
        std::printf("FAIL line %d: %s\n", line, what);
        ++g_failures;
    }
}

void checkEqual(const std::string& actual, const std::string& expected, const char* what, int line)
{
    if (actual != expected) {
        std::printf("FAIL line %d: %s\n--- actual:\n%s\n--- expected:\n%s\n", line, what,
                    actual.c_str(), expected.c_str());
        ++g_failures;
    }
}

void checkEqual(unsigned long long actual, unsigned long long expected, const char* what, int line)
{
    if (actual != expected) {
        std::printf("FAIL line %d: %s is 0x%llX, expected 0x%llX\n", line, what, actual, expected);
        ++g_failures;
    }
}

#define CHECK(cond) check((cond), #cond, __LINE__)
#define CHECK_EQ(actual, expected) checkEqual((actual), (expected), #actual, __LINE__)

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (done())
            return true;
        Sleep(5);
    }
    return done();
}

// Deliveries of the stack's receive callback, which runs on the adapter's receive context.
std::atomic<int> g_received{0};
std::atomic<uint32_t> g_lastObject{0xFFFFFFFF};
std::atomic<DWORD> g_receiveThread{0};

void onReceived(uint32_t, uint32_t objectIndex)
{
    g_lastObject = objectIndex;
    g_receiveThread = GetCurrentThreadId();
    ++g_received;
}

// The stand-in DLLs' controls, found by name in the same modules the layer loaded.
template <typename Function> Function control(const char* dll, const char* name)
{
    HMODULE module = GetModuleHandleA(dll);
    if (!module)
        module = LoadLibraryA(dll);
    Function fn =
        module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
    if (!fn) {
        std::printf("FAIL: %s has no %s\n", dll, name);
        std::exit(1);
    }
    return fn;
}

std::string takeLog(const char* dll, const char* name)
{
    auto fn = control<int (*)(char*, int)>(dll, name);
    static char buffer[1 << 20];
    fn(buffer, sizeof buffer);
    return buffer;
}

std::string niLog()
{
    return takeLog("NICAN.dll", "FakeNi_TakeLog");
}

std::string pcanLog()
{
    return takeLog("PCANBasic.dll", "FakePcan_TakeLog");
}

void niPresent(const char* name)
{
    control<void (*)(const char*)>("NICAN.dll", "FakeNi_SetPresent")(name);
}

void niReceive(uint32_t arbitrationId, uint8_t length, const uint8_t* data)
{
    control<void (*)(uint32_t, uint8_t, const uint8_t*)>("NICAN.dll", "FakeNi_Receive")(
        arbitrationId, length, data);
}

void pcanInitStatus(uint32_t status)
{
    control<void (*)(uint32_t)>("PCANBasic.dll", "FakePcan_SetInitStatus")(status);
}

void pcanReceive(uint32_t id, uint8_t length, const uint8_t* data)
{
    control<void (*)(uint32_t, uint8_t, uint8_t, const uint8_t*)>(
        "PCANBasic.dll", "FakePcan_Receive")(id, PCAN_MESSAGE_EXTENDED, length, data);
}

std::string linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        if (line.compare(0, prefix.size(), prefix) == 0)
            out += line + "\n";
        pos = end + 1;
    }
    return out;
}

uint32_t identifierOf(uint32_t index)
{
    MessageObject o{};
    CanStack_Snapshot(index, &o);
    return o.identifier;
}

const CanFieldLayout kSetpoint{1, 4, 0, 7, false};

// Sends the control object and answers what a device should have seen: identifier, length
// and data bytes in hex.
std::string sendControl(uint32_t setpoint)
{
    CanStack_WriteField(ObjControl, kSetpoint, setpoint);
    CanStack_SendObject(ObjControl, 0);
    MessageObject o{};
    CanStack_Snapshot(ObjControl, &o);
    return formatText("%08X", unsigned(o.identifier)) + formatText(" %u ", unsigned(o.length)) +
           hexBytes(o.data, o.length);
}

// Frames that only the measurement object matches, with a running counter in their data.
void checkReceived(const std::function<void(const uint8_t*)>& receive, int count)
{
    const int before = g_received;
    uint8_t data[8] = {0xA0, 0, 0, 0, 0, 0, 0, 0x5A};
    for (int i = 0; i < count; ++i) {
        std::memcpy(data + 1, &i, sizeof i);
        receive(data);
    }
    CHECK(waitUntil([&] { return g_received == before + count; }));
    CHECK_EQ(g_received.load(), unsigned(before + count));
    CHECK_EQ(g_lastObject.load(), unsigned(ObjMeas1));
    CHECK(g_receiveThread.load() != GetCurrentThreadId());
    MessageObject o{};
    CanStack_Snapshot(ObjMeas1, &o);
    CHECK_EQ(hexBytes(o.data, 8), hexBytes(data, 8));
}

std::string niConfigAndOpen(int n, uint32_t kbps, int openStatus, bool opened)
{
    return formatText("config CAN%d 9 80000007=%u 80000006=1 80000013=22 80000014=0 80010001=0 "
                      "80010002=0 80010003=0 80010004=0 8001000B=1\n",
                      n, unsigned(kbps * 1000)) +
           formatText("open CAN%d -> %d\n", n, openStatus) +
           (opened ? "notify 7 3 -1 -> 0\n" : "notify 0 3 -1 -> -6\n");
}

// Both libraries present: NI-CAN first, then PCAN-Basic once no NI interface opens.
void bothLibraries()
{
    // NI-CAN: CAN0 and CAN1 absent, CAN2 opens at 800 kbit/s; PCAN-Basic is not touched.
    niPresent("CAN2");
    CanStack_SetBitrateCode(4);
    CHECK(CanStack_Init());
    CHECK_EQ(adapterKind.load(), unsigned(ADAPTER_NICAN));
    CHECK_EQ(niLog(), niConfigAndOpen(0, 800, -4, false) + niConfigAndOpen(1, 800, -4, false) +
                          niConfigAndOpen(2, 800, 0, true));
    CHECK_EQ(pcanLog(), "");

    // Sending: an extended data frame of the object's length.
    const std::string sent = sendControl(0x12345678);
    CHECK_EQ(CanStack_Errors(), 0u);
    CHECK_EQ(niLog(), "write " +
                          formatText("%08X", unsigned(identifierOf(ObjControl) | 0x20000000)) +
                          " 0" + sent.substr(8) + "\n");

    // Receiving through the notification callback, on the library's thread.
    const uint32_t meas = identifierOf(ObjMeas1);
    checkReceived([&](const uint8_t* data) { niReceive(meas | 0x20000000, 8, data); }, 200);

    // An error notification: AdapterError, and the callback asks for no more notifications.
    control<void (*)(int32_t)>("NICAN.dll", "FakeNi_Fail")(-9);
    CHECK(waitUntil([] { return (CanStack_Errors() & AdapterError) != 0; }));
    CHECK(waitUntil(
        [] { return control<uint32_t (*)()>("NICAN.dll", "FakeNi_DesiredStates")() == 0; }));

    // No NI interface: the ten names in order, then the first PCAN USB channel, with the
    // PCAN code of 800 kbit/s and an auto-reset receive event of a handle's size.
    niPresent("");
    CHECK(CanStack_Init());
    CHECK_EQ(adapterKind.load(), unsigned(ADAPTER_PCAN));
    const std::string probe = niLog();
    CHECK_EQ(linesStartingWith(probe, "close"), "close 7\n");
    std::string opens;
    for (int n = 0; n <= 9; ++n)
        opens += formatText("open CAN%d -> -4\n", n);
    CHECK_EQ(linesStartingWith(probe, "open"), opens);
    CHECK_EQ(pcanLog(), formatText("init 51 16 1 4 3 -> 0\nsetvalue 51 3 %u auto-reset\n",
                                   unsigned(sizeof(HANDLE))));

    // Sending and receiving on PCAN-Basic; the receive thread takes a burst without loss.
    const std::string pcanSent = sendControl(0xCAFE);
    CHECK_EQ(pcanLog(), "write 51 " + pcanSent.substr(0, 8) + " 2" + pcanSent.substr(8) + "\n");
    checkReceived([&](const uint8_t* data) { pcanReceive(meas, 8, data); }, 2000);

    // A channel refused as absent hardware leaves no adapter; any other status is taken as
    // open.
    pcanInitStatus(PCAN_ERROR_ILLHW);
    CanStack_SetBitrateCode(7);
    CHECK(!CanStack_Init());
    CHECK_EQ(CanStack_Errors(), unsigned(AdapterError));
    CHECK(!Can_IsOpen());
    CHECK_EQ(pcanLog(), "uninit 51\ninit 51 1C 1 4 3 -> 1400\n");
    pcanInitStatus(0x4);
    CHECK(CanStack_Init());
    CHECK_EQ(adapterKind.load(), unsigned(ADAPTER_PCAN));
    pcanLog();

    // Closing stops the receive thread: nothing is delivered afterwards.
    CanStack_Close();
    CHECK_EQ(pcanLog(), "uninit 51\n");
    const int before = g_received;
    const uint8_t data[8] = {};
    pcanReceive(meas, 8, data);
    Sleep(300);
    CHECK_EQ(g_received.load(), unsigned(before));
}

// NICAN.dll missing: no NI interface, PCAN-Basic opens.
void pcanOnly()
{
    CHECK(CanStack_Init());
    CHECK_EQ(adapterKind.load(), unsigned(ADAPTER_PCAN));
    CHECK_EQ(pcanLog(), formatText("init 51 1C 1 4 3 -> 0\nsetvalue 51 3 %u auto-reset\n",
                                   unsigned(sizeof(HANDLE))));
    const std::string sent = sendControl(42);
    CHECK_EQ(pcanLog(), "write 51 " + sent.substr(0, 8) + " 2" + sent.substr(8) + "\n");
    const uint32_t meas = identifierOf(ObjMeas1);
    checkReceived([&](const uint8_t* data) { pcanReceive(meas, 8, data); }, 10);
    CanStack_Close();
}

// Neither library: no adapter, and sending does nothing.
void noLibrary()
{
    CHECK(!CanStack_Init());
    CHECK_EQ(CanStack_Errors(), unsigned(AdapterError));
    CHECK(!Can_IsOpen());
    CanStack_SendObject(ObjControl, 0);
    CHECK_EQ(CanStack_Errors(), unsigned(AdapterError));
    CanStack_Close();
}

// A NICAN.dll without one of the ordinals counts as absent: none of its functions is
// called, even for an interface it would open.
void incompleteLibrary()
{
    niPresent("CAN0");
    CHECK(CanStack_Init());
    CHECK_EQ(adapterKind.load(), unsigned(ADAPTER_PCAN));
    CHECK_EQ(niLog(), "");
    CanStack_Close();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    CanStack_SetAdapter(Can_LayerOps());
    CanStack_SetReceiveCallback(onReceived);
    CanStack_SetBitrateCode(3);
    if (scenario == "both")
        bothLibraries();
    else if (scenario == "pcan-only")
        pcanOnly();
    else if (scenario == "none")
        noLibrary();
    else if (scenario == "incomplete")
        incompleteLibrary();
    else {
        std::printf("usage: test_windows_adapters both|pcan-only|none|incomplete\n");
        return 2;
    }
    std::printf("%s: %s (%d failed checks)\n", scenario.c_str(), g_failures == 0 ? "PASS" : "FAIL",
                g_failures);
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}
