#!/usr/bin/env python3
"""Generates the gameplay world's road network and the career level list.

Writes content/world/roads.json (nodes, roads with centre lines, areas) and
content/levels/levels.json (one record per level, with spawn, destination, a checkpoint
chain along the roads and the bus stops with their passengers). The output is committed; run this again after changing it:

    tools/world/generate_world.py

The routes of levels 28 to 35 and 39 and a few start messages were later changed by hand in
levels.json; a run writes this script's own versions of them, so carry those edits over.
"""

import heapq
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

BLOCK = 120.0          # city block pitch in metres
GRID = 3               # intersections from -GRID to GRID on both axes
LANE_OFFSET = 2.5      # metres from the centre line to the middle of the right-hand lane
CHECKPOINT_SPACING = {"city": 110.0, "highway": 260.0, "hill": 150.0, "water": 160.0, "harbour": 90.0}
SPEED = {"city": 40, "highway": 80, "hill": 50, "water": 30, "harbour": 30}
WIDTH = {"city": 10.0, "highway": 14.0, "hill": 9.0, "water": 24.0, "harbour": 9.0}
LEVEL_COUNT = 40
# City levels that start short of fuel (tank fraction). Level 13 must refuel at the lay-by pump
# on its route (content/world/fuel_stations.json); the others warn but get through.
START_FUEL = {7: 0.45, 13: 0.22, 16: 0.6}
# City levels whose signals are out at some junctions on the route (road node ids), with the
# start message that warns of it.
DARK_JUNCTIONS = {11: ["c-1_1", "c-1_-1"]}
DARK_MESSAGE = "The signals are out at some junctions: slow down and look both ways."


def r2(v):
    return round(v, 2)


class Network:
    def __init__(self):
        self.nodes = {}
        self.roads = []

    def node(self, nid, x, y, z):
        self.nodes[nid] = (x, y, z)
        return nid

    def road(self, rid, a, b, kind, shape=None, speed=None, lanes=2, one_way=False):
        pts = [self.nodes[a]] + list(shape or []) + [self.nodes[b]]
        road = {
            "id": rid, "from": a, "to": b, "kind": kind, "lanes": lanes,
            "width": WIDTH[kind], "speedLimit": speed or SPEED[kind],
        }
        if one_way:
            road["oneWay"] = True
        road["points"] = [[r2(p[0]), r2(p[1]), r2(p[2])] for p in pts]
        self.roads.append(road)


def polyline_length(pts):
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def build_network():
    n = Network()
    # City grid.
    for i in range(-GRID, GRID + 1):
        for j in range(-GRID, GRID + 1):
            n.node(f"c{i}_{j}", i * BLOCK, 0.0, j * BLOCK)
    for i in range(-GRID, GRID + 1):
        for j in range(-GRID, GRID + 1):
            if i < GRID:
                # A school zone on the avenue south of the centre.
                speed = 30 if j == -1 and i in (-1, 0) else None
                n.road(f"c{i}_{j}-c{i+1}_{j}", f"c{i}_{j}", f"c{i+1}_{j}", "city", speed=speed)
            if j < GRID:
                # The street north of the centre is one-way, northbound.
                n.road(f"c{i}_{j}-c{i}_{j+1}", f"c{i}_{j}", f"c{i}_{j+1}", "city", one_way=(i, j) == (0, 0))
    edge = GRID * BLOCK
    # Highway: east from the middle of the east edge, a long sweep north, back west to the
    # north-east corner.
    n.node("h0", edge + 140, 0, 0)
    n.node("h1", 1400, 0, 0)
    n.node("h2", 1700, 0, 500)
    n.node("h3", 1400, 0, 900)
    n.node("h4", edge + 200, 0, 900)
    n.road("c3_0-h0", f"c{GRID}_0", "h0", "highway", speed=60)
    n.road("h0-h1", "h0", "h1", "highway")
    n.road("h1-h2", "h1", "h2", "highway", shape=[(1580, 0, 60), (1690, 0, 250)])
    n.road("h2-h3", "h2", "h3", "highway", shape=[(1680, 0, 760), (1560, 0, 880)])
    n.road("h3-h4", "h3", "h4", "highway")
    n.road("h4-c3_3", "h4", f"c{GRID}_{GRID}", "highway", shape=[(edge + 60, 0, 700)], speed=60)
    # Hill road: north out of the city, winding up to the hill station.
    n.node("k0", 0, 0, edge + 80)
    n.node("k1", 160, 14, edge + 320)
    n.node("k2", -120, 32, edge + 560)
    n.node("k3", 140, 50, edge + 800)
    n.node("k4", 0, 62, edge + 1000)
    n.road(f"c0_{GRID}-k0", f"c0_{GRID}", "k0", "hill", speed=40)
    n.road("k0-k1", "k0", "k1", "hill", shape=[(40, 3, edge + 180), (130, 8, edge + 240)])
    n.road("k1-k2", "k1", "k2", "hill", shape=[(150, 20, edge + 430), (0, 26, edge + 500)])
    n.road("k2-k3", "k2", "k3", "hill", shape=[(-130, 38, edge + 660), (60, 44, edge + 730)])
    n.road("k3-k4", "k3", "k4", "hill", shape=[(150, 56, edge + 900)])
    # Harbour: a quay road south of the city and a waterway for the boat.
    n.node("q0", 0, 0, -edge - 70)
    n.road(f"c0_{-GRID}-q0", f"c0_{-GRID}", "q0", "harbour")
    n.node("w0", 0, -1.0, -edge - 160)
    n.node("w1", 320, -1.0, -edge - 480)
    n.node("w2", -260, -1.0, -edge - 820)
    n.node("w3", 60, -1.0, -edge - 1160)
    n.road("w0-w1", "w0", "w1", "water", shape=[(140, -1.0, -edge - 300)])
    n.road("w1-w2", "w1", "w2", "water", shape=[(200, -1.0, -edge - 700)])
    n.road("w2-w3", "w2", "w3", "water", shape=[(-240, -1.0, -edge - 1040)])
    return n


def areas():
    edge = GRID * BLOCK
    return [
        {"id": "terminal", "kind": "parking", "center": [-edge - 60, 0, 0], "size": [50, 80], "yaw": 0},
        {"id": "market-lot", "kind": "parking", "center": [60, 0, -60], "size": [40, 40], "yaw": 0},
        {"id": "hill-station", "kind": "plaza", "center": [0, 62, edge + 1040], "size": [60, 50], "yaw": 0},
        {"id": "harbour", "kind": "water", "center": [0, -1.0, -edge - 700], "size": [900, 1100], "yaw": 0},
        {"id": "quay", "kind": "plaza", "center": [0, 0, -edge - 80], "size": [120, 30], "yaw": 0},
    ]


def shortest_path(net, start, goal, allowed):
    graph = {}
    for road in net.roads:
        if road["kind"] not in allowed:
            continue
        length = polyline_length(road["points"])
        graph.setdefault(road["from"], []).append((road["to"], road, False, length))
        graph.setdefault(road["to"], []).append((road["from"], road, True, length))
    best = {start: 0.0}
    queue = [(0.0, start, [])]
    while queue:
        d, node, path = heapq.heappop(queue)
        if node == goal:
            return path
        if d > best.get(node, math.inf):
            continue
        for nxt, road, reverse, length in sorted(graph.get(node, []), key=lambda e: e[1]["id"]):
            nd = d + length
            if nd < best.get(nxt, math.inf):
                best[nxt] = nd
                heapq.heappush(queue, (nd, nxt, path + [(road, reverse)]))
    raise SystemExit(f"no road from {start} to {goal}")


def route_polyline(path):
    """Points of the right-hand lane along a path, each with its road's speed limit."""
    pts = []
    for road, reverse in path:
        centre = road["points"][::-1] if reverse else road["points"]
        for k, p in enumerate(centre):
            if pts and k == 0:
                continue
            pts.append((p, road["speedLimit"], road["kind"]))
    lane = []
    for k, (p, speed, kind) in enumerate(pts):
        a = pts[max(k - 1, 0)][0]
        b = pts[min(k + 1, len(pts) - 1)][0]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz) or 1.0
        # Right of the travel direction (x right, z forward): (dz, -dx).
        off = 0.0 if kind == "water" else LANE_OFFSET
        lane.append(((p[0] + dz / length * off, p[1], p[2] - dx / length * off), speed, kind))
    return lane


def yaw_of(a, b):
    return r2(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360.0)


def sample(lane, start_skip, end_skip):
    """Spawn pose, checkpoints and destination pose along a lane polyline."""
    seg = [math.dist(lane[i][0], lane[i + 1][0]) for i in range(len(lane) - 1)]
    total = sum(seg)

    def at(s):
        s = max(0.0, min(total, s))
        for i, length in enumerate(seg):
            if s <= length or i == len(seg) - 1:
                t = 0.0 if length == 0 else min(s / length, 1.0)
                a, b = lane[i][0], lane[i + 1][0]
                p = tuple(a[c] + (b[c] - a[c]) * t for c in range(3))
                return p, yaw_of(a, b), lane[i][1], lane[i][2]
            s -= length
        raise AssertionError

    start = start_skip
    end = total - end_skip
    checkpoints = []
    s = start
    while True:
        kind = at(s)[3]
        s += CHECKPOINT_SPACING[kind]
        if s >= end - 40:
            break
        p, yaw, speed, _ = at(s)
        checkpoints.append({"position": [r2(p[0]), r2(p[1] + 0.0), r2(p[2])], "yaw": yaw, "speedLimit": speed})
    sp, syaw, _, _ = at(start)
    dp, dyaw, _, _ = at(end)
    return ({"position": [r2(sp[0]), r2(sp[1]), r2(sp[2])], "yaw": syaw},
            {"position": [r2(dp[0]), r2(dp[1]), r2(dp[2])], "yaw": dyaw},
            checkpoints, end - start, at, start, end)


STOP_CLEARANCE = 30.0   # metres a stop keeps from every junction, the spawn and the destination


def bus_stops(index, at, start, end, net):
    """One to four stops beside the lane, between the checkpoints and away from junctions.

    A stop is where the bus halts on its lane; its passengers wait on the kerb to its right.
    The passengers who leave never outnumber those seated; some levels have a restaurant stop
    (the passengers get off to eat and board again)."""
    spacing = CHECKPOINT_SPACING["city"]
    marks = []
    s = start
    while s + spacing < end - 40:
        s += spacing
        marks.append(s)
    bounds = [start] + marks + [end]
    candidates = []
    for a, b in zip(bounds, bounds[1:]):
        for shift in (0.0, 10.0, -10.0, 20.0, -20.0):
            m = (a + b) / 2 + shift
            p, yaw, _, kind = at(m)
            if kind != "city" or m - start < STOP_CLEARANCE + 10 or end - m < STOP_CLEARANCE + 10:
                continue
            if min(math.dist(p, n) for n in net.nodes.values()) < STOP_CLEARANCE:
                continue
            candidates.append((m, p, yaw))
            break
    if not candidates:
        return []
    count = min(1 + index % 4, len(candidates))
    step = len(candidates) / count
    chosen = [candidates[int(k * step)] for k in range(count)]
    stops, seated = [], 0
    for k, (_, p, yaw) in enumerate(chosen):
        restaurant = k > 0 and k == count - 1 and index % 3 == 2
        if restaurant:
            leaving = boarding = min(2, seated)
        else:
            leaving = min(seated, (index + k) % 3)
            boarding = 1 + (index * 7 + k) % 3
        seated += boarding - leaving
        stops.append({"position": [r2(p[0]), r2(p[1]), r2(p[2])], "yaw": yaw, "leaving": leaving,
                      "boarding": boarding, "restaurant": restaurant})
    return stops


MESSAGES = [
    "Follow the arrow and keep to the speed limit.",
    "Passengers are waiting. Drive carefully.",
    "Mind the traffic lights at the junctions.",
    "Use your indicators before every turn.",
    "Keep an eye on the fuel gauge.",
    "",
]

# (start node, goal node, allowed road kinds, timer)
CITY_ROUTES = [
    ("c-1_0", "c1_0", {"city"}), ("c0_-2", "c0_1", {"city"}), ("c-2_-1", "c1_1", {"city"}),
    ("c-3_0", "c0_2", {"city"}), ("c0_-3", "c0_3", {"city"}), ("c2_-2", "c-2_1", {"city"}),
    ("c-3_-1", "c2_1", {"city"}), ("c1_-3", "c-1_3", {"city"}), ("c3_-2", "c-2_2", {"city"}),
    ("c-3_-3", "c3_3", {"city"}), ("c-2_3", "c2_-3", {"city"}), ("c3_3", "c-3_-2", {"city"}),
    ("c-1_-3", "c3_2", {"city"}), ("c3_-3", "c-3_3", {"city"}), ("c0_0", "c3_-3", {"city"}),
    ("c-3_2", "c3_-1", {"city"}), ("c2_3", "c-3_-3", {"city"}), ("c-3_-3", "c0_3", {"city"}),
    ("c3_1", "c-2_-3", {"city"}), ("c1_3", "c-3_0", {"city"}),
]


def level_record(index, net):
    rec = {
        "index": index, "currentModeType": "Career", "toLoadTraffic": True, "toShowAds": True,
        "hitsAllowed": 0, "startingCamera": False, "MsgToShowAfterEngineStart": MESSAGES[index % len(MESSAGES)],
        "myStartingPoints": 500, "hungerCalculatorCaller": 1.0, "useTimer": False, "levelTime": 60,
        "isKidsLevel": False, "setFuelAtStart": False, "setFuelAtStartValue": 0.25, "isHighway": False,
        "isHillStation": False, "isFireTruckLevel": False, "instanBoadAtStart": False,
    }
    kids = {2, 7, 12, 17, 37}
    fire = {5, 14, 38}
    boat = {9, 18, 39}
    if index in boat:
        rec["instanBoadAtStart"] = True
        rec["toLoadTraffic"] = False
        start, goal, allowed = ("w0", "w3", {"water"}) if index != 18 else ("w0", "w2", {"water"})
    elif 20 <= index <= 35:
        # The old-truck levels: the highway and the hill.
        k = index - 20
        if k % 2 == 0:
            rec["isHighway"] = True
            start, goal, allowed = [("c3_0", "h2", {"highway", "city"}), ("c1_0", "h4", {"highway", "city"}),
                                    ("h1", "c3_3", {"highway", "city"}), ("c3_-2", "h3", {"highway", "city"})][k // 2 % 4]
        else:
            rec["isHillStation"] = True
            start, goal, allowed = [("c0_2", "k2", {"hill", "city"}), ("c0_3", "k4", {"hill", "city"}),
                                    ("k4", "c0_2", {"hill", "city"}), ("c-1_3", "k3", {"hill", "city"})][k // 2 % 4]
        rec["setFuelAtStart"] = k % 3 == 0
        rec["setFuelAtStartValue"] = 0.35
        rec["myStartingPoints"] = 600
    else:
        start, goal, allowed = CITY_ROUTES[index % len(CITY_ROUTES)]
        if index in kids:
            rec["isKidsLevel"] = True
        if index in fire:
            rec["isFireTruckLevel"] = True
        if index in START_FUEL:
            rec["setFuelAtStart"] = True
            rec["setFuelAtStartValue"] = START_FUEL[index]
        if index >= 36:
            start, goal, allowed = [("c-3_3", "q0", {"city", "harbour"}), ("q0", "c3_3", {"city", "harbour"}),
                                    ("c3_0", "c-3_0", {"city"})][index - 36]
    path = shortest_path(net, start, goal, allowed)
    lane = route_polyline(path)
    spawn, dest, cps, length, at, start_s, end_s = sample(lane, 12.0, 10.0)
    rec["instantiationPoint"] = spawn
    rec["destinationPoint"] = dest
    rec["checkpoints"] = cps
    rec["route"] = [start] + [(r["from"] if rev else r["to"]) for r, rev in path]
    rec["routeLength"] = r2(length)
    # Passengers ride the buses: no stops for the trucks, the boats and the fire trucks.
    carries = not (rec["instanBoadAtStart"] or rec["isFireTruckLevel"] or 20 <= index <= 35)
    rec["busStops"] = bus_stops(index, at, start_s, end_s, net) if carries else []
    if index % 4 == 3 and not rec["instanBoadAtStart"]:
        rec["useTimer"] = True
        # About 22 km/h on average plus half a minute.
        rec["levelTime"] = int(math.ceil(length / (22 / 3.6) + 30))
    if rec["toLoadTraffic"]:
        # Waiting at red lights and behind cars: hunger comes half as often and timed levels
        # get 1.6 times the time.
        rec["hungerCalculatorCaller"] = 2.0
        if rec["useTimer"]:
            rec["levelTime"] = int(round(rec["levelTime"] * 1.6))
        # On the school-bus levels each hit by a car hurts.
        if rec["isKidsLevel"]:
            rec["trafficDamage"] = True
        if index in DARK_JUNCTIONS:
            rec["darkJunctions"] = DARK_JUNCTIONS[index]
            rec["MsgToShowAfterEngineStart"] = DARK_MESSAGE
    return rec


def free_roam_record(net):
    p = net.nodes["c0_0"]
    return {
        "index": -1, "currentModeType": "FreeRoam", "toLoadTraffic": True, "toShowAds": True, "hitsAllowed": 0,
        "startingCamera": False, "MsgToShowAfterEngineStart": "Explore the city. Missions are marked on the map.",
        "myStartingPoints": 500, "hungerCalculatorCaller": 1.0, "useTimer": False, "levelTime": 60,
        "isKidsLevel": False, "setFuelAtStart": False, "setFuelAtStartValue": 0.25, "isHighway": False,
        "isHillStation": False, "isFireTruckLevel": False, "instanBoadAtStart": False,
        "instantiationPoint": {"position": [p[0] + LANE_OFFSET, 0, p[2] + 20], "yaw": 0},
        "destinationPoint": {"position": [p[0] + LANE_OFFSET, 0, p[2] + 100], "yaw": 0},
        "checkpoints": [], "route": ["c0_0"], "routeLength": 0, "busStops": [],
    }


def main():
    net = build_network()
    world = {"nodes": [{"id": k, "position": [r2(v[0]), r2(v[1]), r2(v[2])]} for k, v in net.nodes.items()],
             "roads": net.roads, "areas": areas(), "waterLevel": -1.0}
    levels = {"levels": [level_record(i, net) for i in range(LEVEL_COUNT)], "freeRoam": free_roam_record(net)}
    for path, data in ((os.path.join(ROOT, "content", "world", "roads.json"), world),
                       (os.path.join(ROOT, "content", "levels", "levels.json"), levels)):
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
