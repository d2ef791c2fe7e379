#!/usr/bin/env python3
"""Writes the page's fonts cut down to the characters the game can show: every character
in the game's own texts (its code and its data files), the digits and signs of numbers,
and the Latin letters a player may type (names, e-mail addresses) -- English is the
language the game ships. A character outside them draws as the font's empty box.

  subset-fonts.py OUT_DIR SOURCE_DIR FONT...

Needs Debian's python3-fonttools (the font subsetter: it keeps the glyphs that others are
built from, the kerning and the hinting tables consistent, which a cut of our own would
have to redo).
"""
import os
import sys

from fontTools import subset

# What a player may type or a number may show, whatever the texts hold today.
RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
          (0x2122, 0x2122), (0x2190, 0x2193), (0x2212, 0x2212)]
TEXT_FILES = (".cpp", ".h", ".json", ".txt", ".script")
# The game's code and data; tests and tools show nothing in the page.
TEXT_DIRS = ("app", "assets", "core", "engine", "lobby", "machines", "online", "panels",
             "platform", "scenes", "store", "ui")


def characters(source):
    chars = set()
    for lo, hi in RANGES:
        chars.update(chr(c) for c in range(lo, hi + 1))
    for top in TEXT_DIRS:
        for folder, _, files in os.walk(os.path.join(source, top)):
            for name in files:
                if name.endswith(TEXT_FILES):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(chars))


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: subset-fonts.py OUT_DIR SOURCE_DIR FONT...")
    out, source, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    text = characters(source)
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows as a box, not as nothing
    options.layout_features = ["*"]
    for font in fonts:
        target = os.path.join(out, os.path.basename(font))
        face = subset.load_font(font, options)
        cutter = subset.Subsetter(options)
        cutter.populate(text=text)
        cutter.subset(face)
        subset.save_font(face, target + ".part", options)
        os.replace(target + ".part", target)
        print(f"{os.path.basename(font)}: {os.path.getsize(font)} -> {os.path.getsize(target)} bytes,"
              f" {len(text)} characters")


if __name__ == "__main__":
    main()
