#!/usr/bin/env python3
"""Writes the game client's own icon (Orvanta101.ico) and pointer (Orvanta118.cur) beside this script.

Both are 32x32 images with alpha: the icon a ring in the window's background blue on a dark disc, the
pointer a plain arrow with its hot spot at the tip. Run it again after changing the drawing below.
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
