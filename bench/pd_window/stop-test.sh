#!/usr/bin/env bash
# pd_window stopped by timeout's TERM in the middle of its run ends within a bounded time and leaves
# nothing in the temporary folder: neither its scratch folder nor a server it started.
#   stop-test.sh <pd_window program> <seconds before the TERM>
set -euo pipefail
program=$1 after=$2
tmp=$(mktemp -d) run=$(mktemp -d) log=$(mktemp)
trap 'rm -rf "$tmp" "$run" "$log"' EXIT
export TMPDIR=$tmp
# Qt makes a runtime folder in TMPDIR when there is none: not the bench's litter.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$run}
rc=0
# A bench that goes on after the TERM is killed 30 s later: status 137, not timeout's 124.
timeout -k 30 -s TERM "$after" "$program" --seconds 60 --rounds 1 >"$log" 2>&1 || rc=$?
if [[ $rc -ne 124 ]]; then
  echo "FAIL: expected timeout's status 124 (ended after the TERM), got $rc"; cat "$log"; exit 1
fi
left=$(ls -A "$tmp")
if [[ -n $left ]]; then
  echo "FAIL: left in the temporary folder: $left"; cat "$log"; exit 1
fi
if pgrep -f -- "$tmp" >/dev/null; then
  echo "FAIL: a process of the stopped bench still runs:"; pgrep -af -- "$tmp"; exit 1
fi
echo "stopped after ${after} s; nothing left"
