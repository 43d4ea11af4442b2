#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the main job: for now a demo device
# (the simulator) on loopback, ready for the configuration program's device links.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ "${1:-}" = "--picturedrop" ]; then
  exec scripts/run-picturedrop.sh "$build"
fi

family=${DXP_FAMILY:-DXP73x}
cat <<MSG

Built. Other programs in $build:
  portserver/dbus/fanlink             the serial-port server (started by D-Bus on demand)
  imagetransfer/server/picturedrop-server -port:2121   PictureDrop's FTP server, headless
  ./run.sh --picturedrop              PictureDrop with its window (demo account cam1 on port 2121)

Starting a demo $family device (simulator). Type "help" for its control commands, "quit" to stop.
MSG
exec "$build/sim/dxpsim" --family "$family" --data "$PWD/data"
