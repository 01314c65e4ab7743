#!/usr/bin/env python3
"""Draws the cross-promotion posters of assets/online/posters/ (PNG, standard library only).

Each poster is a sky-to-ground gradient with a parking bay, a car seen from the
side and a row of stripes in the game's colour, so every game looks different.
Run it again after changing the table below; the output is deterministic.
"""
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 512, 256
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "online" / "posters"

# file name, sky colour, ground colour, car colour, stripe count
POSTERS = [
    ("harbour-park", (90, 160, 220), (60, 70, 80), (230, 80, 40), 3),
    ("tow-truck-hero", (250, 190, 90), (90, 80, 60), (240, 220, 30), 4),
    ("alpine-valet", (200, 225, 250), (235, 240, 245), (30, 90, 200), 2),
    ("midnight-garage", (20, 20, 60), (40, 40, 50), (160, 60, 220), 5),
    ("desert-drift", (240, 150, 80), (210, 170, 110), (40, 160, 90), 3),
    ("city-bus-park", (120, 200, 230), (80, 80, 90), (250, 250, 250), 6),
    ("velmarsh", (104, 255, 0), (50, 60, 50), (255, 255, 255), 1),
]


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw(sky, ground, car, stripes):
    rows = []
    horizon = HEIGHT * 3 // 5
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            if y < horizon:
                colour = mix(sky, (255, 255, 255), y / horizon * 0.5)
            else:
                colour = mix(ground, (0, 0, 0), (y - horizon) / (HEIGHT - horizon) * 0.4)
                # The parking bay: two white lines on the ground.
                if y > horizon + 20 and (abs(x - 300) < 3 or abs(x - 460) < 3):
                    colour = (250, 250, 250)
            # The car: a body, a cabin and two wheels.
            if 320 < x < 440 and horizon - 10 < y < horizon + 25:
                colour = car
            if 345 < x < 415 and horizon - 35 < y <= horizon - 10:
                colour = mix(car, (180, 220, 255), 0.6)
            for wheel in (345, 415):
                if (x - wheel) ** 2 + (y - horizon - 25) ** 2 < 15 ** 2:
                    colour = (20, 20, 20)
            # Stripes in the car's colour on the left, one per stripe count.
            for s in range(stripes):
                if 30 + s * 28 < x < 46 + s * 28 and 40 < y < horizon - 20:
                    colour = car
            row += bytes(colour)
        rows.append(bytes(row))
    return rows


def png(rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, sky, ground, car, stripes in POSTERS:
        (OUT / f"{name}.png").write_bytes(png(draw(sky, ground, car, stripes)))
        print(f"wrote {OUT / name}.png")


if __name__ == "__main__":
    main()
