"""Joins converter-sim's bus over its SLCAN TCP endpoint with python-can, asks the
converter for one parameter and prints the answer as "paramVal ID VALUE STATUS"."""
import struct
import sys
import time

import can

PARAM_REQ = 0x8300000
PARAM_VAL = 0x8D00000


def main():
    port, address, param_id = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    bus = can.Bus(interface="slcan", channel="socket://127.0.0.1:%d" % port,
                  sleep_after_open=0)
    try:
        # Action read (1), 16-bit identifier, 32-bit value, little-endian.
        data = struct.pack("<BHi", 1, param_id, 0)
        bus.send(can.Message(arbitration_id=PARAM_REQ | address, is_extended_id=True,
                             data=data))
        deadline = time.time() + 10
        while time.time() < deadline:
            m = bus.recv(0.5)
            if m is not None and m.arbitration_id == (PARAM_VAL | address) and m.dlc == 7:
                pid, value, status = struct.unpack("<HiB", bytes(m.data))
                print("paramVal %d %d %d" % (pid, value, status), flush=True)
                return 0
        print("no answer", flush=True)
        return 1
    finally:
        bus.shutdown()


if __name__ == "__main__":
    sys.exit(main())
