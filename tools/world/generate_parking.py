#!/usr/bin/env python3
"""Generates the parking levels: content/world/parking_lots.json (one lot per level with its
obstacles) and the easy- and hard-parking records of content/levels/levels.json (levels 40 to
49 easy, 50 to 59 hard; the career records before them are kept as they are).

    tools/world/generate_parking.py

The lots stand west of the bus terminal, away from the career routes: easy parking in the two
western columns, hard parking in the two eastern ones, a multi-storey car park at the north
end. Every lot's spot faces +Z or -Z in the lot's own frame (turned by the lot's yaw for the
angled bays); the levels get harder with narrower lanes, more obstacles and fewer chances.
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FIRST_EASY, FIRST_HARD, COUNT = 40, 50, 10
COLUMNS = {"easy": (-620.0, -575.0), "hard": (-530.0, -485.0)}
ROW0, ROW_PITCH = -250.0, 56.0
LOT = (38.0, 52.0)


def r2(v):
    return round(v, 2)


def lot_center(kind, n):
    col = COLUMNS[kind][n % 2]
    row = n // 2
    return [col, 0.0, ROW0 + ROW_PITCH * row]


def rot(x, z, yaw):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


class Lot:
    def __init__(self, lid, center, yaw=0.0):
        self.id, self.center, self.yaw, self.items, self.decks = lid, center, yaw, [], []
        self.approach = []  # points the lane passes before the spot's own axis

    def world(self, x, z, y=0.0):
        wx, wz = rot(x, z, self.yaw)
        return [r2(self.center[0] + wx), r2(self.center[1] + y), r2(self.center[2] + wz)]

    def add(self, kind, x, z, yaw=0.0, y=0.0, **extra):
        item = {"kind": kind, "position": self.world(x, z, y), "yaw": r2((yaw + self.yaw) % 360)}
        item.update(extra)
        self.items.append(item)

    def cone_line(self, x, z0, z1, step):
        z = z0
        while z <= z1 + 1e-6:
            self.add("cone", x, z)
            z += step

    def pose(self, x, z, yaw):
        return {"position": self.world(x, z), "yaw": r2((yaw + self.yaw) % 360)}

    def record(self):
        rec = {"id": self.id, "center": self.center, "size": list(LOT), "items": self.items}
        if self.approach:
            rec["approach"] = self.approach
        if self.decks:
            rec["decks"] = self.decks
        return rec


def fence(lot):
    hx, hz = LOT[0] / 2, LOT[1] / 2
    lot.add("wall", 0, hz, 90, length=LOT[0])
    lot.add("wall", 0, -hz, 90, length=LOT[0])
    lot.add("wall", -hx, 0, 0, length=LOT[1])
    lot.add("wall", hx, 0, 0, length=LOT[1])


def bay_sides(lot, z, half_width, cars=True, model=0, y=0.0):
    """Parked cars (or barriers) on both sides of a bay centred on x = 0 at z."""
    for side in (-1, 1):
        if cars:
            lot.add("car", side * (half_width + 1.6), z, 0, y, model=model + (side > 0))
        else:
            lot.add("barrier", side * (half_width + 0.6), z, 0, y)


# Each level: (lot yaw, spawn z, spawn yaw, spot z, spot yaw, lane half width, hits, reverse,
# extras) in the lot's frame; the spot sits on x = 0.
EASY = [
    dict(yaw=0, spawn=(-16, 0), spot=(10, 0), lane=3.2, hits=5, reverse=False, cars=False, msg="Drive into the marked bay and stop inside the lines."),
    dict(yaw=0, spawn=(-16, 0), spot=(10, 0), lane=2.8, hits=4, reverse=False, cars=True, msg="Park between the cars without touching them."),
    dict(yaw=0, spawn=(-14, 180), spot=(10, 180), lane=2.8, hits=4, reverse=True, cars=True, msg="Reverse into the bay behind you."),
    dict(yaw=0, spawn=(-18, 0), spot=(2, 0), angle=35, lane=2.8, hits=4, reverse=False, cars=True, msg="An angled bay: turn in and park."),
    dict(yaw=0, spawn=(-18, 0), spot=(8, 0), parallel=22, lane=2.6, hits=3, reverse=False, msg="Parallel parking between two cars."),
    dict(yaw=315, spawn=(-14, 180), spot=(10, 180), lane=2.6, hits=3, reverse=True, cars=True, kerbs=True, msg="Reverse down the kerbed lane into the bay."),
    dict(yaw=0, spawn=(-16, 0), spot=(12, 0), lane=2.3, hits=3, reverse=False, cars=True, slalom=True, msg="Weave through the cones, then park."),
    dict(yaw=90, spawn=(-14, 180), spot=(12, 180), lane=2.3, hits=2, reverse=True, cars=True, kerbs=True, msg="Reverse in between the kerbs."),
    dict(yaw=0, spawn=(-18, 0), spot=(2, 0), angle=-45, lane=2.6, hits=2, reverse=False, cars=True, slalom=True, msg="A tight angled bay: two chances."),
    dict(yaw=0, spawn=(-20, 0), spot=(16, 0), lane=2.2, hits=2, reverse=False, cars=True, storey=True, msg="Drive up the ramp and park on the upper deck."),
]
HARD = [
    dict(yaw=0, spawn=(-18, 0), spot=(14, 0), lane=3.0, hits=3, cars=False, msg="Drive through the cones to the spot."),
    dict(yaw=0, spawn=(-18, 0), spot=(14, 0), lane=2.6, hits=3, cars=True, msg="Squeeze past the parked cars."),
    dict(yaw=0, spawn=(-14, 180), spot=(14, 180), lane=2.6, hits=3, cars=True, msg="Reverse down the lane to the spot."),
    dict(yaw=20, spawn=(-18, 0), spot=(2, 0), angle=30, lane=2.6, hits=2, cars=True, slalom=True, msg="Cones, then an angled bay."),
    dict(yaw=0, spawn=(-18, 0), spot=(8, 0), parallel=20, lane=2.4, hits=2, msg="Slot in between the two cars."),
    dict(yaw=340, spawn=(-14, 180), spot=(14, 180), lane=2.3, hits=2, cars=True, kerbs=True, msg="Reverse past the kerbs."),
    dict(yaw=0, spawn=(-18, 0), spot=(16, 0), lane=2.2, hits=2, cars=True, slalom=True, kerbs=True, msg="A narrow slalom."),
    dict(yaw=45, spawn=(-18, 0), spot=(2, 0), angle=-40, lane=2.4, hits=1, cars=True, slalom=True, msg="An angled bay with one chance only."),
    dict(yaw=0, spawn=(-14, 180), spot=(16, 180), lane=2.1, hits=1, cars=True, kerbs=True, msg="Reverse the whole lane: one chance."),
    dict(yaw=270, spawn=(-18, 0), spot=(16, 0), lane=2.0, hits=1, cars=True, slalom=True, kerbs=True, msg="The tightest lot in town."),
]


def build_level(kind, n, layout):
    center = lot_center(kind, n)
    lot = Lot(f"{kind}-{n + 1}", center, layout["yaw"])
    fence(lot)
    lane = layout["lane"]
    spawn_z, spawn_yaw = layout["spawn"]
    spot_z, spot_yaw = layout["spot"]
    storey = layout.get("storey", False)
    angle = layout.get("angle", 0.0)
    gap = layout.get("parallel", 0.0)
    level_y = 3.0 if storey else 0.0
    spot_x, approach = 0.0, []
    cars = layout.get("cars", True) and not storey
    if angle:
        # An angled bay off the end of the lane: the lane ends at the turn, the bay runs off it
        # at the angle, with parked cars in the bays beside it.
        turn_z = spot_z
        a = math.radians(angle)
        spot_x, spot_z = 9.0 * math.sin(a), turn_z + 9.0 * math.cos(a)
        spot_yaw = (spot_yaw + angle) % 360
        lane_end = turn_z - 6
        approach.append(lot.world(0, turn_z))
        across = (math.cos(a), -math.sin(a))
        for side in (-1, 1):
            d = side * (lane + 1.6)
            kind_ = "car" if cars else "barrier"
            lot.add(kind_, spot_x + d * across[0], spot_z + d * across[1], angle, model=n + (side > 0))
        lot.add("barrier", spot_x + 8.5 * math.sin(a), spot_z + 8.5 * math.cos(a), angle + 90)
    elif gap:
        # A kerbside gap between two parked cars on the right of the lane.
        spot_x = 2.6
        lane_end = spot_z - gap / 2 - 5
        for side in (-1, 1):
            lot.add("car", spot_x, spot_z + side * (gap / 2 + 2.3), 0, model=n + (side > 0))
        lot.add("kerb", spot_x + 1.6, spot_z, 0, length=gap + 10)
        lot.add("barrier", 0, spot_z + 8.5, 90)
        approach.append(lot.world(0, spot_z - gap / 2 + 1))
    else:
        lane_end = spot_z - (31 if storey else 7)
        bay_sides(lot, spot_z, lane, cars=cars, model=n, y=level_y)
        lot.add("barrier", 0, spot_z + 8.5, 90, level_y)
    # The lane: cones on both sides from behind the spawn to the bay (or to the ramp's foot);
    # beside a kerbside gap only on the left beyond its start.
    lot.cone_line(-lane - 0.4, spawn_z - 6, spot_z - 7 if gap else lane_end, 3.0)
    lot.cone_line(lane + 0.4, spawn_z - 6, lane_end, 3.0)
    if layout.get("slalom"):
        # Cones in the lane's edges, alternately, so the lane narrows in turn.
        for i, z in enumerate(range(int(spawn_z) + 8, int(lane_end) - 2, 5)):
            lot.add("cone", (lane - 0.6) * (1 if i % 2 else -1), z)
    if layout.get("kerbs"):
        for side in (-1, 1):
            lot.add("kerb", side * (lane + 1.4), (spawn_z + lane_end) / 2, 0, length=abs(lane_end - spawn_z) - 4)
    if storey:
        # The upper deck over the far half of the lot, with its ramp up from the lane.
        lot.decks.append({"center": lot.world(0, spot_z - 1, 3.0), "size": [14.0, 18.0],
                          "rampFoot": lot.world(0, spot_z - 30), "rampYaw": r2(lot.yaw % 360), "rampLength": 20.0})
    lot.approach = approach
    spawn = lot.pose(0, spawn_z, spawn_yaw)
    dest = lot.pose(spot_x, spot_z, spot_yaw)
    dest["position"][1] = r2(level_y)
    return lot, spawn, dest


def level_record(index, mode, layout, spawn, dest, template):
    rec = {k: template[k] for k in template if k not in ("checkpoints", "busStops", "route", "routeLength", "trafficDamage")}
    rec.update({
        "index": index, "currentModeType": mode, "toLoadTraffic": False, "hitsAllowed": layout["hits"],
        "MsgToShowAfterEngineStart": layout["msg"], "myStartingPoints": 500, "useTimer": False,
        "isKidsLevel": False, "setFuelAtStart": False, "isHighway": False, "isHillStation": False,
        "isFireTruckLevel": False, "instanBoadAtStart": False, "startingCamera": False,
        "instantiationPoint": spawn, "destinationPoint": dest,
        "checkpoints": [], "route": [], "routeLength": 0.0, "busStops": [],
    })
    return rec


def main():
    levels_path = os.path.join(ROOT, "content", "levels", "levels.json")
    with open(levels_path) as f:
        doc = json.load(f)
    career = [l for l in doc["levels"] if l.get("currentModeType", "Career") == "Career"][:FIRST_EASY]
    template = career[0]
    lots, records = [], []
    for kind, mode, first, table in (("easy", "EasyParking", FIRST_EASY, EASY), ("hard", "HardParking", FIRST_HARD, HARD)):
        for n, layout in enumerate(table):
            lot, spawn, dest = build_level(kind, n, layout)
            rec = lot.record()
            rec["level"] = first + n
            rec["reverseIn"] = bool(layout.get("reverse", False))
            lots.append(rec)
            records.append(level_record(first + n, mode, layout, spawn, dest, template))
    doc["levels"] = career + records
    with open(levels_path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "content", "world", "parking_lots.json"), "w") as f:
        json.dump({"lots": lots}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
