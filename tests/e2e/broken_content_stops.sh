#!/usr/bin/env bash
# End to end: a content folder with one broken value stops the game before the scene runs.
# Headless, the executable exits with 4 and names the file and the field on standard error.
#   broken_content_stops.sh BUSGAME CONTENT_DIR
set -euo pipefail
busgame=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# How the game starts: level 0 straight away, or (empty) through the title screen and the menu.
start=(--level 0)
# Runs the game (with any further options) on a copy of the content folder changed by a Python
# statement over `doc` (the parsed JSON of FILE), and checks the exit code and the one-line error.
expect_stop() {
  local file=$1 change=$2 expected=$3
  shift 3
  rm -rf "$work/content" "$work/data"
  cp -r "$content" "$work/content"
  python3 - "$work/content/$file" "$change" <<'PY'
import json, sys
path, change = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
exec(change)
json.dump(doc, open(path, "w"))
PY
  local rc=0
  BUSGAME_CONTENT_DIR="$work/content" "$busgame" --headless "${start[@]}" --autoplay --seconds 20 \
    --data-dir "$work/data" "$@" >"$work/out.log" 2>"$work/err.log" || rc=$?
  if [ "$rc" -ne 4 ]; then
    echo "$file ($change): exit code $rc, not 4"; cat "$work/out.log" "$work/err.log"; exit 1
  fi
  if ! grep -qF "$expected" "$work/err.log"; then
    echo "$file ($change): standard error does not name '$expected':"; cat "$work/err.log"; exit 1
  fi
  if [ "$(grep -cF "$expected" "$work/err.log")" -ne 1 ]; then
    echo "$file ($change): the error is not reported once:"; cat "$work/err.log"; exit 1
  fi
  if grep -q "Stopped after" "$work/out.log" "$work/err.log"; then
    echo "$file ($change): frames ran after the failed load"; cat "$work/out.log"; exit 1
  fi
  echo "$file: stopped with '$(grep -F "$expected" "$work/err.log")'"
}

expect_stop world/roads.json 'doc["nodes"][0]["position"][0] = 1e9' "roads.json: nodes[0].position[0]:"
expect_stop world/roads.json 'doc["roads"][3]["points"][1][2] = -250000' "roads.json: roads[3].points[1][2]:"
expect_stop levels/levels.json 'doc["levels"][0]["checkpoints"][0]["speedLimit"] = 0' \
  "levels.json: levels[0].checkpoints[0].speedLimit:"
expect_stop levels/levels.json 'doc["levels"][2]["instantiationPoint"]["position"][2] = 1e9' \
  "levels.json: levels[2].instantiationPoint.position[2]:"
expect_stop presets/materials.json 'doc["Bark"]["color"] = [2, 0, 0]' "materials.json: Bark.color[0]:"
expect_stop levels/levels.json 'doc["levels"][1]["route"][2] = "nowhere"' "levels.json: levels[1].route[2]: no road joins"
expect_stop vehicles/vehicles.json 'doc["vehicles"][0]["price"] = -5' "vehicles.json: vehicles[0].price:"
expect_stop world/fuel_stations.json 'doc["stations"][0]["position"][0] = 1e9' "fuel_stations.json: stations[0].position:"
# The menu's files stop the menu scene on the way from the title screen.
start=()
expect_stop frontend/modes.json 'doc["modes"][0]["unlockLevel"] = -1' "modes.json: modes[0].unlockLevel:"
start=(--level 0)
# With logging off the error is still printed.
expect_stop world/roads.json 'doc["areas"][0]["center"][2] = 1e9' "roads.json: areas[0].center[2]:" --log-level off
echo "broken content stops the game"
