#!/usr/bin/env python3
"""Prints the level funnel of the game's analytics events: per level, how often it was started,
cleared and failed, and the share of starts that were cleared.

    tools/analytics_report.py [DATA_DIR]

DATA_DIR is the game's data folder (default: $XDG_DATA_HOME/busgame, else
~/.local/share/busgame); the event file there and its rotated copies are read, oldest first.
Lines that are not events are counted and skipped.
"""

import glob
import json
import os
import re
import sys
from collections import defaultdict

LEVEL_EVENT = re.compile(r"^(S|C|F)_L_(\d+)$")


def default_data_dir():
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(base, "busgame")


def event_files(folder):
    rotated = glob.glob(os.path.join(folder, "analytics.*.jsonl"))
    # analytics.3.jsonl is older than analytics.1.jsonl, which is older than analytics.jsonl.
    rotated.sort(key=lambda p: -int(re.search(r"\.(\d+)\.jsonl$", p).group(1)))
    current = os.path.join(folder, "analytics.jsonl")
    return rotated + ([current] if os.path.exists(current) else [])


def funnel(paths):
    counts = defaultdict(lambda: {"S": 0, "C": 0, "F": 0})
    sessions, skipped, events = set(), 0, 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    e = json.loads(line)
                    name = e["event"]
                except (ValueError, KeyError, TypeError):
                    skipped += 1
                    continue
                events += 1
                sessions.add(e.get("session"))
                m = LEVEL_EVENT.match(name)
                if m:
                    counts[int(m.group(2))][m.group(1)] += 1
    return counts, len(sessions), events, skipped


def main(argv):
    folder = argv[1] if len(argv) > 1 else default_data_dir()
    paths = event_files(folder)
    if not paths:
        print(f"analytics_report: no event file in {folder}", file=sys.stderr)
        return 1
    counts, sessions, events, skipped = funnel(paths)
    print(f"{events} events in {sessions} sessions ({len(paths)} files)" +
          (f", {skipped} unreadable lines skipped" if skipped else ""))
    print(f"{'level':>5} {'starts':>7} {'clears':>7} {'fails':>6} {'cleared':>8}")
    for level in sorted(counts):
        c = counts[level]
        share = f"{100 * c['C'] / c['S']:.0f} %" if c["S"] else "-"
        # Levels are stored from 0; the player sees them from 1.
        print(f"{level + 1:>5} {c['S']:>7} {c['C']:>7} {c['F']:>6} {share:>8}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
