"""Reads a candump log with python-can's own reader and prints one line per frame:
"MICROSECONDS IDENTIFIER EXTENDED DATA" (identifier and data in hex)."""
import sys

import can


def main():
    for m in can.CanutilsLogReader(sys.argv[1]):
        print("%d %08x %d %s" % (round(m.timestamp * 1e6), m.arbitration_id,
                                 int(m.is_extended_id), bytes(m.data).hex()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
