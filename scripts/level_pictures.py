#!/usr/bin/env python3
"""Prints the automation requests that picture one level for docs/levels/: its start, then
its parking place with the car set down in it once the route is done.
Usage: scripts/level_pictures.py MODE LEVEL FOLDER"""
import json
import pathlib
import sys

mode, level, folder = int(sys.argv[1]), int(sys.argv[2]), pathlib.Path(sys.argv[3]).resolve()
root = pathlib.Path(__file__).resolve().parent.parent
layout = json.loads((root / "assets" / "levels" / f"level-{mode}-{level}.json").read_text())


def request(**fields):
    print(json.dumps(fields))


for key, value in (("Mode", mode), ("SubMode", 1), ("Level", level), ("TurnAround", 0)):
    request(op="prefs.set", key=key, kind="int", value=value)
request(op="load", scene="Loading")
request(op="wait", seconds=4)
request(op="screenshot", path=str(folder / f"level-{mode}-{level}-start.png"))
# Passing every checkpoint shows the parking place; the car is then set down in it.
for _ in layout["checkpoints"]:
    request(op="call", component="PlayArea", method="EnableDisable")
parking = layout["parking"]
x, y, z = parking["position"]
request(op="place", tag="Player", position=[x, y + 0.05, z], euler=[0, parking.get("heading", 0), 0])
request(op="step", frames=45)
request(op="screenshot", path=str(folder / f"level-{mode}-{level}-parking.png"))
request(op="quit")
