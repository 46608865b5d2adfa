#!/usr/bin/env python3
"""Draws the launcher's skin bitmaps and icon (the files next to this script).

The launcher's resource script embeds the files; run this script again after changing a drawing here:
    python3 src/launcher/res/make_skin.py
Every picture is drawn from plain shapes, so the output is the same on every machine.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(y0, 0), min(y1, self.height)):
            row = self.pixels[y]
            for x in range(max(x0, 0), min(x1, self.width)):
                row[x] = colour

    def vertical_gradient(self, x0, y0, x1, y1, top, bottom):
        rows = max(y1 - y0, 1)
        for y in range(y0, y1):
            t = (y - y0) / max(rows - 1, 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.fill(x0, y, x1, y + 1, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0 + 1, colour)
        self.fill(x0, y1 - 1, x1, y1, colour)
        self.fill(x0, y0, x0 + 1, y1, colour)
        self.fill(x1 - 1, y0, x1, y1, colour)

    def diamond(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            half = radius - abs(y - cy)
            self.fill(cx - half, y, cx + half + 1, y + 1, colour)

    def colours(self):
        seen = {}
        for row in self.pixels:
            for colour in row:
                seen.setdefault(colour, len(seen))
        return seen


def bmp_8bit(canvas):
    palette = canvas.colours()
    if len(palette) > 256:
        raise ValueError("more than 256 colours: %d" % len(palette))
    stride = (canvas.width + 3) & ~3
    rows = []
    for y in range(canvas.height - 1, -1, -1):  # bottom-up
        row = bytes(palette[c] for c in canvas.pixels[y])
        rows.append(row + b"\0" * (stride - canvas.width))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return _bmp(canvas, 8, len(palette), table, b"".join(rows))


def bmp_24bit(canvas):
    stride = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in range(canvas.height - 1, -1, -1):
        row = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in canvas.pixels[y])
        rows.append(row + b"\0" * (stride - canvas.width * 3))
    return _bmp(canvas, 24, 0, b"", b"".join(rows))


def _bmp(canvas, bits, used, table, data):
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, bits, 0, len(data), 2835, 2835, used, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + table + data


def ico(canvases):
    """An icon file with one 32-bit image per canvas; a colour of None is transparent."""
    images = []
    for canvas in canvases:
        w, h = canvas.width, canvas.height
        xor = b""
        for y in range(h - 1, -1, -1):
            for c in canvas.pixels[y]:
                xor += struct.pack("<BBBB", 0, 0, 0, 0) if c is None else struct.pack("<BBBB", c[2], c[1], c[0], 255)
        mask_stride = ((w + 31) // 32) * 4
        mask = b""
        for y in range(h - 1, -1, -1):
            row = bytearray(mask_stride)
            for x, c in enumerate(canvas.pixels[y]):
                if c is None:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(row)
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append(info + xor + mask)
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for canvas, image in zip(canvases, images):
        entries += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


# Palette of the skin.
NIGHT = (16, 18, 28)
BAND_TOP, BAND_BOTTOM = (38, 44, 70), (22, 26, 42)
PANEL_TOP, PANEL_BOTTOM = (34, 38, 58), (18, 20, 32)
GOLD = (196, 158, 84)
GOLD_DARK = (120, 92, 44)
TRACK_EDGE = (8, 8, 12)
TRACK = (44, 48, 66)


def background():
    c = Canvas(742, 525, NIGHT)
    c.vertical_gradient(0, 0, 742, 25, BAND_TOP, BAND_BOTTOM)  # title band: the part that drags
    c.fill(0, 25, 742, 26, GOLD_DARK)
    c.diamond(13, 12, 7, GOLD)
    c.diamond(13, 12, 3, BAND_BOTTOM)
    c.fill(28, 11, 120, 13, GOLD_DARK)
    c.vertical_gradient(0, 416, 742, 525, PANEL_TOP, PANEL_BOTTOM)  # the panel below the web page
    c.fill(0, 416, 742, 417, GOLD)
    for top in (437, 453):  # the tracks under the progress bars
        c.fill(217, top, 663, top + 12, TRACK)
        c.frame(217, top, 663, top + 12, TRACK_EDGE)
    c.fill(190, 496, 552, 497, GOLD_DARK)
    c.frame(0, 0, 742, 525, GOLD_DARK)
    return c


def start_button(face_top, face_bottom, edge, glyph, offset=0):
    c = Canvas(97, 60, PANEL_TOP)
    c.vertical_gradient(2, 2, 95, 58, face_top, face_bottom)
    c.frame(1, 1, 96, 59, edge)
    c.frame(0, 0, 97, 60, TRACK_EDGE)
    for i in range(14):  # a "play" triangle
        c.fill(40 + offset, 16 + i + offset, 40 + offset + i + 1, 17 + i + offset, glyph)
        c.fill(40 + offset, 43 - i + offset, 40 + offset + i + 1, 44 - i + offset, glyph)
    return c


def close_button(face, cross):
    c = Canvas(17, 17, face)
    c.frame(0, 0, 17, 17, TRACK_EDGE)
    for i in range(4, 13):
        c.put(i, i, cross)
        c.put(i, 16 - i, cross)
        c.put(i + 1, i, cross)
        c.put(i + 1, 16 - i, cross)
    return c


def options_button(face, dots):
    c = Canvas(60, 20, face)
    c.frame(0, 0, 60, 20, TRACK_EDGE)
    for x in (20, 29, 38):
        c.fill(x, 8, x + 3, 11, dots)
    return c


def fill_tile(top, bottom):
    c = Canvas(8, 10)
    c.vertical_gradient(0, 0, 8, 10, top, bottom)
    for y in range(10):  # a faint stripe every tile, so the tiling shows
        c.put(7, y, tuple(max(v - 24, 0) for v in c.pixels[y][7]))
    return c


def emblem(size):
    c = Canvas(size, size, None)
    c.pixels = [[None] * size for _ in range(size)]
    r = size // 2 - 1
    c.diamond(size // 2, size // 2, r, GOLD)
    c.diamond(size // 2, size // 2, r // 2, NIGHT)
    return c


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    write("Background141.bmp", bmp_8bit(background()))
    write("Start148.bmp", bmp_8bit(start_button((226, 170, 70), (170, 108, 30), GOLD, (255, 246, 224))))
    write("Start149.bmp", bmp_8bit(start_button((250, 200, 100), (200, 134, 44), (255, 220, 150), (255, 255, 255))))
    write("Start150.bmp", bmp_8bit(start_button((150, 96, 26), (196, 140, 56), GOLD_DARK, (236, 220, 190), 1)))
    write("Start131.bmp", bmp_8bit(start_button((96, 96, 104), (66, 66, 74), (110, 110, 118), (140, 140, 148))))
    write("Close133.bmp", bmp_8bit(close_button(BAND_BOTTOM, (200, 196, 190))))
    write("Close134.bmp", bmp_8bit(close_button((150, 40, 36), (255, 255, 255))))
    write("Close135.bmp", bmp_8bit(close_button((100, 24, 20), (220, 200, 200))))
    write("Options159.bmp", bmp_8bit(options_button(BAND_BOTTOM, (200, 196, 190))))
    write("Options160.bmp", bmp_8bit(options_button((60, 68, 104), (255, 255, 255))))
    write("Options157.bmp", bmp_8bit(options_button((14, 16, 26), (170, 166, 160))))
    write("Options158.bmp", bmp_8bit(options_button((48, 48, 54), (100, 100, 106))))
    write("PatchFill146.bmp", bmp_8bit(fill_tile((250, 196, 96), (190, 120, 30))))
    write("DownloadFill151.bmp", bmp_24bit(fill_tile((120, 190, 250), (40, 100, 180))))
    write("ItemFill152.bmp", bmp_8bit(fill_tile((150, 230, 120), (60, 150, 50))))
    write("Velquist152.ico", ico([emblem(32), emblem(16)]))


if __name__ == "__main__":
    main()
