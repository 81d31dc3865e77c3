#!/usr/bin/env bash
# Every shipped translation is complete: lrelease compiles each message as finished,
# and no message is left over from a text the sources no longer have.
set -euo pipefail
lrelease=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  name=$(basename "$ts" .ts)
  report=$("$lrelease" "$ts" -qm "$work/$name.qm" 2>&1)
  if ! grep -Eq 'Generated [1-9][0-9]* translation\(s\) \([0-9]+ finished and 0 unfinished\)' <<<"$report" \
     || grep -q 'untranslated' <<<"$report"; then
    echo "$name: not every text is translated: $report" >&2
    status=1
  fi
  if grep -Eq 'type="(unfinished|vanished|obsolete)"' "$ts"; then
    echo "$name: unfinished or left-over entries:" >&2
    grep -En 'type="(unfinished|vanished|obsolete)"' "$ts" >&2
    status=1
  fi
done
exit $status
