#!/usr/bin/env bash
# Sets everything up (Debian packages, build) and runs every test.
#   tools/test.sh              release build in build/
#   tools/test.sh --sanitize   address and undefined-behaviour sanitizers, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

config=Release
build_dir=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  config=Asan
  build_dir=build-asan
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  [ -f tests/lsan.supp ] && export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp}
elif [ -n "${1:-}" ]; then
  echo "test.sh: unknown option '$1' (use --sanitize or nothing)" >&2
  exit 2
fi

tools/setup.sh --config "$config" --build-dir "$build_dir"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "${extra[@]}"
