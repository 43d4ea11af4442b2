#!/usr/bin/env bash
# Starts DXPMain beside a demo device: the simulator on a free loopback port, the settings of this
# run seeded to reach it, the user's own settings untouched. Run by ./run.sh after the build.
#
#   scripts/run-dxpmain.sh [--no-sim]
#   DXP_FAMILY=MPT17x      the camera reader instead of the DXP73x scanner
#   DXP_FAMILY=MPT12x      the camera reader MPT125 (DXP_MODEL=MPT122 or MPT123: the others)
#   DXP_MODEL=MPT172-3L    the model the demo device reports (default: DXP735 for the DXP73x demo,
#                          the family's own for the others)
#   DXP_FAMILY=WQE755      the network controller, with three DXP73x members on channels 01 to 03
#   DXP_MEMBERS="01:DXP73x 05:MPT17x"  devices behind the demo device's gateway channels (for
#                          the network controller: instead of its three members)
#   DXP_LINK=serial        the device on a pseudo-terminal, reached through the port server
#   DXP_BUILD_DIR=build/run where the programs were built
#
# --no-sim runs DXPMain on the user's own settings, without a simulator.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: DXPMain is a window. Use a virtual display: xvfb-run -a ./run.sh" \
       "(xvfb comes with ./run.sh); no window at all: QT_QPA_PLATFORM=offscreen ./run.sh;" \
       "the demo device only: ./run.sh --sim-only" >&2
  exit 2
fi

build=${DXP_BUILD_DIR:-build/run}
dxpmain="$build/app/dxpmain"
if [[ "${1:-}" == "--no-sim" ]]; then
  exec "$dxpmain"
fi

family=${DXP_FAMILY:-DXP73x}
# The demo assistant writes its script for the family of the run.
export DXP_FAMILY="$family"
demo="$build/demo"
mkdir -p "$demo/config"
# This run's settings live in the demo folder; the user's own stay as they are.
export XDG_CONFIG_HOME="$PWD/$demo/config"
export DXP_DATA_DIR="$PWD/data"
log="$demo/sim.log"
socket="$demo/sim.sock"
rm -f "$socket"

link=${DXP_LINK:-tcp}
if [[ "$link" != tcp && "$link" != serial ]]; then
  echo "DXP_LINK is tcp or serial, not $link" >&2
  exit 2
fi
transport=(--tcp 127.0.0.1:0)
# The model the device reports, which the model layer's plug-ins know it by.
model=${DXP_MODEL:-}
if [[ -z "$model" && "$family" == DXP73x ]]; then model=DXP735; fi
reported=()
if [[ -n "$model" ]]; then reported=(--model "$model"); fi
if [[ "$link" == serial ]]; then transport=(--pty); fi

# Devices behind the demo device's gateway channels; the network controller has three by default.
members=()
member_list=${DXP_MEMBERS:-}
if [[ "$family" == WQE755 ]]; then member_list=${DXP_MEMBERS:-01:DXP73x 02:DXP73x 03:DXP73x}; fi
for member in $member_list; do members+=(--sub "$member"); done
# The scanner demo has an external parameter memory plugged in, for the copy functions.
if [[ "$family" == DXP73x ]]; then members+=(--external-memory); fi

# Without a terminal the simulator runs until it is stopped; its control channel is the socket.
"$build/sim/dxpsim" --family "$family" --data data "${transport[@]}" "${members[@]}" "${reported[@]}" \
  --control-socket "$socket" --io-demo \
  </dev/null >"$log" 2>&1 &
sim=$!
stop_sim() { kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; }
trap stop_sim EXIT

port=""
for _ in $(seq 100); do
  if grep -q "dxpsim: $family ready" "$log" 2>/dev/null; then
    if [[ "$link" == serial ]]; then
      port=$(sed -n 's/^pty \([^ ]*\).*/\1/p' "$log" | head -n 1)
      line=$(sed -n 's/^pty [^ ]* \([0-9]*,[A-Z],[0-9],[0-9]\).*/\1/p' "$log" | head -n 1)
    else
      port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    fi
    break
  fi
  if ! kill -0 "$sim" 2>/dev/null; then break; fi
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "The demo device did not start:" >&2
  cat "$log" >&2
  exit 1
fi

if [[ "$link" == serial ]]; then
  IFS=, read -r baud parity databits stopbits <<<"${line:-9600,N,8,1}"
  "$build/core/dxpcore-settings" SelectedInterface=SERIAL "Comport=$port" "Baudrate=$baud" "Parity=$parity" \
    "Databits=$databits" "Stopbits=$stopbits" DoNotConnect=0
  # A session bus of this run whose one service is the freshly built port server, started on demand.
  bus="$PWD/$demo/bus"
  mkdir -p "$bus/services"
  printf '[D-BUS Service]\nName=com.norv.Fanlink\nExec=%s\n' "$PWD/$build/portserver/dbus/fanlink" \
    >"$bus/services/com.norv.Fanlink.service"
  cat >"$bus/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<servicedir>$bus/services</servicedir>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
  { read -r address; read -r daemon; } < <(dbus-daemon --config-file="$bus/session.conf" --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$address
  stop_all() { stop_sim; kill "$daemon" 2>/dev/null || true; }
  trap stop_all EXIT
  where="the pseudo-terminal $port ($baud,$parity,$databits,$stopbits), through the port server"
else
  "$build/core/dxpcore-settings" SelectedInterface=TCPIP IPAddress=127.0.0.1 "IPPort=$port" IPNotFramed=0 DoNotConnect=0
  where="127.0.0.1:$port"
fi
# The camera's page commands start the image-transfer program of this build.
"$build/core/dxpcore-settings" "PictureDropProgram=$PWD/$build/imagetransfer/app/picturedrop"
# The macro player opens its files in the demo macros first.
"$build/core/dxpcore-settings" "MacroPath=$PWD/data/macros"

# Nobody could answer the welcome dialog of a window that is not shown.
if [[ "${QT_QPA_PLATFORM:-}" == "offscreen" && ! -e "$demo/dxpmain.ini" ]]; then
  echo "WelcomeScreen=NO" >"$demo/dxpmain.ini"
fi
# Tools > Assistant runs the demo assistant; a new demo ini gets one tool of the user's own, which
# power-cycles the demo device through its control socket.
"$build/core/dxpcore-settings" "AssistantProgram=$PWD/$build/sim/dxpassistant-demo"
if ! grep -q '^Tool=' "$demo/dxpmain.ini" 2>/dev/null; then
  echo "Tool=Demo device: power cycle\$\$\"$PWD/$build/sim/dxpsim\" --send \"$PWD/$socket\" power" >>"$demo/dxpmain.ini"
fi

# The model layer's host runs its steps by name on the demo device (TCP only).
rbhost_line="The model layer's steps: $build/readerbasis/rbhost --plugins $build/plugins"
rbhost_line+=" --connect $where --do lists --do frequency:500   (steps: readerbasis/host/RbHostSteps.h)"
if [[ "$link" != tcp ]]; then rbhost_line="The model layer's host (rbhost) reaches the demo device over TCP only."; fi
members_line=""
if [[ -n "$member_list" ]]; then
  members_line="Behind its gateway (channel:family): $member_list   (Device > Through CAN gateway)"$'\n'
fi
cat <<MSG
Demo device: $family on $where (log: $log)
${members_line}Its control commands: socat - UNIX-CONNECT:$socket   (type "help")
${rbhost_line}
Starting DXPMain (settings of this run: $demo/config, $demo/dxpmain.ini)
MSG

"$dxpmain" /INI "$demo/dxpmain.ini" &
main=$!
# Ctrl-C and SIGTERM close DXPMain as its window's close would; the run ends with DXPMain's own
# status (0), and the exit trap stops the simulator and the bus of this run.
signalled=0
forward() { signalled=1; kill -"$1" "$main" 2>/dev/null || true; }
trap 'forward TERM' TERM
trap 'forward INT' INT
while :; do
  signalled=0
  status=0
  wait "$main" || status=$?
  # A signal interrupts the wait with 128 + its number: the program is still closing, or has
  # closed and its own status waits for the next wait.
  if [[ "$signalled" == 0 ]]; then break; fi
done
exit "$status"
