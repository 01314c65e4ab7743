#!/usr/bin/env python3
"""Draws the world and one or more levels seen from above, as SVG.

    scripts/plot_level.py 2 9            -> level-2-9.svg in the current folder
    scripts/plot_level.py --all out/     -> one picture per level in out/

Floors are shaded by height (darker is higher), walls and pillars are grey,
obstacles orange, checkpoints green and numbered in route order, the parking
place blue, traffic routes red with their wake-up volumes dashed, and the
car's start pose a black arrow.
"""
import argparse
import json
import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCALE = 6  # pixels per metre


def start_poses():
    """The start poses, read from the game's own table so the picture cannot drift from it."""
    text = (ROOT / "src" / "state" / "StartPoses.cpp").read_text()
    rows = re.findall(r"\{\{(-?[\d.]+)f, (-?[\d.]+)f, (-?[\d.]+)f\}, (-?\d+)\}", text)
    poses = [tuple(float(v) for v in row) for row in rows]
    return {(i // 10 + 1, i % 10 + 1): p for i, p in enumerate(poses)}


# The models' own sizes, for an obstacle that leaves out its size (as the game reads it).
KIND_SIZES = {"cone": [0.4, 0.7, 0.4], "bollard": [0.25, 1, 0.25], "barrier": [2.5, 1.1, 0.4],
              "pillar": [0.6, 3, 0.6], "wall": [6, 2, 0.3]}
BODY_SIZES = {"hatchback": [1.75, 1.5, 3.95], "saloon": [1.8, 1.45, 4.6], "estate": [1.8, 1.5, 4.7],
              "van": [2.0, 2.1, 5.0], "pickup": [1.9, 1.8, 5.2]}


def size_of(box):
    if "size" in box:
        return box["size"]
    if box.get("kind") == "parked_car":
        return BODY_SIZES[box.get("body", "saloon")]
    return KIND_SIZES.get(box.get("kind"), [1, 1, 1])


def corners(box):
    x, _, z = box["position"]
    w, _, l = size_of(box)
    h = math.radians(box.get("heading", 0))
    out = []
    for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        across, along = a * w / 2, b * l / 2
        out.append((x + math.cos(h) * across + math.sin(h) * along, z - math.sin(h) * across + math.cos(h) * along))
    return out


class Svg:
    def __init__(self, world):
        xs = [v for g in world["grounds"] for v in (g["min"][0], g["max"][0])]
        zs = [v for g in world["grounds"] for v in (g["min"][1], g["max"][1])]
        self.x0, self.z1 = min(xs), max(zs)
        self.width, self.height = (max(xs) - self.x0) * SCALE, (self.z1 - min(zs)) * SCALE
        self.parts = []

    def pt(self, x, z):  # north (+z) up
        return (x - self.x0) * SCALE, (self.z1 - z) * SCALE

    def polygon(self, points, style):
        text = " ".join("%.1f,%.1f" % self.pt(x, z) for x, z in points)
        self.parts.append('<polygon points="%s" style="%s"/>' % (text, style))

    def line(self, a, b, style):
        (x1, y1), (x2, y2) = self.pt(*a), self.pt(*b)
        self.parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" style="%s"/>' % (x1, y1, x2, y2, style))

    def text(self, x, z, label, style="font: bold 14px sans-serif"):
        px, py = self.pt(x, z)
        self.parts.append('<text x="%.1f" y="%.1f" style="%s">%s</text>' % (px, py, style, label))

    def write(self, path):
        body = "\n".join(self.parts)
        path.write_text('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n'
                        '<rect width="100%%" height="100%%" fill="#f4f4ef"/>\n%s\n</svg>\n' % (self.width, self.height, body))


def draw_world(svg, world):
    floors = world["floors"]
    for g in world["grounds"]:
        shade = 215 - 35 * g["floor"]
        (x0, z0), (x1, z1) = g["min"], g["max"]
        svg.polygon([(x0, z0), (x1, z0), (x1, z1), (x0, z1)], "fill:rgb(%d,%d,%d);opacity:0.6" % (shade, shade, shade + 10))
    for r in world["ramps"]:
        fx, _, fz = r["from"]
        tx, _, tz = r["to"]
        length = math.hypot(tx - fx, tz - fz)
        sx, sz = (tz - fz) / length * r["width"] / 2, -(tx - fx) / length * r["width"] / 2
        svg.polygon([(fx - sx, fz - sz), (tx - sx, tz - sz), (tx + sx, tz + sz), (fx + sx, fz + sz)],
                    "fill:#b9b0d6;stroke:#6a5f99")
        svg.line((fx, fz), (tx, tz), "stroke:#6a5f99;stroke-width:2;stroke-dasharray:6,4")
    for b in world.get("kerbs", []):
        svg.polygon(corners(b), "fill:#e2dccb;stroke:#a89f86")
    for b in world.get("solids", []):
        svg.polygon(corners(b), "fill:#707070")
    del floors


def draw_level(svg, level, pose):
    for car in level["traffic"]:
        route = [(p[0], p[2]) for p in car["route"]]
        if car["loop"] == "Yes":
            route.append(route[0])
        for a, b in zip(route, route[1:]):
            svg.line(a, b, "stroke:#d02020;stroke-width:2")
        svg.polygon(corners({"position": car["start"], "size": [1.8, 0, 4.2], "heading": car.get("heading", 0)}),
                    "fill:#d02020;opacity:0.7")
        if car.get("wakeUp"):
            svg.polygon(corners(car["wakeUp"]), "fill:none;stroke:#d02020;stroke-dasharray:4,3")
    for b in level["obstacles"]:
        svg.polygon(corners(b), "fill:#e67814")
    svg.polygon(corners(level["parking"]), "fill:#2858e6;opacity:0.8")
    for i, c in enumerate(level["checkpoints"]):
        svg.polygon(corners(c), "fill:#20b040")
        svg.text(c["position"][0] + 1.5, c["position"][2] + 1.5, str(i + 1))
    x, _, z, heading = pose
    h = math.radians(heading)
    svg.line((x, z), (x + math.sin(h) * 5, z + math.cos(h) * 5), "stroke:black;stroke-width:4")
    svg.text(x - 2, z - 2, "start")


def plot(world, mode, level_no, out):
    level = json.loads((ROOT / "assets" / "levels" / ("level-%d-%d.json" % (mode, level_no))).read_text())
    svg = Svg(world)
    draw_world(svg, world)
    draw_level(svg, level, start_poses()[(mode, level_no)])
    svg.text(svg.x0 + 2, svg.z1 - 4, "level %d-%d" % (mode, level_no), "font: bold 20px sans-serif")
    svg.write(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", nargs="?", type=int)
    parser.add_argument("level", nargs="?", type=int)
    parser.add_argument("--all", metavar="FOLDER", help="draw every level into FOLDER")
    args = parser.parse_args()
    world = json.loads((ROOT / "assets" / "world" / "world.json").read_text())
    if args.all:
        folder = pathlib.Path(args.all)
        folder.mkdir(parents=True, exist_ok=True)
        for mode in (1, 2, 3):
            for level in range(1, 11):
                plot(world, mode, level, folder / ("level-%d-%d.svg" % (mode, level)))
    elif args.mode and args.level:
        plot(world, args.mode, args.level, pathlib.Path("level-%d-%d.svg" % (args.mode, args.level)))
    else:
        parser.error("give a mode and a level, or --all FOLDER")


if __name__ == "__main__":
    main()
