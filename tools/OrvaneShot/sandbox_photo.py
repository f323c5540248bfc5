"""A real photo for the sandbox: a baseline JPEG of a drawn sunset over a lake, with an EXIF block
(camera, lens, exposure, the time it was taken), written with the standard library alone so that the
inspector has a photo's facts to show."""

import math
import struct

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20,
          13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52,
          45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]

LUMA_QUANT = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
              14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113,
              92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_QUANT = [17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + [24, 26, 56] + [99] * 5 \
    + [47, 66] + [99] * 6 + [99] * 32

DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a"
    "3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293"
    "9495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7"
    "e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a2627"
    "28292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a"
    "92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6"
    "e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def scaled(table, quality):
    scale = 200 - 2 * quality
    return [min(255, max(1, (q * scale + 50) // 100)) for q in table]


def huffman_codes(spec):
    bits, values = spec
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.buffer = 0
        self.count = 0

    def write(self, value, length):
        self.buffer = (self.buffer << length) | (value & ((1 << length) - 1))
        self.count += length
        while self.count >= 8:
            byte = (self.buffer >> (self.count - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.count -= 8

    def flush(self):
        if self.count:
            self.write((1 << (8 - self.count)) - 1, 8 - self.count)


COSINES = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16)
            for x in range(8)] for u in range(8)]


def dct(block):
    rows = [[sum(COSINES[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(COSINES[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def magnitude(value):
    size = abs(value).bit_length()
    return size, (value if value >= 0 else value + (1 << size) - 1)


def encode_block(writer, block, quant, dc_codes, ac_codes, previous):
    coefficients = dct([p - 128 for p in block])
    quantized = [int(round(coefficients[ZIGZAG[k]] / quant[ZIGZAG[k]])) for k in range(64)]
    size, bits = magnitude(quantized[0] - previous)
    writer.write(*dc_codes[size])
    writer.write(bits, size)
    run = 0
    for k in range(1, 64):
        value = quantized[k]
        if value == 0:
            run += 1
            continue
        while run > 15:
            writer.write(*ac_codes[0xF0])
            run -= 16
        size, bits = magnitude(value)
        writer.write(*ac_codes[(run << 4) | size])
        writer.write(bits, size)
        run = 0
    if run:
        writer.write(*ac_codes[0x00])
    return quantized[0]


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def exif_block(make, model, lens, f_number, exposure, iso, taken):
    """A little-endian TIFF block: the main directory (make, model, orientation, a pointer to the Exif
    directory) and the Exif directory (exposure time, f-number, ISO, date taken, lens)."""
    def text(value):
        return value.encode() + b"\0"

    def rational(pair):
        return struct.pack("<II", *pair)

    main = [(0x010F, 2, text(make)), (0x0110, 2, text(model)), (0x0112, 3, struct.pack("<HH", 1, 0)),
            (0x8769, 4, b"\0\0\0\0")]
    exif = [(0x829A, 5, rational(exposure)), (0x829D, 5, rational(f_number)),
            (0x8827, 3, struct.pack("<HH", iso, 0)), (0x9003, 2, text(taken)), (0xA434, 2, text(lens))]
    tiff = bytearray(b"II*\0" + struct.pack("<I", 8))

    def directory(entries):
        start = len(tiff)
        data = start + 2 + 12 * len(entries) + 4
        table, extra = bytearray(struct.pack("<H", len(entries))), bytearray()
        for tag, kind, value in entries:
            count = len(value) if kind == 2 else 1
            if len(value) <= 4:
                table += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\0")
            else:
                table += struct.pack("<HHII", tag, kind, count, data + len(extra))
                extra += value + (b"\0" if len(value) % 2 else b"")
        tiff.extend(table + b"\0\0\0\0" + extra)
        return start

    main_at = directory(main)
    exif_at = directory(exif)
    pointer = main_at + 2 + 12 * 3 + 8
    tiff[pointer:pointer + 4] = struct.pack("<I", exif_at)
    return b"Exif\0\0" + bytes(tiff)


def sunset(x, y, width, height):
    """The colour of one point of the drawn photo: sky, sun, hills and their reflection in the lake."""
    horizon = height * 0.62
    sun_x, sun_y = width * 0.64, horizon - height * 0.09

    def sky(yy):
        t = max(0.0, min(1.0, yy / horizon))
        top, low = (38, 52, 110), (250, 150, 80)
        return [a + (b - a) * t ** 1.6 for a, b in zip(top, low)]

    def hills(xx):
        return horizon - height * (0.10 + 0.05 * math.sin(xx / width * 7.0 + 1.0)
                                   + 0.03 * math.sin(xx / width * 17.0))

    if y < horizon:
        colour = sky(y)
        glow = math.exp(-((x - sun_x) ** 2 + (y - sun_y) ** 2) / (2 * (height * 0.16) ** 2))
        colour = [c + (255 - c) * glow * 0.7 for c in colour]
        if (x - sun_x) ** 2 + (y - sun_y) ** 2 < (height * 0.06) ** 2:
            colour = [255, 236, 180]
        if y > hills(x):
            colour = [c * 0.25 + h for c, h in zip(colour, (30, 22, 48))]
        return colour
    mirrored = 2 * horizon - y
    colour = sky(mirrored)
    glow = math.exp(-((x - sun_x) ** 2) / (2 * (height * 0.05) ** 2))
    ripple = 0.5 + 0.5 * math.sin(y * 0.9 + math.sin(x * 0.05) * 2)
    colour = [c * 0.72 + (255 - c) * glow * 0.45 * ripple for c in colour]
    if mirrored > hills(x):
        colour = [c * 0.3 + h for c, h in zip(colour, (20, 18, 40))]
    return colour


def photo_jpeg(width=384, height=256, quality=90):
    """A JPEG of the drawn photo with its EXIF block; width and height multiples of 8."""
    for table, count in ((AC_LUMA, 162), (AC_CHROMA, 162)):
        assert sum(table[0]) == len(table[1]) == count
    planes = [[0.0] * (width * height) for _ in range(3)]
    for y in range(height):
        for x in range(width):
            r, g, b = (max(0.0, min(255.0, c)) for c in sunset(x, y, width, height))
            at = y * width + x
            planes[0][at] = 0.299 * r + 0.587 * g + 0.114 * b
            planes[1][at] = -0.1687 * r - 0.3313 * g + 0.5 * b + 128
            planes[2][at] = 0.5 * r - 0.4187 * g - 0.0813 * b + 128
    luma, chroma = scaled(LUMA_QUANT, quality), scaled(CHROMA_QUANT, quality)
    tables = [(huffman_codes(DC_LUMA), huffman_codes(AC_LUMA), luma),
              (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), chroma),
              (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), chroma)]
    writer, previous = BitWriter(), [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [planes[c][(by + j) * width + bx + i] for j in range(8) for i in range(8)]
                dc_codes, ac_codes, quant = tables[c]
                previous[c] = encode_block(writer, block, quant, dc_codes, ac_codes, previous[c])
    writer.flush()

    def huffman_table(kind, spec):
        return bytes([kind]) + bytes(spec[0]) + bytes(spec[1])

    out = b"\xFF\xD8"
    out += segment(0xE1, exif_block("Canon", "Canon EOS R6", "RF24-105mm F4 L IS USM", (8, 1), (1, 500),
                                    100, "2024:08:14 19:42:10"))
    out += segment(0xDB, bytes([0]) + bytes(luma[k] for k in ZIGZAG) + bytes([1]) + bytes(chroma[k] for k in ZIGZAG))
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    out += segment(0xC4, huffman_table(0x00, DC_LUMA) + huffman_table(0x10, AC_LUMA)
                   + huffman_table(0x01, DC_CHROMA) + huffman_table(0x11, AC_CHROMA))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return out + bytes(writer.out) + b"\xFF\xD9"
