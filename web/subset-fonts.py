#!/usr/bin/python3
"""Makes the browser build's fonts: DejaVu Sans (regular and bold) cut down to
Latin, punctuation and every character the content and the code use, and the
colour emoji font cut down to the emojis they use.

    subset-fonts.py CONTENT_DIR FONT_DIR OUT_DIR MANIFEST [SOURCE_DIR...]

FONT_DIR holds DejaVuSans*.ttf and NotoColorEmoji.ttf (searched for below it).
SOURCE_DIRs are C++ folders whose string literals (characters or \\U/\\u escapes)
may reach the screen. MANIFEST gets the code points the cut fonts draw, as a
JSON list (the browser test checks what the game shows against it).
"""
import json
import os
import pathlib
import re
import sys

from fontTools import subset

# Always kept in the text faces: what a player may see from code or content
# authors may add without rebuilding the fonts' character list.
TEXT_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20AC, 0x20AC), (0x2190, 0x2193),
               (0x2212, 0x2212), (0x25A1, 0x25A1), (0xFFFD, 0xFFFD)]
# Emoji sequences are joined and styled with these.
EMOJI_JOINERS = [0x200D, 0x20E3, 0xFE0E, 0xFE0F]


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def content_characters(content_dir):
    chars = set()
    for path in sorted(pathlib.Path(content_dir).rglob("*.json")):
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            sys.exit(f"subset-fonts.py: cannot read {path}: {error}")
        for text in strings(doc):
            chars.update(ord(c) for c in text)
    return chars


ESCAPE = re.compile(r"\\U([0-9A-Fa-f]{8})|\\u([0-9A-Fa-f]{4})")


def source_characters(source_dirs):
    chars = set()
    for folder in source_dirs:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            chars.update(ord(c) for c in text if ord(c) > 0x7F)
            for long, short in ESCAPE.findall(text):
                chars.add(int(long or short, 16))
    return chars


def find(font_dir, name):
    for path in sorted(pathlib.Path(font_dir).rglob(name)):
        return str(path)
    sys.exit(f"subset-fonts.py: {name} not found under {font_dir}; run tools/bootstrap")


def cut(source, out, unicodes, keep_bitmaps=False):
    options = subset.Options()
    # The game hints lightly, which FreeType does as well without the fonts'
    # own hinting instructions (a third of DejaVu's bytes).
    options.hinting = False
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    options.drop_tables += ["FFTM"]
    if keep_bitmaps:
        options.drop_tables = [t for t in options.drop_tables if t not in ("CBDT", "CBLC")]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    subset.save_font(font, out, options)
    return set(font.getBestCmap())


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    content_dir, font_dir, out_dir, manifest = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    used = content_characters(content_dir) | source_characters(sys.argv[5:])
    text = set(used)
    for first, last in TEXT_RANGES:
        text.update(range(first, last + 1))
    drawn = set()
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        drawn |= cut(find(font_dir, name), os.path.join(out_dir, name), text)
    emoji = {c for c in used if c > 0x7F} | set(EMOJI_JOINERS)
    drawn |= cut(find(font_dir, "NotoColorEmoji.ttf"), os.path.join(out_dir, "NotoColorEmoji.ttf"), emoji,
                 keep_bitmaps=True)
    with open(manifest, "w", encoding="utf-8") as out:
        json.dump(sorted(drawn), out)


if __name__ == "__main__":
    main()
