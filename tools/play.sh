#!/usr/bin/env bash
# Sets everything up (Debian packages, build) and starts the game. Extra arguments go to the
# game, for example: tools/play.sh --scene 1
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --config Release --build-dir build
exec build/bin/busgame "$@"
