// The PCAN-Basic calls the adapter layer makes. Elsewhere than on Windows our own
// implementation, whose first USB channel is the virtual adapter "pcan-usb1" when present,
// else the first SocketCAN interface; on Windows the functions of "PCANBasic.dll", imported
// by ordinal. Status convention: 0 is success; CAN_Initialize answers PCAN_ERROR_REGTEST or
// PCAN_ERROR_ILLHW exactly when the channel is left uninitialised (PCAN_ERROR_REGTEST on
// Windows when the library is missing).
#ifndef BRELVIK_PLATFORM_PCANBASIC_H
#define BRELVIK_PLATFORM_PCANBASIC_H

#include <cstdint>

typedef uint16_t TPCANHandle;
typedef uint32_t TPCANStatus;
typedef uint16_t TPCANBaudrate;
typedef uint8_t TPCANParameter;

struct TPCANMsg
{
    uint32_t ID;
    uint8_t MSGTYPE;
    uint8_t LEN; // as received; only the first 8 bytes of DATA exist
    uint8_t DATA[8];
};

struct TPCANTimestamp
{
    uint32_t millis;
    uint16_t millis_overflow;
    uint16_t micros;
};

enum : TPCANHandle
{
    PCAN_USBBUS1 = 0x51
};

enum : uint8_t
{
    PCAN_MESSAGE_STANDARD = 0x00,
    PCAN_MESSAGE_EXTENDED = 0x02,
};

enum : TPCANBaudrate
{
    PCAN_BAUD_1M = 0x0014,
    PCAN_BAUD_800K = 0x0016,
    PCAN_BAUD_500K = 0x001C,
    PCAN_BAUD_250K = 0x011C,
    PCAN_BAUD_125K = 0x031C,
};

// The receive event, passed by address with its size: on Windows the HANDLE of an auto-reset
// event, elsewhere the descriptor of an eventfd(2) (reading it clears it, as an auto-reset
// event). The caller owns it; the library signals it whenever frames arrive and when the
// device is lost.
enum : TPCANParameter
{
    PCAN_RECEIVE_EVENT = 3
};

enum : TPCANStatus
{
    PCAN_ERROR_OK = 0x0,
    PCAN_ERROR_XMTFULL = 0x1,         // the device takes no frames; this one was dropped
    PCAN_ERROR_QRCVEMPTY = 0x20,      // no frame waits
    PCAN_ERROR_REGTEST = 0x100,       // driver not available; channel not initialised
    PCAN_ERROR_ILLHW = 0x1400,        // no such hardware; channel not initialised
    PCAN_ERROR_DEVICELOST = 0x2000,   // the device went away; uninitialise the channel
    PCAN_ERROR_ILLPARAMTYPE = 0x4000, // parameter not supported
    PCAN_ERROR_ILLPARAMVAL = 0x8000,  // parameter value not valid
    PCAN_ERROR_ILLDATA = 0x20000,     // message not valid for this channel
    PCAN_ERROR_INITIALIZE = 0x40000,  // channel not initialised, or already initialised
};

TPCANStatus CAN_Initialize(TPCANHandle channel, TPCANBaudrate btr0btr1, uint8_t hwType,
                           uint32_t ioPort, uint16_t interrupt);
//  Only PCAN_USBBUS1 exists; hwType, ioPort and interrupt are ignored, as for USB channels.
//  PCAN_ERROR_INITIALIZE when already initialised (the channel stays open).
TPCANStatus CAN_Uninitialize(TPCANHandle channel);
TPCANStatus CAN_Read(TPCANHandle channel, TPCANMsg* message, TPCANTimestamp* timestamp);
//  Takes the oldest received frame; PCAN_ERROR_QRCVEMPTY when none waits.
TPCANStatus CAN_Write(TPCANHandle channel, TPCANMsg* message);
//  Extended data frames of at most 8 bytes only. Never waits for the device.
TPCANStatus CAN_SetValue(TPCANHandle channel, TPCANParameter parameter, void* buffer,
                         uint32_t length);
TPCANStatus CAN_GetErrorText(TPCANStatus status, uint16_t language, char* buffer);
//  Writes at most 256 bytes, terminator included.

#endif
