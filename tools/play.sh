#!/usr/bin/env bash
# Sets everything up (Debian packages, build) and starts the game. Extra arguments go to the
# game, for example: tools/play.sh --level 3
# On a machine without a display the autopilot plays level 0 headless instead, so the game
# can be seen working either way.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --config Release --build-dir build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "play: no display found, so the autopilot plays level 0 headless (run with a display to drive yourself)"
  exec build/bin/busgame --headless --level 0 --autoplay --seconds 300
fi
exec build/bin/busgame "$@"
