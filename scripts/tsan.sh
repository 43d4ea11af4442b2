#!/usr/bin/env bash
# Builds the multi-threaded parts with ThreadSanitizer in build/tsan and runs their tests: PictureDrop's
# event queue, the FTP server and its pull client, PictureDrop's viewer (the drawing and scaling threads), its image pages (the Image
# View with its image thread, the Preview's thumbnail loader) and its window (the event pump), the port
# server, the device links and the simulator. Any report fails the run, also one from a process a test started (the port server the bus
# starts, a helper program).
#   scripts/tsan.sh [ctest options...]      e.g. scripts/tsan.sh -R FtpCommands
set -euo pipefail
cd "$(dirname "$0")/.."

suites=(picturedrop_base_tests picturedrop_server_tests picturedrop_ftpclient_tests picturedrop_viewer_tests picturedrop_viewer_gui_tests
        picturedrop_app_tests
        portserver_core_tests portserver_serial_tests portserver_dbus_tests
        dxplink_tests devicelink_tests dxpsim_tests)
jobs=${DXP_JOBS:-4}

build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDXP_TSAN=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${suites[@]}"

tmp_home=$(mktemp -d)
trap 'rm -rf "$tmp_home"' EXIT
reports="$tmp_home/reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
# Forked helpers may start threads (die_after_fork=0); every process writes its reports to a file.
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:history_size=4:die_after_fork=0:log_path=$reports/tsan:suppressions=$PWD/scripts/tsan.supp"
export XDG_CONFIG_HOME="$tmp_home/config" XDG_RUNTIME_DIR="$tmp_home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

labels=$(IFS='|'; echo "^(${suites[*]})\$")
status=0
(cd "$build" && dbus-run-session -- ctest --output-on-failure -j "$jobs" --timeout 600 -L "$labels" "$@") || status=$?
if compgen -G "$reports/tsan.*" >/dev/null; then
  cat "$reports"/tsan.*
  echo "tsan: $(ls "$reports" | wc -l) process(es) reported" >&2
  exit 1
fi
echo "tsan: no reports"
exit "$status"
