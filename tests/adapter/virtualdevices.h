// In-test virtual CAN adapters: listening sockets in the runtime directory that answer like
// a serial-line CAN adapter, record every byte they receive and write what a test gives
// them. One thread serves them all; destroying the object unplugs every device.
#ifndef BRELVIK_TESTS_VIRTUALDEVICES_H
#define BRELVIK_TESTS_VIRTUALDEVICES_H

#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class VirtualDevices
{
public:
    enum Mode
    {
        Answer, // acknowledges bitrate, open, close and transmit commands
        Refuse, // refuses every command
    };

    VirtualDevices();
    ~VirtualDevices();
    VirtualDevices(const VirtualDevices&) = delete;
    VirtualDevices& operator=(const VirtualDevices&) = delete;

    bool add(const std::string& name, Mode mode = Answer);
    std::vector<std::string> connections() const;
    //  Device names in the order they were connected to.
    std::string received(const std::string& name) const;
    void clearReceived();
    void write(const std::string& name, const std::string& bytes);
    //  Queued and written as the peer reads, so a large burst never blocks the test.
    void setReading(const std::string& name, bool reading);
    //  A device that stops reading leaves what it is sent in its socket, as a stalled or
    //  suspended bus process would.

private:
    struct Device
    {
        std::string name;
        Mode mode = Answer;
        int listenFd = -1;
        int clientFd = -1;
        bool reading = true;
        std::string command;
        std::string received;
        std::string output;
    };

    void run();
    void serve(Device& d);
    void wake();

    mutable std::mutex lock; // guards devices, log and stopping
    std::vector<Device> devices;
    std::vector<std::string> log;
    bool stopping = false;
    int wakeFd = -1;
    std::thread thread;
};

// "T" line of an extended frame as a device writes it.
std::string deviceFrame(uint32_t id, const std::vector<uint8_t>& data);

// Creates $XDG_RUNTIME_DIR (0700) and the adapters' directory in it with `mode`, empty.
bool prepareRuntimeDir(mode_t mode = 0700);

// Threads of this process right now.
int threadCount();

// Redirects the standard error stream into a file until text() or destruction.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    std::string text();

private:
    int saved = -1;
    std::string path;
};

#endif
