#!/usr/bin/env bash
# Sets everything up (Debian packages, the game's build; the tests build with tools/test.sh)
# and starts the game. Extra arguments go to the game, for example: tools/play.sh --level 3
# With a display it opens at the title screen. On a machine without one it saves a picture of
# the title screen and one of level 0, then lets the autopilot play that level headless on a
# scratch data folder (the saved progress stays as it was), so the game can be seen working
# either way.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --config Release --build-dir build --target busgame
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  shot=build/screenshots/level-0.png
  mkdir -p "$(dirname "$shot")"
  rm -f "$shot"
  scratch=$(mktemp -d)
  # The title screen as a first start shows it (the consent question), on its own scratch folder.
  title=build/screenshots/title.png
  title_data=$(mktemp -d)
  build/bin/busgame --headless --screenshot "$title" --at 1 --data-dir "$title_data" --log-level warning || true
  rm -rf "$title_data"
  [ -s "$title" ] && echo "play: no display found; the title screen of a first start is in $title"
  # The picture is taken on a scratch data folder, so it leaves the saved progress alone. The
  # run stops at the picture with the level still being played, which is not a failure here.
  build/bin/busgame --headless --level 0 --autoplay --screenshot "$shot" --at 25 --data-dir "$scratch" \
    --log-level warning || true
  if [ -s "$shot" ]; then
    echo "play: no display found; a picture of level 0 after 25 s of driving is in $shot"
  else
    echo "play: no display found, and the picture of level 0 could not be taken (see above)"
  fi
  echo "play: take your own with: build/bin/busgame --headless --level N [--autoplay] --screenshot FILE.png --at SECONDS"
  echo "play: now the autopilot plays level 0 headless (run with a display to drive yourself)"
  # Also on the scratch folder: the autopilot's cash and level choice are not the player's.
  rc=0
  build/bin/busgame --headless --level 0 --autoplay --seconds 300 --data-dir "$scratch" || rc=$?
  rm -rf "$scratch"
  exit "$rc"
fi
exec build/bin/busgame "$@"
