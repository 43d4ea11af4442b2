#!/bin/sh
# The Ethernet scan with real broadcasts, inside a private network namespace: the scanning host
# has two veth segments, 10.1.0.0/24 and 10.2.0.0/24, with a simulated device on the far end of
# each (a namespace of its own, bound to 0.0.0.0:30718). The scan test then runs in the host
# namespace and must see its own broadcast and both devices.
#
# Needs root or unprivileged user namespaces, and ip (iproute2); otherwise it is skipped (77)
# with the reason printed.
#
# usage: scan_netns.sh DEVICELINK_TESTS DXPSIM
set -u
here=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
wait_for() { # condition, tries of 20 ms
    n=0
    while ! eval "$1"; do
        n=$((n + 1))
        [ "$n" -ge "$2" ] && return 1
        sleep 0.02
    done
}

case "${1:-}" in
--device) # inside the device's own namespace: wait for the cable, configure it, run the device
    i=$2 sim=$3 dir=$4
    wait_for "ip link show dev$i >/dev/null 2>&1" 500 || exit 1
    ip link set lo up
    ip addr add "10.$i.0.2/24" dev "dev$i" && ip link set "dev$i" up || exit 1
    exec "$sim" --family DXP73x --udp 0.0.0.0:30718 --tcp 127.0.0.1:0 </dev/null >"$dir/sim$i.log" 2>&1
    ;;
--host) # inside the scanning host's namespace
    tests=$2 sim=$3
    dir=$(mktemp -d)
    pids=""
    trap 'for p in $pids; do kill "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT
    ip link set lo up
    for i in 1 2; do
        unshare -n sh -c "echo \$\$ >'$dir/pid$i'; exec sh '$here' --device $i '$sim' '$dir'" &
        pids="$pids $!"
        wait_for "[ -s '$dir/pid$i' ]" 500 || { echo "device $i did not start"; exit 1; }
        ip link add "host$i" type veth peer name "dev$i" || exit 1
        ip link set "dev$i" netns "$(cat "$dir/pid$i")" || exit 1
        ip addr add "10.$i.0.1/24" dev "host$i" && ip link set "host$i" up || exit 1
        wait_for "grep -q ready '$dir/sim$i.log' 2>/dev/null" 1000 || { echo "device $i not ready"; cat "$dir/sim$i.log"; exit 1; }
    done
    DXP_SCAN_NETNS=1 "$tests" --gtest_filter='EthernetScanTest.BroadcastReachesEverySegment'
    exit $?
    ;;
esac

tests=$1 sim=$2
if ! command -v ip >/dev/null 2>&1; then
    echo "SKIP: ip (package iproute2) is not installed"
    exit 77
fi
if [ "$(id -u)" = 0 ]; then set -- unshare -n; else set -- unshare -rn; fi
if ! reason=$("$@" sh -c 'ip link add probe0 type veth peer name probe1' 2>&1); then
    echo "SKIP: no private network namespace with veth pairs here ($*): $reason"
    exit 77
fi
exec "$@" sh "$here" --host "$tests" "$sim"
