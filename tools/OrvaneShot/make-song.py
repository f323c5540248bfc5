#!/usr/bin/env python3
"""Writes a short silent MP3 with a title, an artist, an album and a cover, for pictures of the
now-playing strip:

    python3 tools/OrvaneShot/make-song.py "FOLDER/Harbor Lights.mp3"

The frames are MPEG-1 Layer III at 128 kbit/s and 44.1 kHz
whose side information is all zero, which decodes as silence; about 3 minutes 35 seconds of it."""
import argparse
import struct
import zlib

FRAME_BYTES = 417  # 144 * 128000 / 44100, no padding
FRAME_HEADER = bytes([0xFF, 0xFB, 0x90, 0x64])
FRAMES = 8230  # 1152 samples each at 44.1 kHz: 215 seconds


def png(width, height):
    """A cover: a diagonal sunset of warm to deep colours."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            t = (x + y) / (width + height - 2)
            rows += bytes([int(250 - 170 * t), int(150 - 110 * t), int(90 + 100 * t)])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b"")


def frame(kind, body):
    return kind + struct.pack(">I", len(body)) + b"\x00\x00" + body


def text_frame(kind, text):
    return frame(kind, b"\x03" + text.encode("utf-8"))


def synchsafe(size):
    return bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", help="the MP3 file to write")
    path = parser.parse_args().file
    frames = (text_frame(b"TIT2", "Harbor Lights at the Far End of the Northern Pier")
              + text_frame(b"TPE1", "The Quiet Water Ensemble")
              + text_frame(b"TALB", "Evening Tides")
              + frame(b"APIC", b"\x00image/png\x00\x03\x00" + png(240, 240)))
    tag = b"ID3\x03\x00\x00" + synchsafe(len(frames)) + frames
    silence = (FRAME_HEADER + bytes(FRAME_BYTES - 4)) * FRAMES
    with open(path, "wb") as out:
        out.write(tag + silence)


if __name__ == "__main__":
    main()
