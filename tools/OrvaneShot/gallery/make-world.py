#!/usr/bin/env python3
"""Draws the pictures of the world gallery (world.json) into FOLDER/World: photo thumbnails of a beach
day and of other days, a street map in light and dark with its places' photos, two article pictures
and three made images. Everything is drawn here from smooth colour fields; nothing is downloaded.
  python3 make-world.py FOLDER"""
import argparse, math, os

from drawn_png import clamp, png

def mix(a, b, t):
    return tuple(clamp(a[i] + (b[i] - a[i]) * t) for i in range(3))

def beach(seed):
    horizon = 0.38 + 0.08 * math.sin(seed)
    shore = 0.62 + 0.06 * math.cos(seed * 1.7)
    sky_top = (90 + 30 * math.sin(seed), 150 + 20 * math.cos(seed), 230)
    def f(x, y):
        if y < horizon:
            sun = math.exp(-((x - 0.3 - 0.4 * (seed % 1)) ** 2 + (y - 0.15) ** 2) * 60)
            return mix(mix(sky_top, (200, 225, 250), y / horizon), (255, 240, 200), sun)
        wave = 0.015 * math.sin(x * 30 + seed)
        if y < shore + wave:
            return mix((20, 110, 170), (60, 180, 200), (y - horizon) / (shore - horizon))
        grain = 8 * math.sin(x * 200 + y * 170 + seed)
        return (clamp(235 + grain), clamp(210 + grain), clamp(160 + grain))
    return f

def other(seed):
    kind = int(seed * 7) % 4
    def f(x, y):
        if kind == 0:  # city at dusk
            tower = math.sin(x * 40 + seed) > 0.2 and y > 0.4 + 0.25 * abs(math.sin(x * 13 + seed))
            return (40, 40, 70) if tower else mix((250, 150, 110), (80, 70, 140), y)
        if kind == 1:  # meadow
            return mix((140, 190, 240), (170, 210, 245), y) if y < 0.5 else mix((90, 160, 70), (40, 110, 40), y)
        if kind == 2:  # a room
            lamp = math.exp(-((x - 0.7) ** 2 + (y - 0.35) ** 2) * 30)
            return mix((120, 95, 80), (250, 220, 160), lamp)
        snow = 0.45 + 0.2 * math.sin(x * 5 + seed)
        return mix((120, 150, 200), (230, 235, 245), 0 if y < snow else 1)
    return f

def street_map(dark):
    land = (40, 42, 48) if dark else (242, 239, 233)
    road = (85, 88, 96) if dark else (255, 255, 255)
    park = (38, 70, 50) if dark else (200, 230, 190)
    water = (30, 50, 80) if dark else (170, 205, 235)
    def f(x, y):
        if y > 0.78 + 0.05 * math.sin(x * 6):
            return water
        if (x - 0.2) ** 2 + (y - 0.3) ** 2 < 0.012:
            return park
        for at in (0.18, 0.43, 0.71):
            if abs(x - at - 0.05 * y) < 0.006:
                return road
        for at in (0.25, 0.52):
            if abs(y - at - 0.04 * x) < 0.014:
                return road
        return land
    return f

def place(seed):
    def f(x, y):
        wall = mix((200, 170, 140), (150, 110, 90), seed % 1)
        if y < 0.35:
            return mix((150, 190, 235), (210, 225, 240), y / 0.35)
        if 0.55 < y < 0.85 and abs(math.sin(x * 12 + seed)) > 0.6:
            return (60, 50, 45)
        return mix(wall, (90, 80, 70), max(0, y - 0.85) * 4)
    return f

def lighthouse(x, y):
    sky = mix((120, 170, 230), (230, 200, 170), y)
    if y > 0.75:
        return mix((40, 90, 140), (20, 60, 100), y)
    if abs(x - 0.55) < 0.04 + 0.05 * y and y > 0.2:
        return (230, 60, 50) if int(y * 12) % 2 else (245, 245, 240)
    return sky

def tower(x, y):
    if abs(x - 0.5) < 0.06 + 0.3 * y ** 3 and y > 0.08:
        return (90, 80, 70) if (x * 40 + y * 40) % 2 < 1.6 else (140, 130, 120)
    return mix((150, 190, 240), (235, 230, 220), y)

def boat(seed):
    skies = [((250, 170, 120), (120, 150, 220)), ((255, 210, 150), (90, 170, 230)), ((240, 140, 150), (70, 80, 160))]
    low, high = skies[seed % 3]
    def f(x, y):
        sx = x - 0.08 * seed
        if 0.6 < y < 0.68 and abs(sx - 0.5) < 0.2 - (y - 0.6) * 1.2:
            return (110, 60, 40)
        if abs(sx - 0.5) < 0.006 and 0.2 < y < 0.6:
            return (80, 60, 50)
        if 0.22 < y < 0.58 and 0.51 < sx < 0.51 + (y - 0.22) * 0.55:
            return (250, 248, 240)
        if 0.3 < y < 0.58 and 0.49 - (y - 0.3) * 0.45 < sx < 0.49:
            return (235, 230, 220)
        if y > 0.64:
            glint = 30 if abs(x - 0.7) < 0.06 * (y - 0.6) * 4 and math.sin(y * 120) > 0.3 else 0
            return mix((60, 110, 160), (25, 60, 110), (y - 0.64) / 0.36) if not glint else (200, 180, 150)
        sun = math.exp(-((x - 0.72) ** 2 + (y - 0.5) ** 2) * 90)
        return mix(mix(high, low, y / 0.64), (255, 235, 180), sun)
    return f

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument('folder', help='the gallery folder; the pictures go to FOLDER/World')
root = os.path.join(parser.parse_args().folder, 'World')
os.makedirs(root, exist_ok=True)
for i in range(12):
    png(os.path.join(root, 'beach-%d.png' % i), 160, 160, beach(i * 0.9 + 0.3))
for i in range(18):
    png(os.path.join(root, 'other-%d.png' % i), 120, 120, other(i * 0.37 + 0.1))
png(os.path.join(root, 'map-light.png'), 720, 300, street_map(False))
png(os.path.join(root, 'map-dark.png'), 720, 300, street_map(True))
for i in range(4):
    png(os.path.join(root, 'place-%d.png' % i), 208, 140, place(i * 0.31 + 0.2))
png(os.path.join(root, 'lighthouse.png'), 600, 380, lighthouse)
png(os.path.join(root, 'tower.png'), 300, 440, tower)
for i in range(3):
    png(os.path.join(root, 'boat-%d.png' % i), 512, 512, boat(i))
