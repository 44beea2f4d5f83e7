#!/usr/bin/env python3
"""Writes the sprite set of the texts and the navigation bar.

TextSprites.png        64x64 cells in one row, in this order:
  token                a gold coin with a raised rim and a star: the token
                       (wrapped in a white colour tag, so it keeps its gold);
  banana               the secondary currency, a yellow crescent;
  up-arrow, down-arrow white triangles, tinted with the text's colour;
  gem                  a faceted light gem, tinted with the text's colour;
  back-arrow           a white chevron pointing left;
  settings             a white gear.
TextSprites.png.atlas  one line per sprite: name x y width height.
Run it from the repository root; it needs only the standard library.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritepng import png, smooth  # noqa: E402

CELL = 64
C = CELL / 2


def token(x, y):
    d = math.hypot(x - C, y - C)
    if d > 29:
        return None
    if d > 24:
        return (200, 140, 20)  # rim
    # A five-pointed star in the face.
    a = math.atan2(y - C, x - C) + math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    if d <= 16 - 9 * (1 - abs(1 - 2 * k)):
        return (255, 240, 150)
    return (250, 195, 40)


def banana(x, y):
    outer = math.hypot(x - 20, y - 24) <= 34
    inner = math.hypot(x - 10, y - 14) <= 32
    if outer and not inner and 6 <= x <= 58 and 6 <= y <= 58:
        return (250, 215, 60)
    return None


def up_arrow(x, y):
    # A triangle pointing up, with a short stem.
    if 8 <= y <= 34 and abs(x - C) <= (y - 8) * 24 / 26:
        return (255, 255, 255)
    if 34 < y <= 56 and abs(x - C) <= 9:
        return (255, 255, 255)
    return None


def down_arrow(x, y):
    return up_arrow(x, CELL - y)


def gem(x, y):
    # A cut gem: a flat crown over a pointed pavilion.
    top, girdle, tip = 12, 26, 56
    if top <= y <= girdle:
        half = 16 + (y - top) * 12 / (girdle - top)
    elif girdle < y <= tip:
        half = 28 * (tip - y) / (tip - girdle)
    else:
        return None
    if abs(x - C) > half:
        return None
    if y <= girdle:
        return (255, 255, 255) if abs(x - C) < 8 else (225, 235, 245)
    return (200, 215, 235) if x < C else (245, 250, 255)


def back_arrow(x, y):
    # A chevron: two thick strokes meeting at the left.
    def near(ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= 5.5

    if near(40, 10, 20, C) or near(20, C, 40, CELL - 10):
        return (255, 255, 255)
    return None


def settings(x, y):
    d = math.hypot(x - C, y - C)
    a = math.atan2(y - C, x - C)
    teeth = 8
    tooth = math.cos(a * teeth) > 0.3
    if d <= 11:
        return None  # the hole
    if d <= 20 or (tooth and d <= 27):
        return (255, 255, 255)
    return None


SPRITES = [
    ("token", token),
    ("banana", banana),
    ("up-arrow", up_arrow),
    ("down-arrow", down_arrow),
    ("gem", gem),
    ("back-arrow", back_arrow),
    ("settings", settings),
]


def sheet(x, y):
    index = int(x // CELL)
    if index >= len(SPRITES):
        return None
    return SPRITES[index][1](x - index * CELL, y)


if __name__ == "__main__":
    path = "assets/Sprites/TextSprites.png"
    png(path, CELL * len(SPRITES), CELL, smooth(sheet))
    with open(path + ".atlas", "w") as f:
        for i, (name, _) in enumerate(SPRITES):
            f.write(f"{name} {i * CELL} 0 {CELL} {CELL}\n")
