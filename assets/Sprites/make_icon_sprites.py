#!/usr/bin/env python3
"""Writes the client's icons, goal pictures, event logos, logo and window icon.

Icons.png            96x96 cells in one row; Icons.png.atlas names them
                     (name x y width height). All white, tinted by the
                     picture that shows them:
  disc               a filled circle: the initials avatar's face, the
                     sign-up buttons' marks, status dots;
  ring               a ring, filled round by the experience progress;
  person             a head and shoulders: a player without a name;
  home, tower, goals, matchups, events
                     the bottom bar's tabs: a house, a turret, a target,
                     two players, a cup;
  bolt               a lightning bolt: power play;
  phone              a handset: sign-up by phone number;
  lock, check        a padlock, a tick.
Objectives/<Key>.png 64x64 goal pictures in colour, one per icon key of the
                     goals (Box, Season, Magnet, Random, Tower, Settings,
                     Asteroid, Play, Star, Streak; Goal for a goal of no known
                     key).
Coin.png, CashBox.png, Bananas.png  64x64 prize pictures: a gold coin (a prize
                     without a picture of its own), a gift box, the secondary
                     currency.
DynamicIcons.png     512x512, the prizes' 64x64 glyph cells: faint rings that
                     the prizes' icons are painted over.
Events/<Theme>.png   128x128 event logos in colour, drawn on the theme's
                     gradient: Surge (a bolt), Tournament (a cup), Mini (a
                     small cup), Asteroid, Cave, Magnet, Gallery (one per
                     game), Champions (a crown), Season (a comet),
                     Qualifier (a medal).
../Icons/<GameId>.png  96x96 game icons in colour, one per game (MagnetGame,
                     AsteroidGame, ShootingGalleryGame, OmbritGame,
                     TemplateGame): a magnet, a rock, a target, a mine cart,
                     a die.
../FTUE/astro_profile.png  64x64, the tutorial bot's picture: an astronaut's
                     helmet on an orange disc.
Token.png            64x64, the tokens' prize: the token of the texts.
Logo.png             256x256, the client's mark: a rounded square in the
                     brand's purple to teal with a white ring and a gold
                     spark. AppIcon.png is the same mark at 64x64 (the
                     window's icon).
Run it from the repository root; it needs only the standard library.
Edges are smoothed by sampling each pixel 4x4 times.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritepng import png, smooth  # noqa: E402
import make_asteroid_sprites  # noqa: E402
import make_text_sprites  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)
GOLD = (255, 205, 60)
GOLD_DARK = (205, 140, 25)
PURPLE = (120, 90, 255)
TEAL = (20, 200, 180)
RED = (225, 70, 80)
GREY = (170, 175, 195)
DARK = (40, 36, 70)


# --- shapes, in a picture's own pixels ---------------------------------------

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) <= r


def ring(x, y, cx, cy, r0, r1):
    return r0 <= math.hypot(x - cx, y - cy) <= r1


def box(x, y, x0, y0, x1, y1, radius=0.0):
    dx = max(x0 + radius - x, 0, x - (x1 - radius))
    dy = max(y0 + radius - y, 0, y - (y1 - radius))
    return math.hypot(dx, dy) <= radius if radius else (x0 <= x <= x1 and y0 <= y <= y1)


def segment(x, y, ax, ay, bx, by, half):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= half


def polygon(x, y, points):
    inside = False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[i - 1]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
    return inside


def star(x, y, cx, cy, outer, inner, points=5, turn=0.0):
    a = math.atan2(y - cy, x - cx) + math.pi / 2 - turn
    step = 2 * math.pi / points
    k = (a % step) / step
    return math.hypot(x - cx, y - cy) <= inner + (outer - inner) * abs(1 - 2 * k) ** 1.5


def scaled(shape, size, base=96):
    """A shape drawn on a `base` square, at `size` pixels."""
    f = base / size
    return lambda x, y: shape(x * f, y * f)


# --- the white icons (96x96) ---------------------------------------------------

def i_disc(x, y):
    return WHITE if circle(x, y, 48, 48, 46) else None


def i_ring(x, y):
    return WHITE if ring(x, y, 48, 48, 38, 47) else None


def i_person(x, y):
    if circle(x, y, 48, 34, 17):
        return WHITE
    if y >= 56 and y <= 88 and circle(x, y, 48, 90, 34):
        return WHITE
    return None


def i_home(x, y):
    roof = polygon(x, y, [(48, 8), (90, 46), (78, 46), (78, 86), (18, 86), (18, 46), (6, 46)])
    door = box(x, y, 40, 58, 56, 86, 3)
    return WHITE if roof and not door else None


def i_tower(x, y):
    body = box(x, y, 24, 30, 72, 88)
    battlements = y >= 12 and y <= 32 and x >= 18 and x <= 78 and not (y < 24 and (int((x - 18) / 12) % 2 == 1))
    window = box(x, y, 43, 38, 53, 54, 5)
    gate = box(x, y, 39, 66, 57, 96, 9)
    return WHITE if (body or battlements) and not window and not gate else None


def i_goals(x, y):
    d = math.hypot(x - 48, y - 48)
    return WHITE if d <= 44 and not (32 <= d <= 40) and not (16 <= d <= 24) else None


def i_matchups(x, y):
    # Two players side by side, the front one cut out of the back one.
    front = circle(x, y, 60, 40, 14) or (y >= 60 and y <= 90 and circle(x, y, 60, 92, 30))
    front_gap = circle(x, y, 60, 40, 19) or (y >= 55 and circle(x, y, 60, 92, 35))
    back = circle(x, y, 34, 28, 13) or (y >= 46 and y <= 80 and circle(x, y, 34, 80, 28))
    if front or (back and not front_gap):
        return WHITE
    return None


def i_events(x, y):
    cup = y >= 10 and y <= 50 and abs(x - 48) <= 30 - max(0, y - 34) * 0.9
    bowl = circle(x, y, 48, 34, 28) and y >= 10
    handles = ring(x, y, 20, 28, 8, 14) or ring(x, y, 76, 28, 8, 14)
    stem = box(x, y, 42, 48, 54, 72)
    foot = box(x, y, 26, 72, 70, 86, 4)
    return WHITE if cup or bowl or (handles and y <= 40) or stem or foot else None


def i_bolt(x, y):
    return WHITE if polygon(x, y, [(58, 4), (18, 54), (44, 54), (34, 92), (78, 38), (52, 38), (66, 4)]) else None


def i_phone(x, y):
    body = box(x, y, 26, 6, 70, 90, 10)
    screen = box(x, y, 32, 16, 64, 72, 2)
    button = circle(x, y, 48, 81, 4.5)
    return WHITE if body and not screen and not button else None


def i_lock(x, y):
    body = box(x, y, 18, 42, 78, 90, 8)
    hole = circle(x, y, 48, 60, 7) or box(x, y, 45, 60, 51, 76)
    shackle = y <= 44 and ring(x, y, 48, 40, 17, 27)
    return WHITE if (body and not hole) or shackle else None


def i_check(x, y):
    return WHITE if segment(x, y, 14, 50, 38, 74, 8) or segment(x, y, 38, 74, 82, 24, 8) else None


ICONS = [
    ("disc", i_disc), ("ring", i_ring), ("person", i_person),
    ("home", i_home), ("tower", i_tower), ("goals", i_goals), ("matchups", i_matchups), ("events", i_events),
    ("bolt", i_bolt), ("phone", i_phone), ("lock", i_lock), ("check", i_check),
]


# --- goal pictures in colour (drawn on 96, written at 64) ---------------------

def g_box(x, y):
    if box(x, y, 30, 22, 66, 28) and (segment(x, y, 48, 26, 30, 8, 5) or segment(x, y, 48, 26, 66, 8, 5)):
        return GOLD
    if segment(x, y, 48, 26, 30, 8, 5) or segment(x, y, 48, 26, 66, 8, 5):
        return GOLD
    if box(x, y, 44, 26, 52, 88) and box(x, y, 14, 26, 82, 88):
        return GOLD
    if box(x, y, 10, 26, 86, 44, 4):
        return (235, 80, 95)
    if box(x, y, 16, 44, 80, 88, 4):
        return (200, 50, 70)
    return None


def g_season(x, y):
    # A comet: a gold star with a fading teal tail to the lower left.
    if star(x, y, 62, 34, 26, 11):
        return GOLD
    for k, r in ((0, 9), (1, 7), (2, 5)):
        if segment(x, y, 50 - k * 4, 46 + k * 4 - 8, 8 + k * 10, 88 - k * 2 - 10, r / 2 + 1.5):
            return (120, 230, 220) if k == 1 else TEAL
    return None


def g_magnet(x, y):
    d = math.hypot(x - 48, y - 44)
    if y >= 44:
        if box(x, y, 14, 44, 34, 88) or box(x, y, 62, 44, 82, 88):
            return (220, 225, 235) if y >= 72 else RED
        return None
    if 14 <= d <= 34:
        return RED
    return None


def g_random(x, y):
    if not box(x, y, 12, 12, 84, 84, 14):
        return None
    for cx, cy in ((30, 30), (48, 48), (66, 66), (66, 30), (30, 66)):
        if circle(x, y, cx, cy, 7):
            return DARK
    return WHITE


def g_tower(x, y):
    c = i_tower(x, y)
    if c:
        return (150, 130, 255) if x < 48 else PURPLE
    if box(x, y, 43, 38, 53, 54, 5):
        return GOLD
    return None


def g_settings(x, y):
    d = math.hypot(x - 48, y - 48)
    a = math.atan2(y - 48, x - 48)
    tooth = math.cos(a * 8) > 0.3
    if d <= 15:
        return None
    if d <= 30 or (tooth and d <= 42):
        return (150, 160, 185) if d > 22 else (200, 205, 220)
    return None


# The asteroid game's own rock, uncracked.
g_asteroid = make_asteroid_sprites.rock_shade((150, 170, 205), False)


def g_goal(x, y):
    d = math.hypot(x - 48, y - 48)
    if d > 44:
        return None
    if d <= 14:
        return RED
    if d <= 26:
        return WHITE
    if d <= 36:
        return RED
    return WHITE


def g_play(x, y):
    if polygon(x, y, [(22, 14), (82, 48), (22, 82)]):
        return (70, 160, 255)
    return None


def g_star(x, y):
    return GOLD if star(x, y, 48, 50, 42, 20) else None


def g_streak(x, y):
    # A flame: a teardrop with a yellow heart.
    def drop(r, cy):
        if y < cy:
            return abs(x - 48) <= r * (y - (cy - 2.4 * r)) / (2.4 * r) and y >= cy - 2.4 * r
        return circle(x, y, 48, cy, r)
    if drop(14, 66):
        return (255, 220, 80)
    if drop(28, 60):
        return (255, 120, 40)
    return None


def g_coin(x, y):
    d = math.hypot(x - 48, y - 48)
    if d > 44:
        return None
    if d > 36:
        return GOLD_DARK
    if 28 <= d <= 31:
        return (235, 170, 40)
    return GOLD


GOALS = [
    ("Box", g_box), ("Season", g_season), ("Magnet", g_magnet), ("Random", g_random),
    ("Tower", g_tower), ("Settings", g_settings), ("Asteroid", g_asteroid), ("Goal", g_goal),
    ("Play", g_play), ("Star", g_star), ("Streak", g_streak),
]


# --- event logos in colour (drawn on 96, written at 128) ----------------------

def shadowed(shape, colour, edge):
    """A shape in `colour` with a dark outline, so it reads on any gradient."""
    def shade(x, y):
        if shape(x, y):
            return colour
        for dx, dy in ((3, 0), (-3, 0), (0, 3), (0, -3)):
            if shape(x + dx, y + dy):
                return edge
        return None
    return shade


def e_cup_small(x, y):
    return i_events((x - 48) / 0.75 + 48, (y - 52) / 0.75 + 48)


def e_crown(x, y):
    points = [(10, 76), (14, 28), (32, 50), (48, 18), (64, 50), (82, 28), (86, 76)]
    if polygon(x, y, points) or box(x, y, 10, 70, 86, 84, 3):
        return True
    return False


def e_medal(x, y):
    return (circle(x, y, 48, 58, 28) or polygon(x, y, [(26, 6), (44, 6), (56, 34), (40, 38)])
            or polygon(x, y, [(70, 6), (52, 6), (40, 34), (56, 38)]))


def e_medal_colour(x, y):
    if circle(x, y, 48, 58, 28):
        return GOLD_DARK if not star(x, y, 48, 58, 16, 7) else (255, 240, 150)
    if polygon(x, y, [(26, 6), (44, 6), (56, 34), (40, 38)]):
        return RED
    if polygon(x, y, [(70, 6), (52, 6), (40, 34), (56, 38)]):
        return (60, 120, 230)
    return None


def outlined(fill):
    """A colour picture with a dark outline."""
    def shade(x, y):
        c = fill(x, y)
        if c:
            return c
        for dx, dy in ((3, 0), (-3, 0), (0, 3), (0, -3)):
            if fill(x + dx, y + dy):
                return DARK
        return None
    return shade


def e_cave(x, y):
    # A mine cart with a gold nugget.
    if circle(x, y, 30, 78, 9) or circle(x, y, 66, 78, 9):
        return (60, 60, 70)
    if polygon(x, y, [(10, 40), (86, 40), (76, 72), (20, 72)]):
        return (150, 100, 60) if y > 48 else (180, 125, 75)
    if circle(x, y, 40, 36, 12) or circle(x, y, 58, 34, 10):
        return GOLD
    return None


def e_gallery(x, y):
    # A target on a stand.
    d = math.hypot(x - 48, y - 42)
    if d <= 36:
        return RED if (d <= 10 or 20 <= d <= 28) else WHITE
    if box(x, y, 42, 76, 54, 90) or box(x, y, 28, 86, 68, 92, 2):
        return (150, 100, 60)
    return None


def e_asteroid(x, y):
    c = g_asteroid((x - 40) * 1.4 + 48, (y - 56) * 1.4 + 48)
    if c:
        return c
    if segment(x, y, 60, 36, 86, 10, 6):
        return (255, 160, 40)
    return None


def e_season(x, y):
    return g_season(x, y)


EVENTS = [
    ("Surge", outlined(lambda x, y: GOLD if i_bolt(x, y) else None)),
    ("Tournament", outlined(lambda x, y: GOLD if i_events(x, y) else None)),
    ("Mini", outlined(lambda x, y: (220, 225, 240) if e_cup_small(x, y) else None)),
    ("Asteroid", outlined(e_asteroid)),
    ("Cave", outlined(e_cave)),
    ("Magnet", outlined(g_magnet)),
    ("Gallery", outlined(e_gallery)),
    ("Champions", outlined(lambda x, y: (GOLD if not circle(x, y, 48, 60, 6) else RED) if e_crown(x, y) else None)),
    ("Season", outlined(e_season)),
    ("Qualifier", outlined(e_medal_colour)),
]


# The games' icons, on the game's gradient in lists and cards.
GAMES = [
    ("MagnetGame", outlined(g_magnet)),
    ("AsteroidGame", outlined(e_asteroid)),
    ("ShootingGalleryGame", outlined(e_gallery)),
    ("OmbritGame", outlined(e_cave)),
    ("TemplateGame", outlined(g_random)),
]


def astro(x, y):
    """The tutorial bot's picture: an astronaut's helmet on an orange disc."""
    if not circle(x, y, 48, 48, 47):
        return None
    if box(x, y, 26, 34, 70, 62, 13):
        if circle(x, y, 38, 42, 5) or segment(x, y, 52, 40, 60, 40, 2.5):
            return (200, 230, 255)  # the visor's glints
        return (30, 40, 80)
    if circle(x, y, 48, 50, 32) or box(x, y, 28, 74, 68, 96, 8):
        return (245, 245, 250) if x < 60 else (215, 220, 232)
    if segment(x, y, 48, 18, 48, 8, 2.5) or circle(x, y, 48, 8, 5):
        return RED
    return (240, 140, 40)


# --- the mark -----------------------------------------------------------------

def mark(x, y):
    if not box(x, y, 4, 4, 92, 92, 22):
        return None
    # The spark at the ring's tail, then the ring, on a diagonal gradient.
    if star(x, y, 74, 74, 15, 5, 4):
        return GOLD
    if ring(x, y, 44, 44, 19, 29) or segment(x, y, 58, 58, 68, 68, 5):
        return WHITE
    t = (x + y) / 192
    return tuple(int(PURPLE[i] * (1 - t) + TEAL[i] * t) for i in range(3))


def main():
    cell = 96
    path = os.path.join(HERE, "Icons.png")

    def sheet(x, y):
        index = int(x // cell)
        return ICONS[index][1](x - index * cell, y) if index < len(ICONS) else None

    png(path, cell * len(ICONS), cell, smooth(sheet))
    with open(path + ".atlas", "w") as f:
        for i, (name, _) in enumerate(ICONS):
            f.write(f"{name} {i * cell} 0 {cell} {cell}\n")
    os.makedirs(os.path.join(HERE, "Objectives"), exist_ok=True)
    for name, shade in GOALS:
        png(os.path.join(HERE, "Objectives", name + ".png"), 64, 64, smooth(scaled(shade, 64)))
    os.makedirs(os.path.join(HERE, "Events"), exist_ok=True)
    for name, shade in EVENTS:
        png(os.path.join(HERE, "Events", name + ".png"), 128, 128, smooth(scaled(shade, 128)))
    icons = os.path.join(HERE, "..", "Icons")
    os.makedirs(icons, exist_ok=True)
    for name, shade in GAMES:
        png(os.path.join(icons, name + ".png"), 96, 96, smooth(shade))
    png(os.path.join(HERE, "..", "FTUE", "astro_profile.png"), 64, 64, smooth(scaled(astro, 64)))
    # The prizes' pictures: a coin (a prize of no picture of its own), a box,
    # the secondary currency of the texts, and the token of the texts.
    png(os.path.join(HERE, "Coin.png"), 64, 64, smooth(scaled(g_coin, 64)))
    png(os.path.join(HERE, "CashBox.png"), 64, 64, smooth(scaled(g_box, 64)))
    png(os.path.join(HERE, "Bananas.png"), 64, 64, smooth(make_text_sprites.banana))
    # The prizes' glyph cells (64x64, 8 by 8), each a faint ring until a prize's icon is painted in.
    png(os.path.join(HERE, "DynamicIcons.png"), 512, 512,
        smooth(lambda x, y: (232, 232, 236) if ring(x % 64, y % 64, 32, 32, 20, 23) else None))
    png(os.path.join(HERE, "Token.png"), 64, 64, smooth(make_text_sprites.token))
    png(os.path.join(HERE, "Logo.png"), 256, 256, smooth(scaled(mark, 256)))
    png(os.path.join(HERE, "AppIcon.png"), 64, 64, smooth(scaled(mark, 64)))


if __name__ == "__main__":
    main()
