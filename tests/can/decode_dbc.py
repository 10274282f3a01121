"""Decodes a candump log with a DBC file through canmatrix, as another CAN tool would, and
prints one JSON object per frame line: {"line": N, "frame": NAME, "signals": {NAME: RAW}}.
Lines whose identifier the DBC does not hold print {"line": N, "frame": null}.
Usage: decode_dbc.py DBC LOG"""
import json
import re
import sys
import warnings

warnings.simplefilter("ignore")
import canmatrix  # noqa: E402
import canmatrix.formats  # noqa: E402

LINE = re.compile(r"^\((\d+\.\d+)\)\s+(\S+)\s+([0-9A-Fa-f]+)#([0-9A-Fa-f]*)\s*$")


def main():
    db = canmatrix.formats.loadp_flat(sys.argv[1], dbcImportEncoding="cp1252")
    with open(sys.argv[2], encoding="ascii") as log:
        for number, text in enumerate(log, 1):
            m = LINE.match(text)
            if not m:
                continue
            ident = m.group(3)
            frame = db.frame_by_id(canmatrix.ArbitrationId(int(ident, 16),
                                                          extended=len(ident) == 8))
            if frame is None:
                print(json.dumps({"line": number, "frame": None}))
                continue
            data = bytearray.fromhex(m.group(4))
            data += bytes(max(0, frame.size - len(data)))
            decoded = frame.decode(data)
            print(json.dumps({"line": number, "frame": frame.name,
                              "signals": {k: int(v.raw_value) for k, v in decoded.items()}}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
