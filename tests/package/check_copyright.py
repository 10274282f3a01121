#!/usr/bin/python3
"""Checks a Debian copyright file in the machine-readable format: the header, that every
Files paragraph names its copyright and licence, and that every licence named has its text."""
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def paragraphs(text):
    out = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields = {}
        key = None
        for line in block.split("\n"):
            if "\t" in line:
                raise ValueError("tab in: " + line)
            if line.startswith(" "):
                if key is None:
                    raise ValueError("continuation without a field: " + line)
                fields[key].append(line[1:])
                continue
            m = re.match(r"([A-Za-z-]+):\s?(.*)$", line)
            if not m:
                raise ValueError("not a field: " + line)
            key = m.group(1)
            if key in fields:
                raise ValueError("field given twice: " + key)
            fields[key] = [m.group(2)]
        out.append(fields)
    return out


def main(path):
    with open(path, encoding="utf-8") as f:
        paras = paragraphs(f.read())
    header = paras[0]
    if header.get("Format", [""])[0] != FORMAT:
        return "the first paragraph does not name the format"
    texts = {}
    named = set()
    files = [p for p in paras[1:] if "Files" in p]
    if not files:
        return "no Files paragraph"
    for p in paras[1:]:
        if "License" not in p:
            return "a paragraph without a licence: %r" % p
        first = p["License"][0].strip()
        if "Files" in p:
            if "Copyright" not in p or not p["Copyright"][0].strip():
                return "Files %s: no copyright" % p["Files"][0]
            for name in re.split(r"\s+(?:and|or)\s+", first):
                named.add(name.strip(", "))
        if len(p["License"]) > 1:
            texts[first] = True
    missing = sorted(n for n in named if n not in texts)
    if missing:
        return "no licence text for: " + ", ".join(missing)
    return None


if __name__ == "__main__":
    problem = main(sys.argv[1])
    if problem:
        print("FAIL: " + problem)
        sys.exit(1)
    print("ok")
