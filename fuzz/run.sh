#!/usr/bin/env bash
# Runs every content fuzz target of a build for a fixed time on its seed corpus; fails on the
# first crash, hang or memory fault, leaving the input that caused it in the printed folder.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-20}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d)
for target in fuzz_road_network fuzz_level_list fuzz_ui_layout fuzz_presets fuzz_vehicle_list fuzz_mode_table \
  fuzz_roadside_placements; do
  bin=$build/bin/$target
  mkdir -p "$work/$target" && cd "$work/$target"
  cp -r "$build/fuzz/corpus/$target" corpus
  rc=0
  help=$("$bin" -help=1 2>&1 || true)
  if [[ $help == *max_total_time* ]]; then
    # libFuzzer: new inputs it finds go into the copied corpus.
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus || rc=$?
  else
    "$bin" --seconds "$seconds" --hang-seconds 10 --memory-mb 2048 corpus || rc=$?
  fi
  cd - >/dev/null
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $target failed (exit $rc); its input is in $work/$target"
    exit 1
  fi
done
rm -rf "$work"
