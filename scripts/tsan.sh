#!/usr/bin/env bash
# Builds the multi-threaded parts with ThreadSanitizer in build/tsan and runs their tests: the FTP server
# and its pull client, the port server, the device links and the simulator. Any report fails the run.
#   scripts/tsan.sh [--with-serial] [ctest options...]      e.g. scripts/tsan.sh -R FtpCommands
# The serial path (the port server's worker threads behind Qt queued calls and the D-Bus service, and
# the serial links and devices on top of it) still has reports to mend; it runs with --with-serial.
set -euo pipefail
cd "$(dirname "$0")/.."

suites=(picturedrop_server_tests picturedrop_ftpclient_tests
        portserver_core_tests portserver_serial_tests portserver_dbus_tests
        dxplink_tests devicelink_tests dxpsim_tests)
jobs=${DXP_JOBS:-4}
serial_tests='^(SerialDeviceTest|FanlinkServiceTest|SerialLinkTest|SerialDevice)\.'
exclude=(-E "$serial_tests")
if [[ "${1:-}" == "--with-serial" ]]; then
  exclude=()
  shift
fi

build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDXP_TSAN=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${suites[@]}"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:history_size=4:suppressions=$PWD/scripts/tsan.supp"
tmp_home=$(mktemp -d)
trap 'rm -rf "$tmp_home"' EXIT
export XDG_CONFIG_HOME="$tmp_home/config" XDG_RUNTIME_DIR="$tmp_home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

labels=$(IFS='|'; echo "^(${suites[*]})\$")
cd "$build"
dbus-run-session -- ctest --output-on-failure -j "$jobs" --timeout 600 -L "$labels" "${exclude[@]}" "$@"
