#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts DXPMain beside a demo device (the simulator
# on loopback). Without a display it says how to run it instead.
#
#   ./run.sh                DXPMain and a demo DXP73x (DXP_FAMILY=MPT17x or MPT12x: a camera reader)
#   ./run.sh --sim-only     the demo device alone, with its control commands on the terminal
#   ./run.sh --no-sim       DXPMain on the user's own settings, no simulator
#   ./run.sh --picturedrop  PictureDrop with its window and a demo feed of cam1..cam3 and ctrl (port 2121)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
./scripts/install-deps.sh  # xvfb among them, for the virtual display the guidance below names

if [[ "$mode" != "--sim-only" && "$mode" != "--picturedrop" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" \
      && -z "${QT_QPA_PLATFORM:-}" ]]; then
  exec scripts/run-dxpmain.sh  # prints how to run without a display, before anything is built
fi

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the programs a run starts (./test.sh builds the rest, the benchmarks among them):
# DXPMain with the demo device and the demo assistant, the port server and the settings tool, and
# PictureDrop, which DXPMain's Tools menu and camera pages start; or PictureDrop's server and
# window alone.
targets=(picturedrop picturedrop-server)
if [[ "$mode" != "--picturedrop" ]]; then
  targets+=(dxpmain dxpsim dxpassistant-demo fanlink dxpcore-settings rbhost family_plugins)
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

if [[ "$mode" == "--picturedrop" ]]; then
  exec scripts/run-picturedrop.sh "$build"
fi

if [[ "$mode" == "--sim-only" ]]; then
  family=${DXP_FAMILY:-DXP73x}
  cat <<MSG

Built. Other programs in $build:
  app/dxpmain                         the configuration program (./run.sh starts it with a demo device)
  portserver/dbus/fanlink             the serial-port server (started by D-Bus on demand)
  imagetransfer/app/picturedrop-server -port:2121   PictureDrop's FTP server, headless
  ./run.sh --picturedrop              PictureDrop with its window and a demo feed (port 2121)

Starting a demo $family device (simulator). Type "help" for its control commands, "quit" to stop.
MSG
  model=${DXP_MODEL:-}
  if [[ -z "$model" && "$family" == DXP73x ]]; then model=DXP735; fi
  exec "$build/sim/dxpsim" --family "$family" --data "$PWD/data" ${model:+--model "$model"}
fi

DXP_BUILD_DIR=$build exec scripts/run-dxpmain.sh "$@"
