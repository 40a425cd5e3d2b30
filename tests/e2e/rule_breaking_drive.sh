#!/usr/bin/env bash
# End to end: the test-only rule-breaking drive plays career levels headless and breaks each
# traffic rule once where a level offers it; every fine shows in the real scene's log (the
# rules panel's verdicts and the speed check's fine message). Without --dev the drive is refused.
#   rule_breaking_drive.sh BUSGAME SECONDS LEVEL...
set -euo pipefail
busgame=$1 seconds=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rc=0
"$busgame" --headless --level 0 --autoplay --autoplay-break-rules --seconds 5 --data-dir "$work/refused" \
  >"$work/refused.log" 2>&1 || rc=$?
[ "$rc" -eq 2 ] || { echo "the drive without --dev was not refused (exit $rc)"; cat "$work/refused.log"; exit 1; }
grep -q -- "--autoplay-break-rules needs --dev" "$work/refused.log" || { cat "$work/refused.log"; exit 1; }

all="$work/all.log"
: >"$all"
for level in "$@"; do
  rc=0
  "$busgame" --headless --dev --level "$level" --autoplay --autoplay-break-rules --seconds "$seconds" \
    --data-dir "$work/level-$level" --log-level debug >"$work/level-$level.log" 2>&1 || rc=$?
  # 0 cleared, 3 still driving when the time ran out: the fines were given either way.
  case "$rc" in 0|3) ;; *) echo "level $level: busgame exited with $rc:"; tail -40 "$work/level-$level.log"; exit 1 ;; esac
  grep -q "Autopilot breaks each traffic rule once" "$work/level-$level.log" ||
    { echo "level $level: the rule-breaking drive did not start"; exit 1; }
  cat "$work/level-$level.log" >>"$all"
done

missing=0
expect() {
  if ! grep -qF -- "$1" "$all"; then echo "not seen: $1"; missing=1; fi
}
expect "Over Speeding Fine: -50pts"
expect "Rule verdict: Red Light Crossed broken"
expect "Rule verdict: Double Line Crossed broken"
expect "Rule verdict: No Stopping Region broken"
expect "Rule verdict: Please turn on the headlights of your vehicle broken"
expect "Rule verdict: Train Pass broken"
expect "Rule verdict: Ship Pass broken"
expect "Rule verdict: Wrong Way broken"
expect "Rule verdict: Overtaking Not Allowed broken"
expect "Rule verdict: AI Car Hit broken"
if ! grep -qE "Rule verdict: (Left|Right) Indicator broken" "$all"; then echo "not seen: an indicator verdict broken"; missing=1; fi
if [ "$missing" -ne 0 ]; then grep -E "Rule verdict|Rule-breaking|Over Speeding" "$all"; exit 1; fi
grep -E "Rule verdict: .* broken|Over Speeding Fine" "$all" | sort | uniq -c
