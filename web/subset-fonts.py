#!/usr/bin/python3
"""Makes the browser build's fonts: DejaVu Sans (regular and bold) cut down to
Latin, punctuation and every character the content and the code use, and the
colour emoji font cut down to the emojis they use (and the joined sequences
they write), its pictures in fewer colours (pngquant, dithered) except those
the chat shows large, and all of them recompressed (zopflipng). Each joined
sequence's glyph gets a private code point, listed in emoji-sequences.txt
beside the fonts (the page has no shaper).

    subset-fonts.py [--cache DIR] CONTENT_DIR FONT_DIR OUT_DIR MANIFEST [SOURCE_DIR...]

--cache DIR keeps each picture's result, keyed by the picture, the settings
and the tools themselves: zopflipng takes a second or two a picture, and a
build with a cache pays that only for pictures it has not seen.

FONT_DIR holds DejaVuSans*.ttf and NotoColorEmoji.ttf (searched for below it).
SOURCE_DIRs are C++ folders whose string literals (characters or \\U/\\u escapes)
may reach the screen. MANIFEST gets the code points the cut fonts draw, as a
JSON list (the browser test checks what the game shows against it).
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from fontTools import subset

# Always kept in the text faces: what a player may see from code or content
# authors may add without rebuilding the fonts' character list.
TEXT_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20AC, 0x20AC), (0x2190, 0x2193),
               (0x2212, 0x2212), (0x25A1, 0x25A1), (0xFFFD, 0xFFFD)]
# Emoji sequences are joined and styled with these.
EMOJI_JOINERS = [0x200D, 0x20E3, 0xFE0E, 0xFE0F]
ZWJ = 0x200D
SELECTORS = (0xFE0E, 0xFE0F)
# Where the joined sequences' own code points start (a private use plane).
PRIVATE_FIRST = 0xF0000
# Colours per emoji picture (the originals use about 100). The page draws
# emoji at most 100 px at twice the density (the header's avatar), from 136 px
# pictures, where the dithering of 32 colours averages out; with 24 or fewer
# it shows as grain on gradients. A picture pngquant cannot bring to
# EMOJI_MIN_QUALITY (of 100) keeps its original.
EMOJI_COLOURS = 32
EMOJI_MIN_QUALITY = 60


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


def content_documents(content_dir):
    docs = []
    for path in sorted(pathlib.Path(content_dir).rglob("*.json")):
        try:
            docs.append(json.loads(path.read_text(encoding="utf-8")))
        except (OSError, ValueError) as error:
            sys.exit(f"subset-fonts.py: cannot read {path}: {error}")
    return docs


def pictures(value):
    """The emoji of answerPicture sprites: the chat shows them 150 px tall,
    past the font's own size, so they keep every colour."""
    if isinstance(value, dict):
        for k, v in value.items():
            if k == "answerPicture" and isinstance(v, str) and v.startswith("emoji:"):
                yield v[len("emoji:"):]
            else:
                yield from pictures(v)
    elif isinstance(value, list):
        for v in value:
            yield from pictures(v)


ESCAPE = re.compile(r"\\U([0-9A-Fa-f]{8})|\\u([0-9A-Fa-f]{4})")


def source_texts(source_dirs):
    """Each C++ file with its \\U and \\u escapes written out."""
    texts = []
    for folder in source_dirs:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            texts.append(ESCAPE.sub(lambda m: chr(int(m.group(1) or m.group(2), 16)), text))
    return texts


def joined_sequences(texts):
    """The code point runs joined by ZWJ in the texts, selectors left out as
    a shaper skips them: (woman, ZWJ, laptop), ..."""
    found = set()
    for text in texts:
        points = [ord(c) for c in text if ord(c) not in SELECTORS]
        start = 0
        for i in range(1, len(points) + 1):
            if i < len(points) and (points[i] == ZWJ or points[i - 1] == ZWJ):
                continue
            if i - start > 1:
                found.add(tuple(points[start:i]))
            start = i
    return found


def find(font_dir, name):
    for path in sorted(pathlib.Path(font_dir).rglob(name)):
        return str(path)
    sys.exit(f"subset-fonts.py: {name} not found under {font_dir}; run tools/bootstrap")


def ligatures(font):
    """(first glyph, components...) -> ligature glyph, from every ligature
    substitution of the font's GSUB."""
    found = {}
    if "GSUB" not in font:
        return found
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            table = getattr(table, "ExtSubTable", table)
            for first, entries in getattr(table, "ligatures", {}).items():
                for entry in entries:
                    found[(first, *entry.Component)] = entry.LigGlyph
    return found


def formed_ligatures(font, sequences):
    """The ligature glyphs the sequences form. The subsetter would keep every
    ligature its characters could form (all the families and couples of the
    people the content has), most of the emoji font's bytes; the text only
    forms a few."""
    cmap = font.getBestCmap()
    table = ligatures(font)
    formed = set()
    for sequence in sequences:
        glyphs = [cmap.get(cp) for cp in sequence]
        for i in range(len(glyphs)):
            for j in range(i + 2, len(glyphs) + 1):
                if tuple(glyphs[i:j]) in table:
                    formed.add(table[tuple(glyphs[i:j])])
    return formed


def cut(source, unicodes, keep_bitmaps=False, glyphs=None):
    """The font cut down to `unicodes`; `glyphs`, given the whole font, names
    further glyphs to keep, and then GSUB adds none of its own."""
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
    else:
        # The page lays text out without a shaper (its SDL_ttf has no
        # HarfBuzz): these tables are never read there.
        options.drop_tables += ["GDEF", "GPOS", "GSUB", "MATH"]
    if glyphs is not None:
        # Exactly these glyphs: no more from what GSUB could make of them.
        options.layout_closure = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes), glyphs=sorted(glyphs(font) if glyphs else []))
    subsetter.subset(font)
    return font


def join_by_code_points(font, sequences):
    """Gives each joined sequence's glyph a private code point of its own:
    the page's SDL_ttf has no shaper to join (woman, ZWJ, laptop) and draws
    the glyph by that code point instead (engine/backend/sdl/FontLibrary).
    Returns the lines of emoji-sequences.txt."""
    cmap = font.getBestCmap()
    table = ligatures(font)
    wide = [t for t in font["cmap"].tables if t.format == 12 and t.isUnicode()]
    if not wide:
        sys.exit("subset-fonts.py: the emoji font has no 32-bit Unicode cmap to add joined emoji to")
    lines = []
    for sequence in sorted(sequences):
        glyph = table.get(tuple(cmap.get(cp) for cp in sequence))
        if glyph is None:
            continue  # the font does not join it either: drawn as its parts
        point = PRIVATE_FIRST + len(lines)
        for subtable in wide:
            subtable.cmap[point] = glyph
        lines.append(" ".join(f"{cp:X}" for cp in sequence) + f" = {point:X}")
    return lines


def quantise(png):
    """The picture in EMOJI_COLOURS colours, or None when that is no smaller
    or falls below EMOJI_MIN_QUALITY."""
    try:
        done = subprocess.run(["pngquant", "--speed", "1", "--strip", f"--quality={EMOJI_MIN_QUALITY}-100",
                               str(EMOJI_COLOURS), "-"], input=png, capture_output=True, check=False)
    except FileNotFoundError:
        sys.exit("subset-fonts.py: pngquant is missing; run tools/bootstrap --web")
    if done.returncode != 0 or not done.stdout or len(done.stdout) >= len(png):
        return None
    return done.stdout


def recompress(png):
    """The same pixels deflated harder (zopflipng keeps the smaller of its
    result and the input)."""
    with tempfile.TemporaryDirectory() as folder:
        source, target = os.path.join(folder, "in.png"), os.path.join(folder, "out.png")
        with open(source, "wb") as out:
            out.write(png)
        try:
            done = subprocess.run(["zopflipng", "-y", source, target], capture_output=True, check=False)
        except FileNotFoundError:
            sys.exit("subset-fonts.py: zopflipng is missing; run tools/bootstrap --web")
        if done.returncode != 0 or not os.path.exists(target):
            return png
        with open(target, "rb") as f:
            smaller = f.read()
    return smaller if smaller and len(smaller) < len(png) else png


def tools_key():
    """What a cached picture depends on besides itself: these settings and
    the tools' own bytes (a new version may compress otherwise)."""
    key = hashlib.sha256(f"{EMOJI_COLOURS} {EMOJI_MIN_QUALITY} 1".encode())
    for tool in ("pngquant", "zopflipng"):
        path = shutil.which(tool)
        if not path:
            sys.exit(f"subset-fonts.py: {tool} is missing; run tools/bootstrap --web")
        with open(os.path.realpath(path), "rb") as f:
            key.update(hashlib.sha256(f.read()).digest())
    return key.digest()


class Pictures:
    """Makes the page's emoji pictures, through a cache folder if given."""

    def __init__(self, cache):
        self.cache = os.path.join(cache, "emoji-pictures") if cache else None
        self.key = tools_key()
        if self.cache:
            os.makedirs(self.cache, exist_ok=True)

    def make(self, png, fewer):
        path = None
        if self.cache:
            name = hashlib.sha256(self.key + bytes([fewer]) + png).hexdigest()
            path = os.path.join(self.cache, name[:2], name + ".png")
            try:
                with open(path, "rb") as f:
                    return f.read()
            except OSError:
                pass
        made = recompress((quantise(png) if fewer else None) or png)
        if path:
            # Written whole or not at all: other builds may read it at once.
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with tempfile.NamedTemporaryFile(dir=os.path.dirname(path), delete=False) as out:
                out.write(made)
            os.replace(out.name, path)
        return made


def fewer_colours(font, kept, pictures):
    """Every colour bitmap but those of `kept` (glyph names) quantised, and
    all recompressed."""
    glyphs = [(g, name not in kept) for strike in font["CBDT"].strikeData for name, g in strike.items()]
    jobs = int(os.environ.get("WORDCHAT_JOBS") or len(os.sched_getaffinity(0)))
    with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
        made = pool.map(lambda job: pictures.make(job[0].imageData, job[1]), glyphs)
        for (glyph, _), png in zip(glyphs, made):
            glyph.imageData = png


def main():
    args = sys.argv[1:]
    cache = None
    if args[:1] == ["--cache"] and len(args) > 1:
        cache, args = args[1], args[2:]
    if len(args) < 4:
        sys.exit(__doc__)
    content_dir, font_dir, out_dir, manifest = args[:4]
    os.makedirs(out_dir, exist_ok=True)
    docs = content_documents(content_dir)
    texts = [t for doc in docs for t in strings(doc)] + source_texts(args[4:])
    used = {ord(c) for t in texts for c in t}
    text = set(used)
    for first, last in TEXT_RANGES:
        text.update(range(first, last + 1))
    drawn = set()
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        font = cut(find(font_dir, name), text)
        font.save(os.path.join(out_dir, name))
        drawn |= set(font.getBestCmap())
    emoji = {c for c in used if c > 0x7F} | set(EMOJI_JOINERS)
    sequences = joined_sequences(texts)
    font = cut(find(font_dir, "NotoColorEmoji.ttf"), emoji, keep_bitmaps=True,
               glyphs=lambda font: formed_ligatures(font, sequences))
    cmap = font.getBestCmap()
    large = [p for doc in docs for p in pictures(doc)]
    kept = {cmap[ord(c)] for p in large for c in p if ord(c) in cmap}
    kept |= formed_ligatures(font, joined_sequences(large))
    fewer_colours(font, kept, Pictures(cache))
    joined = join_by_code_points(font, sequences)
    font.save(os.path.join(out_dir, "NotoColorEmoji.ttf"))
    with open(os.path.join(out_dir, "emoji-sequences.txt"), "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in joined))
    drawn |= set(cmap)
    with open(manifest, "w", encoding="utf-8") as out:
        json.dump(sorted(drawn), out)


if __name__ == "__main__":
    main()
