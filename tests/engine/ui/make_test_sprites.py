#!/usr/bin/env python3
"""Writes the small PNG fixtures the UI tests draw (assets/Testing/).

TestSprite.png  16x16, quadrants: top-left red, top-right green,
                bottom-left blue, bottom-right white.
Sliced9.png     12x12, a 4-pixel yellow border around a magenta centre
                (Sliced9.png.atlas gives its 9-slice border).
Run it from the repository root; it needs only the standard library.
"""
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
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def quadrants(x, y):
    top, left = y < 8, x < 8
    if top and left:
        return (255, 0, 0, 255)
    if top:
        return (0, 255, 0, 255)
    if left:
        return (0, 0, 255, 255)
    return (255, 255, 255, 255)


def sliced(x, y):
    edge = x < 4 or y < 4 or x >= 8 or y >= 8
    return (255, 255, 0, 255) if edge else (255, 0, 255, 255)


png("assets/Testing/TestSprite.png", 16, 16, quadrants)
png("assets/Testing/Sliced9.png", 12, 12, sliced)
with open("assets/Testing/Sliced9.png.atlas", "w") as f:
    f.write("# name x y width height left bottom right top\nSliced9 0 0 12 12 4 4 4 4\n")
