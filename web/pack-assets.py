#!/usr/bin/python3
"""Makes the assets folder the browser page ships: what the game reads while
it plays (content, images, sounds), without the authors' data (emoji names,
schemas), and with the sounds as 4-bit IMA ADPCM WAV files, a quarter of the
16-bit originals, which SDL decodes as it loads them.

    pack-assets.py ASSETS_DIR OUT_DIR

OUT_DIR is made anew. A sound that is not 16-bit mono PCM is copied as it is.
"""
import pathlib
import shutil
import struct
import sys
import wave

SHIPPED = ("content", "images", "sounds")

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
    88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598,
    658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
    3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
    16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_CHANGE = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK = 512  # bytes per block: a 4-byte header, then two samples a byte
SAMPLES_PER_BLOCK = (BLOCK - 4) * 2 + 1


def encode_sample(sample, predictor, index):
    """One sample to a nibble; returns it with the predictor and step index a
    decoder reaches from it (the encoder follows the decoder, not the input)."""
    step = STEPS[index]
    diff = sample - predictor
    nibble = 0
    if diff < 0:
        nibble, diff = 8, -diff
    delta = step >> 3
    for bit in (4, 2, 1):
        if diff >= step:
            nibble |= bit
            diff -= step
            delta += step
        step >>= 1
    predictor = max(-32768, min(32767, predictor - delta if nibble & 8 else predictor + delta))
    index = max(0, min(88, index + INDEX_CHANGE[nibble & 7]))
    return nibble, predictor, index


def ima_adpcm(samples):
    """16-bit mono samples as IMA ADPCM blocks, the last one padded (the
    fact chunk says where the sound ends)."""
    out = bytearray()
    index = 0
    for start in range(0, len(samples), SAMPLES_PER_BLOCK):
        block = samples[start:start + SAMPLES_PER_BLOCK]
        predictor = block[0]
        out += struct.pack("<hBB", predictor, index, 0)
        rest = list(block[1:]) + [block[-1]] * (SAMPLES_PER_BLOCK - len(block))
        for i in range(0, len(rest), 2):
            low, predictor, index = encode_sample(rest[i], predictor, index)
            high, predictor, index = encode_sample(rest[i + 1], predictor, index)
            out.append(low | high << 4)
    return bytes(out)


def write_adpcm_wav(source, target):
    with wave.open(str(source)) as wav:
        if wav.getnchannels() != 1 or wav.getsampwidth() != 2 or wav.getcomptype() != "NONE":
            return False
        rate = wav.getframerate()
        frames = wav.readframes(wav.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    data = ima_adpcm(samples)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * BLOCK // SAMPLES_PER_BLOCK, BLOCK, 4, 2,
                      SAMPLES_PER_BLOCK)
    # The fact chunk holds the true length: the padding of the last block is cut.
    chunks = (b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, len(samples)) +
              b"data" + struct.pack("<I", len(data)) + data)
    target.write_bytes(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
    return True


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for folder in SHIPPED:
        if not (assets / folder).is_dir():
            sys.exit(f"pack-assets.py: {assets / folder} is missing; pass the assets folder")
    shutil.rmtree(out, ignore_errors=True)
    for folder in SHIPPED:
        shutil.copytree(assets / folder, out / folder)
    for wav in sorted((out / "sounds").glob("*.wav")):
        try:
            write_adpcm_wav(assets / "sounds" / wav.name, wav)
        except (OSError, EOFError, wave.Error) as error:
            sys.exit(f"pack-assets.py: cannot read the sound {assets / 'sounds' / wav.name}: {error}")


if __name__ == "__main__":
    main()
