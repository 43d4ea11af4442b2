#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
# What the run cost, printed at its end however it ends: the wall time, the CPU time of everything
# it started (user and system, from bash's own accounting of its children) and the load beside it.
started=$SECONDS
report_cost() {
  echo "test.sh: $((SECONDS - started)) s wall, load average at the end $(cut -d' ' -f1-3 /proc/loadavg);" \
       "CPU user and system of the script, then of all it started:" >&2
  times >&2  # not in a subshell: a subshell counts only its own time
}
trap report_cost EXIT
# The end of each step, with the seconds since the start, so that a slow run shows where it went.
step_done() {
  echo "test.sh: $1 done at $((SECONDS - started)) s, load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
}
./scripts/install-deps.sh

# The optimised build of run.sh first: some warnings only show at -O2, and -Werror makes them fatal.
# It builds the product's libraries and programs only: its test programs would never run, and the
# benchmarks run their smoke checks from the sanitizer tree below.
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDXP_TEST_PROGRAMS_IN_ALL=OFF \
  -DDXP_BENCHES_IN_ALL=OFF >/dev/null
# Everything CMake found must come from our install lists, or a fresh machine would stop here.
./scripts/check-deps.sh build/run
# The rules of the source tree (layering, <cctype> on plain char, owning raw new, wording).
./scripts/check-source.sh
cmake --build build/run -j "$(nproc)"
step_done "optimised build (build/run)"

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDXP_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
step_done "sanitizer build ($build)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Our tests never touch the user's real settings or session bus.
tmp_home=$(mktemp -d)
trap 'rm -rf "$tmp_home"; report_cost' EXIT
export XDG_CONFIG_HOME="$tmp_home/config" XDG_RUNTIME_DIR="$tmp_home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# ctest starts the longest tests first when it knows their times from an earlier run in the folder; a
# fresh folder takes those of a measured run, so that no long test starts last while a core idles.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -e "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp scripts/test-costs.txt "$costs"
fi

cd "$build"
dbus-run-session -- ctest --output-on-failure -j "$(nproc)" --timeout 300
