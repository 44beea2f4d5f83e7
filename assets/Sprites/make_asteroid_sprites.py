#!/usr/bin/env python3
"""Writes the pictures of the asteroid game (Asteroid/...).

Rock{Player,Opponent}[Negative].png  96x96 rocks: blue-grey on the player's
                     side, red-grey on the opponent's; a negative rock is
                     darker and cracked.
Token{Positive,Negative}.png, Fuel.png  48x48 prizes: a gold coin, a dark red
                     coin with a bar, a green fuel canister.
Ship.png             96x128, the ship pointing up.
Cell{Player,Opponent}.png  40x24 fuel cells.
Boost{0,1,2}{P,O}.png, Hidden{P,O}.png  72x72 boost icons: a ring (boost 0,
                     a recharge), one or two chevrons; the hidden choice is
                     three dots. P is the player's colour, O the opponent's.
Run it from the repository root; it needs only the standard library.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritepng import png, smooth  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Asteroid")


def rock_shade(base, cracked):
    """The rock's colour at (x, y) of a 96 x 96 picture, None outside it."""
    def shade(x, y):
        a = math.atan2(y - 48, x - 48)
        r = 40 + 5 * math.sin(3 * a) + 3 * math.cos(5 * a + 1)
        d = math.hypot(x - 48, y - 48)
        if d > r:
            return None
        light = 1.0 - 0.35 * d / r
        if math.hypot(x - 36, y - 38) < 9 or math.hypot(x - 62, y - 60) < 6:
            light *= 0.7
        if cracked and abs((y - 48) - 0.8 * (x - 48) + 6 * math.sin(x / 6)) < 2.2:
            return (30, 20, 20)
        return tuple(int(c * light) for c in base)
    return shade


def rock(base, cracked):
    return smooth(rock_shade(base, cracked))


def coin(outer, inner, bar):
    def shade(x, y):
        d = math.hypot(x - 24, y - 24)
        if d > 22:
            return None
        if bar and abs(y - 24) < 3.5 and abs(x - 24) < 11:
            return (255, 230, 230)
        return inner if d < 15 else outer
    return smooth(shade)


def fuel(x, y):
    if 10 <= x <= 38 and 8 <= y <= 44:
        if 18 <= x <= 30 and 16 <= y <= 36:
            return (200, 255, 190)
        return (60, 200, 90)
    if 18 <= x <= 30 and 3 <= y < 8:
        return (60, 200, 90)
    return None


def ship(x, y):
    # A dart: nose at the top, two fins, a flame-coloured exhaust.
    if y > 112 and abs(x - 48) < 10 - (y - 112) * 0.6:
        return (255, 160, 40)
    half = (y - 8) * 0.28 if y < 100 else 0
    if 8 <= y <= 100 and abs(x - 48) <= half:
        if math.hypot(x - 48, y - 50) < 9:
            return (120, 220, 255)
        return (225, 230, 240)
    if 70 <= y <= 112 and 14 <= abs(x - 48) <= 14 + (y - 70) * 0.55:
        return (200, 60, 70)
    if 100 < y <= 112 and abs(x - 48) <= 16:
        return (150, 155, 170)
    return None


def cell(colour):
    def shade(x, y):
        if 2 <= x <= 38 and 2 <= y <= 22:
            return colour
        return None
    return smooth(shade)


def boost(value, colour):
    def shade(x, y):
        d = math.hypot(x - 36, y - 36)
        if d > 34:
            return None
        if d > 30:
            return colour
        if value == 0:
            return (255, 255, 255) if 12 <= d <= 19 and not (x > 36 and abs(y - 36) < 5) else (30, 34, 60)
        marks = [36] if value == 1 else [28, 44]
        for m in marks:
            # A chevron pointing up with its tip at (36, m - 8).
            dy = y - (m - 8)
            if 0 <= dy <= 16 and abs(abs(x - 36) - dy) < 3.5:
                return (255, 255, 255)
        return (30, 34, 60)
    return smooth(shade)


def hidden(colour):
    def shade(x, y):
        d = math.hypot(x - 36, y - 36)
        if d > 34:
            return None
        if d > 30:
            return colour
        for cx in (22, 36, 50):
            if math.hypot(x - cx, y - 36) < 5:
                return colour
        return (30, 34, 60)
    return smooth(shade)


def main():
    os.makedirs(OUT, exist_ok=True)
    player, opponent = (70, 130, 220), (215, 70, 85)
    png(f"{OUT}/RockPlayer.png", 96, 96, rock((150, 170, 205), False))
    png(f"{OUT}/RockOpponent.png", 96, 96, rock((205, 150, 150), False))
    png(f"{OUT}/RockPlayerNegative.png", 96, 96, rock((90, 100, 130), True))
    png(f"{OUT}/RockOpponentNegative.png", 96, 96, rock((130, 90, 95), True))
    png(f"{OUT}/TokenPositive.png", 48, 48, coin((250, 200, 50), (255, 225, 110), False))
    png(f"{OUT}/TokenNegative.png", 48, 48, coin((150, 30, 40), (190, 50, 60), True))
    png(f"{OUT}/Fuel.png", 48, 48, smooth(fuel))
    png(f"{OUT}/Ship.png", 96, 128, smooth(ship))
    png(f"{OUT}/CellPlayer.png", 40, 24, cell(player))
    png(f"{OUT}/CellOpponent.png", 40, 24, cell(opponent))
    for v in range(3):
        png(f"{OUT}/Boost{v}P.png", 72, 72, boost(v, player))
        png(f"{OUT}/Boost{v}O.png", 72, 72, boost(v, opponent))
    png(f"{OUT}/HiddenP.png", 72, 72, hidden(player))
    png(f"{OUT}/HiddenO.png", 72, 72, hidden(opponent))


if __name__ == "__main__":
    main()
