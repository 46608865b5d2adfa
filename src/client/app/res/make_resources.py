#!/usr/bin/env python3
"""Writes the game client's own icon (Orvanta101.ico) and pointers (Orvanta118.cur to Orvanta125.cur)
beside this script.

All are 32x32 images with alpha: the icon a ring in the window's background blue on a dark disc, the
pointers a plain arrow with its hot spot at the tip (118, the default), and the same arrow with a small
mark for what is under the mouse: a hand for a dropped item (119), a blade for a monster (120), an egg for
an egg trader (123), a bag for a shop (124) and a speech bubble for any other NPC (125). Run it again
after changing the drawing below.
"""
import math
import os
import struct

SIZE = 32


def icon_pixel(x, y):
    """(b, g, r, a) of the icon."""
    cx = cy = (SIZE - 1) / 2
    d = math.hypot(x - cx, y - cy)
    if d > 15.5:
        return (0, 0, 0, 0)
    if 9.0 <= d <= 13.0:
        return (0x3C, 0xA8, 0xF0, 0xFF)  # amber ring
    return (0x51, 0x2C, 0x1E, 0xFF)  # the window's blue, RGB(30, 44, 81)


def arrow_inside(x, y):
    # A simple arrow: a triangle from the tip (0, 0) down to row 20, then a short tail.
    if y <= 20 and x <= y * 0.6:
        return True
    return 12 <= y <= 26 and 4 <= x <= 7 and x >= (y - 12) * 0.25 + 3


def cursor_pixel(x, y):
    if arrow_inside(x, y):
        edge = not all(arrow_inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return (0, 0, 0, 0xFF) if edge or x == 0 else (0xFF, 0xFF, 0xFF, 0xFF)
    return (0, 0, 0, 0)


def marked(mark, colour):
    """The arrow with a mark (a function of the mark's own 14x14 box at the lower right) over it."""
    def pixel(x, y):
        mx, my = x - 17, y - 17
        if 0 <= mx < 14 and 0 <= my < 14:
            inside = mark(mx, my)
            if inside == 2:
                return (0, 0, 0, 0xFF)
            if inside == 1:
                return colour
        return cursor_pixel(x, y)
    return pixel


def outlined(inside):
    """2 on the edge of a shape, 1 inside it, 0 outside."""
    def mark(x, y):
        if not inside(x, y):
            return 0
        edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return 2 if edge else 1
    return mark


def hand(x, y):
    return (2 <= x <= 11 and 6 <= y <= 13) or (x in (3, 4, 6, 7, 9, 10) and 1 <= y <= 6)


def blade(x, y):
    return abs(x - y) <= 1 and y <= 10 or (y == 10 and 6 <= x <= 12) or (abs(x - y) <= 1 and y >= 11)


def egg(x, y):
    return ((x - 6.5) / 5.5) ** 2 + ((y - 7.5) / 6.5) ** 2 <= 1.0


def bag(x, y):
    handle = 4 <= x <= 9 and 1 <= y <= 4 and not (6 <= x <= 7 and 2 <= y <= 4)
    return handle or (1 <= x <= 12 and 5 <= y <= 13)


def bubble(x, y):
    return (1 <= x <= 12 and 1 <= y <= 9) or (3 <= x <= 5 and 10 <= y <= 12 and x - 3 <= 12 - y)


def image(pixel):
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes(pixel(x, y)) for y in reversed(range(SIZE)) for x in range(SIZE))
    mask_row = (SIZE + 31) // 32 * 4
    mask = b''
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if pixel(x, y)[3] == 0:
                bits |= 1 << (SIZE - 1 - x)
        mask += bits.to_bytes(SIZE // 8, 'big').ljust(mask_row, b'\0')
    return header + colour + mask


def write(path, kind, pixel, hotspot=(0, 0)):
    data = image(pixel)
    planes_or_x, bits_or_y = (1, 32) if kind == 1 else hotspot
    directory = struct.pack('<HHH', 0, kind, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, planes_or_x, bits_or_y, len(data), 6 + 16)
    with open(path, 'wb') as out:
        out.write(directory + entry + data)


here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, 'Orvanta101.ico'), 1, icon_pixel)
write(os.path.join(here, 'Orvanta118.cur'), 2, cursor_pixel, (0, 0))
MARKS = {
    119: (hand, (0x9C, 0xD8, 0xF8, 0xFF)),    # skin
    120: (blade, (0xD0, 0xD0, 0xD0, 0xFF)),   # steel
    123: (egg, (0xC8, 0xF0, 0xFF, 0xFF)),     # cream
    124: (bag, (0x30, 0x80, 0xC0, 0xFF)),     # leather
    125: (bubble, (0xFF, 0xFF, 0xFF, 0xFF)),  # white
}
for number, (mark, colour) in MARKS.items():
    write(os.path.join(here, 'Orvanta%d.cur' % number), 2, marked(outlined(mark), colour), (0, 0))
