#!/usr/bin/env python3
"""Writes the generated level layouts (assets/levels/level-M-L.json) and the
world (assets/world/world.json) until designed levels replace them.

Each level gets a straight route of four checkpoints ahead of its start pose,
the parking place at the end of the route, a few obstacles beside it and one
looping AI car off to the side. The world has one floor per height the start
poses stand on, stacked like a multi-storey car park, with ramps between them.
Run it again after changing the start poses; it overwrites its own output.
"""
import json
import math
import pathlib

# mode, level -> x, y, z, heading (the cars' start poses)
START_POSES = {
    (1, 1): (-11.98785, -25.86, 12.73592, 90), (1, 2): (-8.15, -26.294, 12.93, 90),
    (1, 3): (37.77, -26.14, 22.62, 0), (1, 4): (23.56, -21.98, 19.4, 180),
    (1, 5): (19.31, -21.81, 19.08, 180), (1, 6): (-7.05, -26.26, 9.74, 90),
    (1, 7): (25.79, -21.81, -31.761, 270), (1, 8): (11.26, -21.77, -6.53, 90),
    (1, 9): (-8.53, -26.24, 8.97, 90), (1, 10): (-8.62, -26.03, 13.22, 90),
    (2, 1): (27.64, -17.23, -16.51, 0), (2, 2): (10.98, -17.35, 19.33, 180),
    (2, 3): (10.35, -21.84, 9.72, 90), (2, 4): (-5.96, -25.84, -18.31, -60),
    (2, 5): (27.79, -17.35, 19.33, 0), (2, 6): (19.08, -21.6, -23.23, 180),
    (2, 7): (19.02, -13.25, -16.45, 0), (2, 8): (-5.1, -25.96, 42.8, 270),
    (2, 9): (26.4, -13.11, 45.9, 0), (2, 10): (19.29, -13.07, 4.75, 0),
    (3, 1): (33.74, -17.58, -31.58, 270), (3, 2): (-11.69, -25.9, -4.7, 270),
    (3, 3): (23.37, -21.68, 4.77, 0), (3, 4): (32.1, -21.92, -11.37, 270),
    (3, 5): (-5.62, -25.9, -19.32, 270), (3, 6): (10.94, -13.03, -22.98, 180),
    (3, 7): (10.85, -13.31, 40.19, 180), (3, 8): (15.22, -21.69, 47.3, 0),
    (3, 9): (26.4, -13.11, 45.9, 0), (3, 10): (-5.1, -25.96, 42.8, 270),
}

# Floors lie this far below the lowest start pose that stands on them (a car's
# origin is at ground level, so cars start on or just above their floor).
FLOOR_BELOW_START = 0.05
FOOTPRINT = {"min": [-80.0, -100.0], "max": [99.0, 110.0]}


def floor_heights():
    """One floor per cluster of start heights (clusters are 4 m apart)."""
    heights = sorted({round(p[1], 3) for p in START_POSES.values()})
    floors = []
    for y in heights:
        if floors and y - floors[-1][-1] < 1.5:
            floors[-1].append(y)
        else:
            floors.append([y])
    return [round(min(cluster) - FLOOR_BELOW_START, 3) for cluster in floors]


def floor_under(y, floors):
    return max(f for f in floors if f < y)


def along(start, heading, distance, side=0.0):
    h = math.radians(heading)
    fx, fz = math.sin(h), math.cos(h)
    rx, rz = math.cos(h), -math.sin(h)
    return [round(start[0] + fx * distance + rx * side, 3), start[1], round(start[2] + fz * distance + rz * side, 3)]


def level_layout(mode, level, floors):
    x, y, z, heading = START_POSES[(mode, level)]
    ground = floor_under(y, floors)
    start = (x, ground, z)

    def on_floor(point, height):
        return [point[0], round(ground + height, 3), point[2]]

    checkpoints = [
        {"position": on_floor(along(start, heading, d), 1.5), "heading": heading, "size": [5.0, 3.0, 1.0]}
        for d in (10, 18, 26, 34)
    ]
    parking = {"position": on_floor(along(start, heading, 44), 0.025), "heading": heading, "size": [3.0, 0.05, 5.5]}
    obstacles = [
        {"name": "Barrier", "position": on_floor(along(start, heading, d, side), 0.6), "heading": heading,
         "size": [1.0, 1.2, 3.0]}
        for d, side in ((14, -4.5), (30, 4.5), (22, -4.5))
    ] + [{"name": "Wall", "position": on_floor(along(start, heading, 50), 1.0), "heading": heading,
          "size": [6.0, 2.0, 0.5]}]
    side = 14.0
    corner = along(start, heading, 8, side)
    route = [on_floor(along(start, heading, d, s), 0.0) for d, s in ((8, side), (28, side), (28, side + 12), (8, side + 12))]
    traffic = [{
        "name": "AICar",
        "start": on_floor(corner, y - ground),
        "heading": heading,
        "loop": "Yes",
        "topSpeed": 18,
        "turnSpeed": 5,
        "distance": 3.0,
        "runnable": True,
        "route": route,
        "wakeUp": None,
    }]
    return {
        "format": "velmarsh-level",
        "version": 1,
        "mode": mode,
        "level": level,
        "obstacles": obstacles,
        "checkpoints": checkpoints,
        "parking": parking,
        "traffic": traffic,
    }


def world(floors):
    ramps = []
    for low, high in zip(floors, floors[1:]):
        # A ramp along the east edge from one floor up to the next.
        ramps.append({"from": [FOOTPRINT["max"][0] + 3, low, -20.0], "to": [FOOTPRINT["max"][0] + 3, high, 20.0],
                      "width": 6.0})
    return {"format": "velmarsh-world", "version": 1, "footprint": FOOTPRINT, "floors": floors, "ramps": ramps}


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "assets"
    floors = floor_heights()
    (root / "world").mkdir(parents=True, exist_ok=True)
    (root / "levels").mkdir(parents=True, exist_ok=True)
    (root / "world" / "world.json").write_text(json.dumps(world(floors), indent=2) + "\n")
    for mode, level in sorted(START_POSES):
        path = root / "levels" / f"level-{mode}-{level}.json"
        path.write_text(json.dumps(level_layout(mode, level, floors), indent=2) + "\n")


if __name__ == "__main__":
    main()
