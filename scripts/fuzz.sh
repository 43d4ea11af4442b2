#!/usr/bin/env bash
# Builds the fuzz tree (clang, every library instrumented) and runs the fuzz targets.
#   scripts/fuzz.sh [seconds] [target...]     default: 60 seconds each, every target
# Each target starts from its seed corpus (<folder>/fuzz/corpus/<program>/); what it finds on the way
# lives in a private temporary folder that is removed at the end. Findings (crash-, leak-, timeout-
# and oom- files) are kept in build/fuzz/findings/<target>/. FUZZ_JOBS targets run at once (default 3).
# The exit status is 1 when any target found something.
set -euo pipefail

# All of it in one function: bash reads the whole script before it runs, so an edit of this file
# during a long run cannot change what the run does.
main() {
  cd "$(dirname "$0")/.."

  seconds=${1:-60}
  [[ $# -gt 0 ]] && shift
  parallel=${FUZZ_JOBS:-3}
  build=build/fuzz

  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DDXP_FUZZ=ON >/dev/null
  cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" --target fuzz_targets

  # The private folder lives in memory where the machine has such a folder: several targets hand
  # their input to the reader as a file, and some readers sync what they write to the disk.
  if [[ -d /dev/shm && -w /dev/shm ]]; then
    work=$(mktemp -d -p /dev/shm dxpfuzz.XXXXXX)
  else
    work=$(mktemp -d -t dxpfuzz.XXXXXX)
  fi
  # Interrupted or not, the fuzzers end and the private folder goes.
  cleanup() {
    local running
    running=$(jobs -p)
    [[ -n $running ]] && kill $running 2>/dev/null && wait 2>/dev/null
    rm -rf "$work"
  }
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  # The targets' own scratch files and settings stay inside the private folder too.
  export TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
  # What system libraries keep for the life of the process is no leak of ours (as in ./test.sh).
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  # Freed memory waits in a smaller quarantine than the 256 MB default before it is used again:
  # a use after free is still caught while 64 MB of later allocations have not reached it, and the
  # targets that allocate much per input (Qt's strings and files) run twice as fast. Options given
  # by the caller come after, so they win.
  export ASAN_OPTIONS="quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  mkdir -p "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"

  declare -A program corpus maxlen
  for manifest in "$build"/fuzz-targets/*.txt; do
    IFS=$'\t' read -r name binary seeds longest <"$manifest"
    program[$name]=$binary
    corpus[$name]=$seeds
    maxlen[$name]=${longest:-}
  done
  if [[ $# -gt 0 ]]; then
    targets=("$@")
  else
    mapfile -t targets < <(printf '%s\n' "${!program[@]}" | sort)
  fi

  run_one() {
    local name=$1 dir="$work/$1"
    mkdir -p "$dir/corpus"
    local seeds=() bound=()
    [[ -d ${corpus[$name]} ]] && seeds=("${corpus[$name]}")
    [[ -n ${maxlen[$name]} ]] && bound=(-max_len="${maxlen[$name]}")
    # Runs as a job of its own: the fuzzer ends with it.
    cd "$dir"
    "${program[$name]}" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 "${bound[@]}" \
      -artifact_prefix="$dir/" "$dir/corpus" "${seeds[@]}" >"$dir/log" 2>&1 &
    local pid=$! status=0
    trap 'kill $pid 2>/dev/null' TERM
    wait $pid || status=$?
    echo $status >"$dir/status"
  }

  for name in "${targets[@]}"; do
    [[ -n ${program[$name]:-} ]] || { echo "No fuzz target $name (known: ${!program[*]})" >&2; exit 2; }
    while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
    echo "fuzzing $name for ${seconds}s"
    run_one "$name" &
  done
  wait

  found=0
  printf '\n%-30s %12s %8s %8s %8s  %s\n' target runs cov ft corpus findings
  for name in "${targets[@]}"; do
    dir="$work/$name"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$dir/log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    size=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
    findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
               -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
    if [[ $findings -gt 0 || $(cat "$dir/status") -ne 0 ]]; then
      found=1
      mkdir -p "$build/findings/$name"
      find "$dir" -maxdepth 1 -type f ! -name status -exec cp {} "$build/findings/$name/" \;
      findings="$findings (exit $(cat "$dir/status"); see $build/findings/$name/)"
    fi
    printf '%-30s %12s %8s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${size:-?}" "$findings"
  done
  exit $found
}

main "$@"
