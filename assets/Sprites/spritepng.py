"""Writes small RGBA PNGs with the standard library only (for the sprite scripts
beside this file). Edges are smoothed by sampling each pixel 4x4 times."""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def smooth(shade):
    """A pixel function from shade(x, y) -> (r, g, b) or None at sub-pixel points."""

    def pixel(px, py):
        hits, acc = 0, [0, 0, 0]
        for sy in range(4):
            for sx in range(4):
                c = shade(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4)
                if c is None:
                    continue
                hits += 1
                for i in range(3):
                    acc[i] += c[i]
        if hits == 0:
            return (0, 0, 0, 0)
        return (acc[0] // hits, acc[1] // hits, acc[2] // hits, 255 * hits // 16)

    return pixel
