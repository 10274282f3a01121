// The adapter layer end to end over the stand-ins and in-test virtual adapters: probe order,
// bitrates, the bytes of a send, the diagnostic texts, the safety of the runtime directory and
// a device that stops reading.
#include "can/canadapter.h"
#include "can/canstack.h"
#include "platform/runtimedir.h"
#include "virtualdevices.h"

#include "platform/nican.h"
#include "platform/pcanbasic.h"

#include <QtTest>

#include <functional>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The two lines the NI probe prints for each interface it fails to open, whether the interface is
// absent or refuses.
const char* const kOpenFailed =
    "NI-CAN Status in function InitCanAModule -> 'ncOpenObject' !!!\n"
    "NI-CAN Status in function InitCanAModule -> 'ncOpencCreateNotification' !!!\n";

std::string repeated(const char* text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string nicanName(int n)
{
    return "nican-CAN" + std::to_string(n);
}

// Layouts of three fields of the control object. The expected bytes in sendBytes put the start
// command in data byte 0, the setpoint in bytes 1 to 4 and the current limit in bytes 5 and 6.
const CanFieldLayout kStartCommand{0, 0, 0, 7, false};
const CanFieldLayout kSetpoint{1, 4, 0, 7, false};
const CanFieldLayout kCurrentLimit{5, 6, 0, 7, false};

} // namespace

class TestCanAdapter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bitrateTable_data();
    void bitrateTable();
    void probeWithoutUsableDevice_data();
    void probeWithoutUsableDevice();
    void probeFindsThirdNiInterface();
    void pcanAloneOpensPcan();
    void bitrateCommand_data();
    void bitrateCommand();
    void sendBytes_data();
    void sendBytes();
    void niFailureTexts();
    void pcanSendFailureIsSeen();
    void unsafeDevice_data();
    void unsafeDevice();
    void stalledDeviceNeverHoldsTheSender_data();
    void stalledDeviceNeverHoldsTheSender();

private:
    // Recreated in init and dropped in cleanup, so each test starts with no devices. A reset in
    // the middle of a test stands for unplugging.
    std::unique_ptr<VirtualDevices> devices;
};

void TestCanAdapter::initTestCase()
{
    // Installed once for the whole run: every test drives the stack through the adapter layer's
    // operations.
    CanStack_SetAdapter(Can_LayerOps());
}

void TestCanAdapter::init()
{
    QVERIFY(prepareRuntimeDir());
    devices.reset(new VirtualDevices);
    // Code 3 is the rate each test starts from; bitrateCommand shows that it sends S6.
    CanStack_SetBitrateCode(3);
}

void TestCanAdapter::cleanup()
{
    Can_Close();
    devices.reset();
}

void TestCanAdapter::bitrateTable_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("kbps");
    QTest::addColumn<uint>("pcan");
    QTest::addColumn<bool>("known");
    // Each row pairs a stack code with the NI rate in kbit/s and the PCAN value. Unknown codes
    // report false but still fill in the 500 kbit/s values.
    QTest::newRow("1") << 1u << 125u << 0x031Cu << true;
    QTest::newRow("2") << 2u << 250u << 0x011Cu << true;
    QTest::newRow("3") << 3u << 500u << 0x001Cu << true;
    QTest::newRow("4") << 4u << 800u << 0x0016u << true;
    QTest::newRow("5") << 5u << 1000u << 0x0014u << true;
    QTest::newRow("7 falls back to 500") << 7u << 500u << 0x001Cu << false;
    QTest::newRow("0 falls back to 500") << 0u << 500u << 0x001Cu << false;
}

void TestCanAdapter::bitrateTable()
{
    QFETCH(uint, code);
    QFETCH(uint, kbps);
    QFETCH(uint, pcan);
    QFETCH(bool, known);
    uint16_t niValue = 0;
    uint16_t pcanValue = 0;
    // Both outputs are compared even when false is returned, so the fallback values are checked
    // too.
    QCOMPARE(Can_NicanBitrate(code, &niValue), known);
    QCOMPARE(Can_PcanBitrate(code, &pcanValue), known);
    QCOMPARE(uint(niValue), kbps);
    QCOMPARE(uint(pcanValue), pcan);
}

void TestCanAdapter::probeWithoutUsableDevice_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("no device at all") << false;
    QTest::newRow("every device refuses") << true;
}

void TestCanAdapter::probeWithoutUsableDevice()
{
    QFETCH(bool, present);
    std::vector<std::string> expected;
    // The probe order: NI interfaces CAN0 to CAN9, then the one PCAN device.
    for (int n = 0; n <= 9; ++n)
        expected.push_back(nicanName(n));
    expected.push_back("pcan-usb1");
    if (present) {
        for (const std::string& name : expected)
            QVERIFY(devices->add(name, VirtualDevices::Refuse));
    }

    StderrCapture err;
    QVERIFY(!CanStack_Init());
    // Ten copies of the NI text and nothing more: the failed PCAN attempt prints nothing to
    // stderr.
    QCOMPARE(err.text(), repeated(kOpenFailed, 10));
    QCOMPARE(CanStack_Errors(), uint8_t(AdapterError));
    QCOMPARE(adapterKind.load(), uint8_t(ADAPTER_NONE));
    QVERIFY(!Can_IsOpen());
    if (present)
        QCOMPARE(devices->connections(), expected);
}

void TestCanAdapter::probeFindsThirdNiInterface()
{
    // CAN0 to CAN2 refuse, so the probe stops at CAN3. CAN4 and the PCAN device are never
    // connected to.
    for (int n = 0; n <= 2; ++n)
        QVERIFY(devices->add(nicanName(n), VirtualDevices::Refuse));
    QVERIFY(devices->add("nican-CAN3"));
    QVERIFY(devices->add("nican-CAN4"));
    QVERIFY(devices->add("pcan-usb1"));

    StderrCapture err;
    QVERIFY(CanStack_Init());
    QCOMPARE(err.text(), repeated(kOpenFailed, 3));
    QCOMPARE(adapterKind.load(), uint8_t(ADAPTER_NICAN));
    QCOMPARE(devices->connections(),
             (std::vector<std::string>{nicanName(0), nicanName(1), nicanName(2), nicanName(3)}));
    // The device gets the rate for the default code 3 and then the open command, nothing else.
    QCOMPARE(devices->received("nican-CAN3"), std::string("S6\rO\r"));
}

void TestCanAdapter::pcanAloneOpensPcan()
{
    QVERIFY(devices->add("pcan-usb1"));
    StderrCapture err; // the NI probe's texts
    QVERIFY(CanStack_Init());
    QCOMPARE(adapterKind.load(), uint8_t(ADAPTER_PCAN));
    QCOMPARE(CanStack_Errors(), uint8_t(0));
    QCOMPARE(devices->received("pcan-usb1"), std::string("S6\rO\r"));

    // Closing hangs up politely and leaves nothing open.
    Can_Close();
    QCOMPARE(adapterKind.load(), uint8_t(ADAPTER_NONE));
    // adapterKind drops to none at once, but the C line reaches the device asynchronously, hence
    // QTRY.
    QTRY_COMPARE(devices->received("pcan-usb1"), std::string("S6\rO\rC\r"));
}

void TestCanAdapter::bitrateCommand_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("command");
    const char* const names[] = {"nican-CAN0", "pcan-usb1"};
    for (const char* name : names) {
        const struct
        {
            uint code;
            const char* command;
        } rows[] = {{1, "S4"}, {2, "S5"}, {3, "S6"}, {4, "S7"}, {5, "S8"}, {7, "S6"}};
        for (const auto& row : rows) {
            QTest::addRow("%s code %u", name, row.code)
                << QString(name) << row.code << QString(row.command);
        }
    }
}

void TestCanAdapter::bitrateCommand()
{
    QFETCH(QString, device);
    QFETCH(uint, code);
    QFETCH(QString, command);
    QVERIFY(devices->add(device.toStdString()));
    CanStack_SetBitrateCode(code);
    StderrCapture err; // the NI probe's texts when only the PCAN device is there
    QVERIFY(CanStack_Init());
    QCOMPARE(QString::fromStdString(devices->received(device.toStdString())), command + "\rO\r");
}

void TestCanAdapter::sendBytes_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<uint>("object");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("bytes");
    for (const char* name : {"nican-CAN0", "pcan-usb1"}) {
        QTest::addRow("%s control at address 0x2A", name)
            << QString(name) << uint(ObjControl) << 0x2A << "T0010002A70178563412CDAB\r";
        QTest::addRow("%s alarm reset, no data", name)
            << QString(name) << uint(ObjAlarmReset) << -1 << "T05B000000\r";
        QTest::addRow("%s control at address 0xFF", name)
            << QString(name) << uint(ObjControl) << 0xFF << "T001000FF70178563412CDAB\r";
    }
}

void TestCanAdapter::sendBytes()
{
    QFETCH(QString, device);
    QFETCH(uint, object);
    QFETCH(int, address);
    QFETCH(QString, bytes);
    QVERIFY(devices->add(device.toStdString()));
    StderrCapture err;
    QVERIFY(CanStack_Init());
    // The probe's texts are read and dropped.
    err.text();
    if (address >= 0)
        CanStack_SetNodeAddress(uint32_t(address));
    CanStack_WriteField(ObjControl, kStartCommand, 1);
    CanStack_WriteField(ObjControl, kSetpoint, 0x12345678);
    CanStack_WriteField(ObjControl, kCurrentLimit, 0xABCD);
    // Cleared so that only the bytes of this send are compared, not the S and O lines of Init.
    devices->clearReceived();

    CanStack_SendObject(object, 0);
    QTRY_COMPARE(QString::fromStdString(devices->received(device.toStdString())), bytes);
    QCOMPARE(CanStack_Errors(), uint8_t(0));
}

void TestCanAdapter::niFailureTexts()
{
    QVERIFY(devices->add("nican-CAN0"));
    QVERIFY(CanStack_Init());

    StderrCapture err;
    // The stack learns of the loss through its notification callback, asynchronously, hence QTRY.
    devices.reset(); // unplugged: the notification reports the loss once
    QTRY_VERIFY(CanStack_Errors() & AdapterError);
    // The control panel goes on sending every 20 ms: one line for the loss, not one a send.
    for (int i = 0; i < 200; ++i)
        CanStack_SendObject(ObjControl, 0);
    // Two reports for 200 sends: the notification's line and the first failed write with its
    // status line. Later failures print nothing.
    QCOMPARE(err.text(),
             std::string("NI-CAN Status in function RX_Event_NotificationCallBack !!!\n"
                         "NI-CAN Status in function CAN_CVI_SendFrame() -> 'ncWrite' !!! : \n"
                         "\tNI-CAN status -9: error: connection to the interface lost\n"));

    // Plugged in again and reconnected: one line when sending works again.
    devices.reset(new VirtualDevices);
    QVERIFY(devices->add("nican-CAN0"));
    StderrCapture back;
    // A fresh Init against the new device set reconnects the stack.
    QVERIFY(CanStack_Init());
    for (int i = 0; i < 3; ++i)
        CanStack_SendObject(ObjControl, 0);
    // Three sends give one line: the recovery is reported once, and the sends after it stay
    // silent.
    QCOMPARE(back.text(),
             std::string("NI-CAN Status in function CAN_CVI_SendFrame() -> 'ncWrite' : "
                         "sending again\n"));
}

void TestCanAdapter::pcanSendFailureIsSeen()
{
    QVERIFY(devices->add("pcan-usb1"));
    StderrCapture err; // the NI probe's texts
    QVERIFY(CanStack_Init());
    CanStack_SendObject(ObjControl, 0);
    QCOMPARE(CanStack_Errors(), uint8_t(0));

    devices.reset(); // unplugged
    // The loss shows only through a failed write, so the comma expression sends again on each
    // retry before testing the error bit, for up to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((CanStack_SendObject(ObjControl, 0), CanStack_Errors() & AdapterError),
                             5000);
}

void TestCanAdapter::unsafeDevice_data()
{
    QTest::addColumn<int>("mode"); // of the adapters' directory
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("otherPeer");
    // Each row makes one thing unsafe: group or other permissions on the directory, another owner,
    // or a listener run by another user. Any of them must stop the probe.
    QTest::newRow("directory readable by the group") << 0750 << false << false;
    QTest::newRow("directory writable by others") << 0703 << false << false;
    QTest::newRow("directory of another user") << 0700 << true << false;
    QTest::newRow("device served by another user") << 0700 << false << true;
}

void TestCanAdapter::unsafeDevice()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, otherPeer);
    // Changing an owner or the uid needs root.
    if ((otherOwner || otherPeer) && ::getuid() != 0)
        QSKIP("needs root to act as another user");
    const uid_t nobody = 65534;
    const std::string dir = brelvik::canRuntimeDir();

    pid_t child = -1;
    int control[2] = {-1, -1};
    int result[2] = {-1, -1};
    if (otherPeer) {
        // A listener whose credentials are another user's: it calls listen() after setuid.
        const std::string path = brelvik::adapterSocketPath("pcan-usb1");
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // control tells the child to stop when its write end is closed. result carries a ready
        // byte, then the count of accepted connections.
        QCOMPARE(::pipe(control), 0);
        QCOMPARE(::pipe(result), 0);
        child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            char accepted = 0;
            // If setuid or listen fails, the child skips serving and reports 0 accepted, which
            // fails the final check.
            if (::setuid(nobody) == 0 && ::listen(fd, 4) == 0) {
                ::close(control[1]);
                char ready = 1;
                if (::write(result[1], &ready, 1) != 1)
                    ::_exit(1);
                pollfd fds[2] = {{fd, POLLIN, 0}, {control[0], POLLIN, 0}};
                // Serves one connection at a time and answers every command as a willing
                // adapter would.
                while (::poll(fds, 2, -1) > 0 && !(fds[1].revents & (POLLIN | POLLHUP))) {
                    if (!(fds[0].revents & (POLLIN | POLLHUP)))
                        continue;
                    // fds[0] watches the listening socket while no client is connected and the
                    // client's socket otherwise.
                    if (fds[0].fd == fd) {
                        const int client = ::accept(fd, nullptr, nullptr);
                        if (client >= 0) {
                            ++accepted;
                            fds[0].fd = client;
                        }
                        continue;
                    }
                    char buf[64];
                    const ssize_t n = ::read(fds[0].fd, buf, sizeof buf);
                    // On end of stream or an error the client is closed and the listening socket
                    // is watched again.
                    if (n <= 0) {
                        ::close(fds[0].fd);
                        fds[0].fd = fd;
                    }
                    for (ssize_t i = 0; i < n; ++i) {
                        // Each CR gets a CR back, so every command is acknowledged.
                        if (buf[i] == '\r' && ::write(fds[0].fd, "\r", 1) != 1)
                            break;
                    }
                }
                // Connections that were queued but not yet accepted when the loop ended are
                // counted too.
                pollfd late{fd, POLLIN, 0}; // a connection made just before the end
                while (::poll(&late, 1, 0) > 0 && ::accept(fd, nullptr, nullptr) >= 0)
                    ++accepted;
            }
            // Reached when setup failed as well, so the parent always gets a count.
            if (::write(result[1], &accepted, 1) != 1)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(fd);
        ::close(control[0]);
        ::close(result[1]);
        char ready = 0;
        // Waits until the child is listening, so the probe cannot reach the path before it.
        QCOMPARE(::read(result[0], &ready, 1), ssize_t(1));
        QCOMPARE(int(ready), 1);
    } else {
        QVERIFY(devices->add("nican-CAN0"));
        QVERIFY(devices->add("pcan-usb1"));
        QCOMPARE(::chmod(dir.c_str(), mode_t(mode)), 0);
        if (otherOwner)
            QCOMPARE(::chown(dir.c_str(), nobody, nobody), 0);
    }

    StderrCapture err;
    const bool opened = CanStack_Init();
    err.text();
    // Restored before the checks: a failing QCOMPARE returns at once, and later tests need the
    // directory as it was.
    QCOMPARE(::chmod(dir.c_str(), 0700), 0);
    QCOMPARE(::chown(dir.c_str(), ::getuid(), ::getgid()), 0);

    QVERIFY(!opened);
    QCOMPARE(CanStack_Errors(), uint8_t(AdapterError));
    if (otherPeer) {
        ::close(control[1]);
        char accepted = 0;
        QCOMPARE(::read(result[0], &accepted, 1), ssize_t(1));
        ::close(result[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(accepted >= 1); // reached, and refused for its credentials
    } else {
        // An unsafe directory is refused before any device is connected to.
        QVERIFY(devices->connections().empty());
    }
}

void TestCanAdapter::stalledDeviceNeverHoldsTheSender_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("NI-CAN") << "nican-CAN0";
    QTest::newRow("PCAN") << "pcan-usb1";
}

// A bus process suspended with Ctrl-Z, or a device that never reads: the GUI thread sends
// every 20 ms and must never wait for it. Sends fail once the device has taken nothing for a
// while, and go through again as soon as it reads.
void TestCanAdapter::stalledDeviceNeverHoldsTheSender()
{
    QFETCH(QString, device);
    const std::string name = device.toStdString();
    QVERIFY(devices->add(name));
    enum Outcome
    {
        Sent,
        Stalled,
        Failed
    };
    // send and close wrap the NI-CAN or PCAN calls, so the loop below is written once for both.
    std::function<Outcome()> send;
    std::function<void()> close;
    if (device.startsWith("nican")) {
        NiObjectHandle handle = 0;
        QCOMPARE(ncOpenObject("CAN0", &handle), NI_SUCCESS);
        send = [handle] {
            NiFrameRecord record{};
            // Extended id 0x3000000 with eight zero bytes, the frame the pattern at the end
            // expects as T030000008 followed by eight 00.
            niSetRecordId(&record, 0x3000000 | NI_EXTENDED_ID);
            record.dataLength = 8;
            const NiStatus status = ncWrite(handle, sizeof record, &record);
            return status == NI_SUCCESS ? Sent : status == NI_ERR_WRITE_STALLED ? Stalled : Failed;
        };
        close = [handle] { ncCloseObject(handle); };
    } else {
        QCOMPARE(CAN_Initialize(PCAN_USBBUS1, PCAN_BAUD_500K, 0, 0, 0), TPCANStatus(PCAN_ERROR_OK));
        send = [] {
            TPCANMsg message{};
            message.ID = 0x3000000;
            message.MSGTYPE = PCAN_MESSAGE_EXTENDED;
            message.LEN = 8;
            const TPCANStatus status = CAN_Write(PCAN_USBBUS1, &message);
            return status == PCAN_ERROR_OK ? Sent : status == PCAN_ERROR_XMTFULL ? Stalled : Failed;
        };
        close = [] { CAN_Uninitialize(PCAN_USBBUS1); };
    }

    // From here on the device takes nothing, so its buffers fill until a write reports a stall.
    devices->setReading(name, false);
    QElapsedTimer total;
    total.start();
    qint64 longest = 0;
    int sent = 0;
    Outcome outcome;
    for (;;) {
        QElapsedTimer one;
        one.start();
        outcome = send();
        longest = std::max(longest, one.elapsed());
        // Stops at the first outcome other than Sent, or after 60 seconds.
        if (outcome != Sent || total.elapsed() > 60000)
            break;
        ++sent;
        QTest::qSleep(5);
    }
    // The first failure must be the stall status, not a general error, and some frames must have
    // gone through before it.
    QCOMPARE(outcome, Stalled);
    QVERIFY(sent > 0);
    // Nothing waits for the device: a send is a few microseconds, a waiting one would take
    // seconds, as long as the device stays stalled.
    QVERIFY2(longest < 1000, qPrintable(QString::number(longest)));

    devices->setReading(name, true);
    // Once the device reads again, the stall must clear within 10 seconds; QTRY repeats the send
    // until it does.
    QTRY_COMPARE_WITH_TIMEOUT(send(), Sent, 10000);
    close();
    // Every frame that went out went out whole.
    const QStringList lines =
        QString::fromStdString(devices->received(name)).split('\r', Qt::SkipEmptyParts);
    const QRegularExpression frame(QStringLiteral("^T030000008(00){8}$"));
    // More lines than counted sends: the S6 and O lines and the send that ended the stall count as
    // well.
    QVERIFY(lines.size() > sent);
    // A line matching none of these would be a frame that was cut short or merged with another.
    for (const QString& line : lines)
        QVERIFY2(frame.match(line).hasMatch() || line == "S6" || line == "O" || line == "C",
                 qPrintable(line));
}

QTEST_GUILESS_MAIN(TestCanAdapter)
#include "test_canadapter.moc"
