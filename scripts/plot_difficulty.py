#!/usr/bin/env python3
"""Draws the levels' difficulty curve as a PNG (standard library only).

    ./build/velmarsh --headless --check-levels --json levels.json
    scripts/plot_difficulty.py levels.json docs/levels-difficulty.png

One line per mode (1 green, 2 orange, 3 red): each level's difficulty score over
its level number, 1 to 10 from left to right; the grid lines mark whole scores.
"""
import json
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 360
LEFT, RIGHT, TOP, BOTTOM = 48, 24, 24, 40
COLOURS = {1: (60, 170, 60), 2: (240, 140, 30), 3: (210, 50, 50)}

# 3 x 5 digits for the axis labels.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", ".": "000000000000010",
}


def png(pixels):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self):
        self.pixels = [[(255, 255, 255)] * WIDTH for _ in range(HEIGHT)]

    def dot(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = colour

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(-(width // 2), width // 2 + 1):
                for dy in range(-(width // 2), width // 2 + 1):
                    self.dot(x + dx, y + dy, colour)

    def text(self, x, y, label, colour=(60, 60, 60), scale=2):
        for n, ch in enumerate(label):
            bits = DIGITS.get(ch)
            if bits:
                for i, bit in enumerate(bits):
                    if bit == "1":
                        for sy in range(scale):
                            for sx in range(scale):
                                self.dot(x + n * 4 * scale + (i % 3) * scale + sx, y + (i // 3) * scale + sy, colour)


def draw(levels):
    top = max(1.0, max(l["difficulty"]["score"] for l in levels if "difficulty" in l))
    top = float(int(top) + 1)
    canvas = Canvas()
    px = lambda level: LEFT + (level - 1) * (WIDTH - LEFT - RIGHT) // 9
    py = lambda score: HEIGHT - BOTTOM - round(score / top * (HEIGHT - TOP - BOTTOM))
    for whole in range(int(top) + 1):
        canvas.line(LEFT, py(whole), WIDTH - RIGHT, py(whole), (225, 225, 225))
        canvas.text(LEFT - 14, py(whole) - 5, str(whole))
    canvas.line(LEFT, HEIGHT - BOTTOM, WIDTH - RIGHT, HEIGHT - BOTTOM, (90, 90, 90))
    canvas.line(LEFT, TOP, LEFT, HEIGHT - BOTTOM, (90, 90, 90))
    for level in range(1, 11):
        canvas.text(px(level) - (4 if level < 10 else 8), HEIGHT - BOTTOM + 10, str(level))
    for mode, colour in COLOURS.items():
        points = [(px(l["level"]), py(l["difficulty"]["score"])) for l in levels
                  if l["mode"] == mode and "difficulty" in l]
        for a, b in zip(points, points[1:]):
            canvas.line(*a, *b, colour, width=3)
        for x, y in points:
            canvas.disc(x, y, 5, colour)
    return canvas.pixels


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        levels = json.load(f)["levels"]
    with open(sys.argv[2], "wb") as f:
        f.write(png(draw(levels)))


if __name__ == "__main__":
    main()
