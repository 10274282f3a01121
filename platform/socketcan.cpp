#include "platform/socketcan.h"

#include <cerrno>
#include <cstring>
#include <linux/can.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brelvik {

namespace {

class SocketCanPort : public DevicePort
{
public:
    explicit SocketCanPort(int fd) : DevicePort(fd) {}
    ~SocketCanPort() override { stop(); }

    WriteResult write(const RawCanFrame& frame) override
    {
        if (lost() || frame.length > 8)
            return WriteResult::Gone;
        can_frame cf{};
        cf.can_id = (frame.id & CAN_EFF_MASK) | CAN_EFF_FLAG;
        cf.can_dlc = frame.length;
        std::memcpy(cf.data, frame.data, frame.length);
        std::lock_guard<std::mutex> lock(writeLock);
        if (::write(fd, &cf, sizeof cf) == ssize_t(sizeof cf))
            return WriteResult::Sent;
        // The socket is non-blocking: a full transmit queue is a busy bus, not a lost one.
        return errno == EAGAIN || errno == ENOBUFS ? WriteResult::Busy : WriteResult::Gone;
    }

protected:
    bool readAvailable(std::vector<RawCanFrame>* out) override
    {
        // Takes everything the socket holds, so a busy bus costs one wake-up per batch
        // rather than one per frame; bounded so the reader still sees the queue's limit.
        for (size_t i = 0; i < kMaxFramesPerWake; ++i) {
            can_frame cf;
            const ssize_t n = ::read(fd, &cf, sizeof cf);
            // ENETDOWN: the interface was set down (to change its bitrate, or after a bus-off
            // restart). The socket stays bound and frames flow again once it is up; only a
            // removed interface (ENODEV) is a lost device.
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ||
                       errno == ENETDOWN;
            if (n != ssize_t(sizeof cf))
                return n > 0;
            if (cf.can_id & (CAN_ERR_FLAG | CAN_RTR_FLAG))
                continue;
            RawCanFrame f;
            f.extended = (cf.can_id & CAN_EFF_FLAG) != 0;
            f.id = cf.can_id & (f.extended ? CAN_EFF_MASK : CAN_SFF_MASK);
            f.length = cf.can_dlc;
            std::memcpy(f.data, cf.data, cf.can_dlc > 8 ? 8 : cf.can_dlc);
            out->push_back(f);
        }
        return true;
    }

private:
    static constexpr size_t kMaxFramesPerWake = 256;
};

} // namespace

std::unique_ptr<DevicePort> openFirstSocketCan()
{
    const int fd = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, CAN_RAW);
    if (fd < 0)
        return nullptr; // no CAN in this kernel
    int index = 0;
    if (struct if_nameindex* names = ::if_nameindex()) {
        for (struct if_nameindex* i = names; i->if_index != 0 && index == 0; ++i) {
            ifreq req{};
            std::strncpy(req.ifr_name, i->if_name, IFNAMSIZ - 1);
            if (::ioctl(fd, SIOCGIFHWADDR, &req) == 0 && req.ifr_hwaddr.sa_family == ARPHRD_CAN)
                index = int(i->if_index);
        }
        ::if_freenameindex(names);
    }
    sockaddr_can addr{};
    addr.can_family = AF_CAN;
    addr.can_ifindex = index;
    if (index == 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DevicePort>(new SocketCanPort(fd));
}

} // namespace brelvik
