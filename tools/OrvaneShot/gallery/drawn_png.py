"""Pictures drawn from a colour field, written as PNG with the standard library alone."""
import struct
import zlib


def png(path, w, h, f):
    """Writes a w by h RGB picture whose pixel at (x / w, y / h) is f(x / w, y / h)."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(f(x / w, y / h))

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(bytes(raw), 6)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


def clamp(v):
    return max(0, min(255, int(v)))
