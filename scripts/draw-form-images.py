#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the export form's ten images as 16-colour XPM files in src/shell/images.

The XPM files are the images the form shows; run this again after changing a drawing here.
"""
import math
import pathlib

# The standard 16 colours, one character each.
PALETTE = {
    '.': 'C0C0C0',  # light gray: the ground
    '#': '000000', 'w': 'FFFFFF', 'g': '808080',
    'R': '800000', 'r': 'FF0000', 'd': '008000', 'G': '00FF00',
    'o': '808000', 'y': 'FFFF00', 'b': '000080', 'B': '0000FF',
    'p': '800080', 'm': 'FF00FF', 't': '008080', 'c': '00FFFF',
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else None

    def paint(self, mask, colour):
        for x, y in mask:
            self.set(x, y, colour)

    def xpm(self, name):
        used = [c for c in PALETTE if any(c in row for row in self.px)]
        lines = [f'"{self.w} {self.h} {len(used)} 1"']
        lines += [f'"{c} c #{PALETTE[c]}"' for c in used]
        lines += ['"' + ''.join(row) + '"' for row in self.px]
        return ('/* XPM */\n'
                f'static const char* const {name}_xpm[] = {{\n'
                + ',\n'.join(lines) + '};\n')


def disc(cx, cy, r):
    return {(x, y) for x in range(int(cx - r - 1), int(cx + r + 2))
            for y in range(int(cy - r - 1), int(cy + r + 2))
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r}


def stroke(x0, y0, x1, y1, width):
    out = set()
    length = math.hypot(x1 - x0, y1 - y0)
    for x in range(int(min(x0, x1) - width), int(max(x0, x1) + width) + 1):
        for y in range(int(min(y0, y1) - width), int(max(y0, y1) + width) + 1):
            t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length ** 2))
            if math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2:
                out.add((x, y))
    return out


def polygon(points):
    out = set()
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            inside = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y + 0.5) != (by > y + 0.5):
                    if x + 0.5 < ax + (y + 0.5 - ay) * (bx - ax) / (by - ay):
                        inside = not inside
            if inside:
                out.add((x, y))
    return out


def ring(cx, cy, outer, inner, start, end):
    """Pixels between two radii, at angles from start to end (degrees, clockwise from east)."""
    out = set()
    for (x, y) in disc(cx, cy, outer):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        within = start <= a <= end if start <= end else (a >= start or a <= end)
        if d >= inner and within:
            out.add((x, y))
    return out


def edge(mask, dx, dy):
    """The pixels of mask whose neighbour at (dx, dy) lies outside it."""
    return {(x, y) for (x, y) in mask if (x + dx, y + dy) not in mask}


def outline(mask):
    return {(x + dx, y + dy) for (x, y) in mask for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - mask


def shifted(mask, dx, dy):
    return {(x + dx, y + dy) for (x, y) in mask}


def lamp(c, cx, cy, lit, dark):
    body = disc(cx, cy, 7.6)
    c.paint(outline(body) & disc(cx, cy, 8.8), '#')
    for (x, y) in body:
        c.set(x, y, lit if (x + y) % 2 else dark)
    c.paint({(cx - 4, cy - 3), (cx - 3, cy - 4), (cx - 3, cy - 3), (cx - 2, cy - 4),
             (cx - 4, cy - 2)}, 'w')


UNLIT = ('.', 'g')
RED = ('r', 'R')
GREEN = ('G', 'd')


def lamps(w, h, centres, colours):
    c = Canvas(w, h)
    for (cx, cy), (lit, dark) in zip(centres, colours):
        lamp(c, cx, cy, lit, dark)
    return c


def arrow_button(up):
    c = Canvas(25, 21)
    for x in range(25):
        c.set(x, 0, '#'), c.set(x, 20, '#')
    for y in range(21):
        c.set(0, y, '#'), c.set(24, y, '#')
    for x in range(1, 24):
        c.set(x, 1, 'w'), c.set(x, 19, 'g'), c.set(x, 18, 'g')
    for y in range(1, 19):
        c.set(1, y, 'w'), c.set(23, y, 'g'), c.set(22, y, 'g')
    head = polygon([(12, 3), (19.5, 10.5), (4.5, 10.5)])
    shaft = {(x, y) for x in range(10, 15) for y in range(10, 16)}
    shape = head | shaft
    if not up:
        shape = {(x, 19 - y) for (x, y) in shape}
    c.paint(shifted(shape, 1, 1), 'g')
    c.paint(shape, '#')
    c.paint(edge(shape, -1, 0) & edge(shape, 0, -1) | (edge(shape, -1, -1) & edge(shape, -1, 0)),
            'w')
    return c


def export_image():
    c = Canvas(36, 33)
    sheet = polygon([(12, 9), (34, 13), (30, 32), (7, 28)])
    c.paint(outline(sheet), '#')
    c.paint(sheet, 'w')
    for i, (x0, y0, length) in enumerate([(17, 17, 12), (16, 20, 13), (15, 23, 12), (14, 26, 9)]):
        for k in range(length):
            c.set(x0 + k, y0 + round(k * 4 / 22), 'b')
    w_shape = set()
    for a, b in [((3, 3), (8, 17)), ((8, 17), (13, 7)), ((13, 7), (18, 17)), ((18, 17), (23, 3))]:
        w_shape |= stroke(a[0], a[1], b[0], b[1], 4.2)
    c.paint(outline(w_shape), 'g')
    c.paint(w_shape, 'c')
    c.paint(edge(w_shape, 1, 0) | edge(w_shape, 0, 1), 't')
    c.paint(edge(w_shape, 0, -1), '#')
    return c


def done_image():
    c = Canvas(26, 33)
    x_shape = stroke(4, 5, 20, 27, 5.5) | stroke(20, 5, 4, 27, 5.5)
    c.paint(shifted(x_shape, 2, 2) - x_shape, 'g')
    c.paint(x_shape, 'R')
    c.paint(x_shape - shifted(x_shape, 1, 1) - edge(x_shape, 1, 0), 'r')
    c.paint(stroke(4, 5, 20, 27, 1.5) | stroke(20, 5, 4, 27, 1.5), 'r')
    c.paint(edge(x_shape, 1, 0) | edge(x_shape, -1, 0) | edge(x_shape, 0, 1) | edge(x_shape, 0, -1),
            '#')
    return c


def help_image():
    c = Canvas(24, 30)
    hook = ring(11, 9, 8.5, 4, 160, 100) | polygon([(9, 15), (14, 13), (14, 21), (9, 21)])
    dot = disc(11.5, 25.5, 2.6)
    shape = hook | dot
    c.paint(shifted(shape, 2, 2) - shape, 'g')
    c.paint(shape, 't')
    c.paint(shifted(edge(shape, -1, 0) | edge(shape, 0, -1), 1, 1) & shape, 'c')
    c.paint(edge(shape, 1, 0) | edge(shape, -1, 0) | edge(shape, 0, 1) | edge(shape, 0, -1), 'b')
    return c


IMAGES = {
    'upArrow': arrow_button(True),
    'downArrow': arrow_button(False),
    'export': export_image(),
    'done': done_image(),
    'help': help_image(),
    'redLight': lamps(19, 32, [(9, 8), (9, 23)], [RED, UNLIT]),
    'grayLight': lamps(19, 33, [(9, 8), (9, 24)], [UNLIT, UNLIT]),
    'greenLight': lamps(19, 33, [(9, 8), (9, 24)], [UNLIT, GREEN]),
    'leftRed': lamps(33, 19, [(8, 9), (24, 9)], [RED, UNLIT]),
    'rightRed': lamps(33, 19, [(8, 9), (24, 9)], [UNLIT, RED]),
}

if __name__ == '__main__':
    out = pathlib.Path(__file__).resolve().parent.parent / 'src' / 'shell' / 'images'
    out.mkdir(exist_ok=True)
    for name, canvas in IMAGES.items():
        (out / f'{name}.xpm').write_text(canvas.xpm(name))
