#!/usr/bin/env bash
# The dependency check on copies of its inputs: the lists as they stand pass, and a list without one
# package that the build or a test needs fails, naming that package.
#   check-deps-test.sh <build folder>
set -euo pipefail
build=${1:?usage: check-deps-test.sh <build folder>}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/scripts"
  mkdir -p "$work/scripts"
  cp -r "$here/install-deps.sh" "$here/packages.d" "$here/test-peers.txt" "$work/scripts/"
}

failed=0
copy
if ! "$here/check-deps.sh" "$build" "$work/scripts" >"$work/out" 2>&1; then
  echo "FAIL: the lists as they stand do not pass:"; cat "$work/out"; failed=1
fi

# <package> <file it is taken out of, in the copy>
while read -r package list; do
  copy
  sed -i -E "s/(^| )$package( |\$)/\\1\\2/" "$work/scripts/$list"
  if grep -qE "(^| )$package( |\$)" "$work/scripts/$list"; then
    echo "FAIL: $package is not in $list"; failed=1; continue
  fi
  if "$here/check-deps.sh" "$build" "$work/scripts" >"$work/out" 2>&1; then
    echo "FAIL: passes without $package"; failed=1
  elif ! grep -q "Debian package $package" "$work/out"; then
    echo "FAIL: without $package the message does not name it:"; cat "$work/out"; failed=1
  fi
done <<'CASES'
libqt6opengl6-dev install-deps.sh
qt6-charts-dev install-deps.sh
python3-pyftpdlib packages.d/ftpbench.txt
lftp packages.d/imagetransfer.txt
CASES
exit $failed
