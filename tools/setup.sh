#!/usr/bin/env bash
# Installs the Debian packages the game needs (skipping what is there) and builds it.
#   tools/setup.sh [--deps-only] [--build-dir DIR] [--config Release|Debug|Asan] [--target NAME]
# --target builds only that target (and what it needs), for example the game without its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libglm-dev libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libenet-dev
  libstb-dev fonts-dejavu-core libcli11-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  xvfb xauth
)

deps_only=0
build_dir=""
config=Release
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --deps-only) deps_only=1 ;;
    --build-dir) build_dir="$2"; shift ;;
    --config) config="$2"; shift ;;
    --target) targets+=(--target "$2"); shift ;;
    *) echo "setup.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ "$deps_only" -eq 1 ] && exit 0

case "$config" in
  Release) build_dir=${build_dir:-build}; cmake_args=(-DCMAKE_BUILD_TYPE=Release) ;;
  Debug) build_dir=${build_dir:-build-debug}; cmake_args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  Asan) build_dir=${build_dir:-build-asan}; cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DBUSGAME_SANITIZE=ON -DBUSGAME_BENCH=OFF) ;;
  *) echo "setup.sh: unknown config '$config' (Release, Debug or Asan)" >&2; exit 2 ;;
esac

cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" "${targets[@]}"
