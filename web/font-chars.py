#!/usr/bin/env python3
"""Prints the characters the web edition's font keeps: every character the game's and the server's
sources hold (labels, tables, the nicknames the server makes), printable ASCII, the punctuation of
Chinese text, and the 3755 most common Chinese characters (GB2312's first level), which covers what
players type for a name."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
chars = set(chr(c) for c in range(0x20, 0x7F))
for folder in ("src", "server", "engine"):
    for path in (root / folder).rglob("*"):
        if path.suffix in (".cpp", ".h", ".json", ".txt") and path.is_file():
            chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F)
for c in range(0x3000, 0x3040):  # CJK symbols and punctuation
    chars.add(chr(c))
for c in range(0xFF01, 0xFF5F):  # full-width forms
    chars.add(chr(c))
for c in range(0x2010, 0x2070):  # general punctuation
    chars.add(chr(c))
for high in range(0xB0, 0xD8):
    for low in range(0xA1, 0xFF):
        try:
            chars.add(bytes([high, low]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
chars.discard("\n")
sys.stdout.write("".join(sorted(chars)))
