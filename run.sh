#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the main job.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

echo "Built programs and libraries:"
find "$build" -maxdepth 3 -type f \( -perm -u+x -o -name '*.a' -o -name '*.so' \) \
  ! -path '*/CMakeFiles/*' ! -name '*_tests' ! -name '*.sh' -printf '  %P\n' | sort
