"""A real PNG of a bakery's sign (dark letters painted on a cream board hung on a wooden wall), drawn
with the standard library only, so that the inspector's picture has words the user can select."""

import struct
import zlib

# Block capitals, five columns by seven rows.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "D": ["###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

WIDTH, HEIGHT = 768, 512
INK = (52, 38, 30)


def _png(pixels):
    rows = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def _paint(pixels, x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][3 * x:3 * x + 3] = bytearray(colour)


def _text(pixels, words, top, cell):
    advance = 6 * cell
    left = (WIDTH - len(words) * advance + cell) // 2
    for at, letter in enumerate(words):
        for row, line in enumerate(GLYPHS[letter]):
            for column, mark in enumerate(line):
                if mark != "#":
                    continue
                x0 = left + at * advance + column * cell
                y0 = top + row * cell
                for y in range(y0, y0 + cell):
                    for x in range(x0, x0 + cell):
                        _paint(pixels, x, y, INK)


def sign_png():
    pixels = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            # Planks of warm wood, a seam every 64 rows, a faint grain.
            seam = y % 64 in (0, 1)
            grain = ((x * 7 + y * 3) // 11) % 9
            shade = 0.72 if seam else 1.0
            row += bytearray((int((128 + grain) * shade), int((86 + grain) * shade), int((52 + grain) * shade)))
        pixels.append(row)
    # The board with its darker frame.
    for y in range(70, 442):
        for x in range(44, 724):
            frame = x < 56 or x >= 712 or y < 82 or y >= 430
            _paint(pixels, x, y, (96, 70, 48) if frame else (246, 236, 212))
    _text(pixels, "FRESH BREAD", 128, 8)
    _text(pixels, "OPEN DAILY 7 TO 3", 300, 6)
    return _png(pixels)
