#!/usr/bin/env python3
"""Writes the small pictures of the prize wheel and the reveal ring.

Wheels/SliceDot.png  24x24, the marker dot near a slice's rim: a white dot
                     in a dark rim.
Reveal/Option.png    64x64, the icon of an option on the ring: a white
                     rounded square with a play mark cut out of its
                     centre. The ring tints it (unlocked or locked).
Reveal/Locked.png    64x64, the centre picture of a locked option: a grey
                     padlock with a dark keyhole.
Run it from the repository root; it needs only the standard library.
Edges are smoothed by sampling each pixel 4x4 times.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritepng import png, smooth  # noqa: E402


def dot(x, y):
    d = math.hypot(x - 12, y - 12)
    if d <= 7.5:
        return (255, 255, 255)
    if d <= 11.5:
        return (40, 30, 70)
    return None


def rounded_square(x, y, half, radius):
    dx = max(abs(x - 32) - (half - radius), 0)
    dy = max(abs(y - 32) - (half - radius), 0)
    return math.hypot(dx, dy) <= radius


def play_mark(x, y):
    # A triangle pointing right, centred on the picture.
    if x < 25 or x > 43:
        return False
    reach = (43 - x) * 10 / 18
    return abs(y - 32) <= reach


def option(x, y):
    if rounded_square(x, y, 28, 9) and not play_mark(x, y):
        return (255, 255, 255)
    return None


def locked(x, y):
    body = 14 <= x <= 50 and 28 <= y <= 56
    if body:
        keyhole = math.hypot(x - 32, y - 39) <= 4.5 or (30 <= x <= 34 and 39 <= y <= 49)
        return (30, 30, 45) if keyhole else (110, 110, 130)
    d = math.hypot(x - 32, y - 28)
    if y < 30 and 11 <= d <= 17:
        return (160, 160, 180)
    return None


if __name__ == "__main__":
    png("assets/Sprites/Wheels/SliceDot.png", 24, 24, smooth(dot))
    png("assets/Sprites/Reveal/Option.png", 64, 64, smooth(option))
    png("assets/Sprites/Reveal/Locked.png", 64, 64, smooth(locked))
