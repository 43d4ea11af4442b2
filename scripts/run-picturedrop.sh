#!/usr/bin/env bash
# Starts PictureDrop with its window on a demo setup: private XDG folders under build/run/pd-demo/,
# the accounts cam1, cam2, cam3 and ctrl (each its own name as password, uploads into
# build/run/pd-demo/ftp/<account>) and the server on 127.0.0.1:2121. Once the window is up, the demo
# feed (scripts/pd-demo-feed.py) uploads a reading every 2 s; PD_FEED=0 leaves it off. The feed stops
# when the window closes. Needs a display; without one it says how to get one and exits 2.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/run}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  cat >&2 <<MSG
PictureDrop needs a display. Without one, run it on a virtual display:
  xvfb-run -a ./run.sh --picturedrop
or without any display at all (nothing is shown, the server still runs):
  QT_QPA_PLATFORM=offscreen ./run.sh --picturedrop
MSG
  exit 2
fi

demo=$PWD/$build/pd-demo
export XDG_CONFIG_HOME=$demo/config XDG_STATE_HOME=$demo/state XDG_DATA_HOME=$demo/data
accounts=(cam1 cam2 cam3 ctrl)
mkdir -p "$XDG_CONFIG_HOME/Norv/PictureDrop" "$XDG_CONFIG_HOME/Norv AG"
for a in "${accounts[@]}"; do mkdir -p "$demo/ftp/$a"; done
# Yesterday's readings in the dated folders and a device tree, for Ctrl+H (once).
/usr/bin/python3 scripts/pd-seed-history.py "$demo/ftp" || echo "The offline history could not be seeded."
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$demo/run
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
config=$XDG_CONFIG_HOME/Norv/PictureDrop/Configuration.ini
[ -s "$config" ] || printf '[Camera]\r\nType=1\r\n' > "$config"
store="$XDG_CONFIG_HOME/Norv AG/PictureDrop.ini"
[ -s "$store" ] || printf '[PictureDropSettings]\nBindAddress=127.0.0.1\nCurUser=cam1\n' > "$store"
# The Tunnel View's demo project (once): cam1, cam2 and cam3 side by side ("3 x 1"), cam3 turned by
# 180 degrees, and ctrl as the controller. Project files are Latin-1 with CR LF ("\260" is the degree sign).
projects=$XDG_CONFIG_HOME/Norv/PictureDrop/Projects
mkdir -p "$projects"
[ -e "$projects/Demo.tvp" ] || printf '[TunnelViewProject]\r\nLayout=2\r\nController=ctrl\r\n\r\n[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\260\r\n\r\n[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\260\r\n\r\n[3]\r\nName=cam3\r\nIsEmpty=0\r\nRotation=2\r\nDescription=180\260\r\n\r\n' > "$projects/Demo.tvp"
grep -q '^CurrentProject=' "$store" || sed -i "/^\[PictureDropSettings\]/a CurrentProject=$projects/Demo.tvp" "$store"
# The categories "Good" and "Bad" below pd-demo/sorted for Alt+C, Alt+1 and Alt+2 (once).
categories=$XDG_CONFIG_HOME/Norv/PictureDrop/Categories.ini
[ -s "$categories" ] || printf '[Settings]\r\nRootFolder=%s\r\nUseRootFolder=1\r\nAction=0\r\n\r\n[Good]\r\nPath=\r\n\r\n[Bad]\r\nPath=\r\n\r\n' "$demo/sorted" > "$categories"
# Two 1-bit TIFFs for "Scale TIFF Images" (Ctrl+Alt+H): one already has its half-size copy (once).
if [ ! -d "$demo/tiff" ]; then
  mkdir -p "$demo/tiff"
  /usr/bin/python3 - "$demo/tiff" <<'PY' || echo "The TIFF folder could not be seeded."
import sys
from PIL import Image, ImageDraw
folder = sys.argv[1]
for name, size in (("label_0001.tif", (800, 400)), ("label_0002.tif", (800, 400)), ("label_0002_2.tif", (400, 200))):
    image = Image.new("1", size, 1)
    ImageDraw.Draw(image).rectangle((size[0] // 8, size[1] // 4, size[0] * 7 // 8, size[1] * 3 // 4), fill=0)
    image.save(f"{folder}/{name}", compression="group4")
PY
fi
"$build/imagetransfer/app/picturedrop-server" -writeusers \
  $(for a in "${accounts[@]}"; do printf -- '-user:%s:%s:%s:uc ' "$a" "$a" "$demo/ftp/$a"; done)

feed=${PD_FEED:-1}
cat <<MSG
PictureDrop listens on 127.0.0.1:2121 with the accounts cam1, cam2, cam3 and ctrl (each its own name
as password). Upload a picture with
  curl -T picture.jpg --user cam1:cam1 ftp://127.0.0.1:2121/
and watch it on the Image View (Ctrl+1), the three cameras side by side on the Tunnel View (Ctrl+3)
or the Server Trace page (Ctrl+6). Files land in $demo/ftp/. Paused on an image, Alt+C categorizes
it, Alt+1 and Alt+2 send it to "Good" and "Bad" below $demo/sorted; "Scale TIFF Images" in the
Hidden Parameters (Ctrl+Alt+H) halves the TIFFs of $demo/tiff.
MSG
if [ "$feed" = 0 ]; then
  echo "The demo feed is off (PD_FEED=0)."
else
  echo "The demo feed uploads a reading of cam1, cam2, cam3 and ctrl every 2 s (PD_FEED=0 turns it off)."
fi

"$build/imagetransfer/app/picturedrop" -port:2121 &
app=$!
feed_pid=
stop_feed() { if [ -n "$feed_pid" ]; then kill "$feed_pid" 2>/dev/null || true; wait "$feed_pid" 2>/dev/null || true; fi; }
trap stop_feed EXIT
trap 'kill "$app" 2>/dev/null || true' INT TERM
if [ "$feed" != 0 ]; then
  # The feed starts once the server takes logins, so its first reading isn't refused. The probe logs
  # in and says QUIT like any client: a connection dropped unread would show in the trace as an error.
  for _ in $(seq 100); do
    /usr/bin/python3 - <<'PY' 2>/dev/null && break
import ftplib
f = ftplib.FTP()
f.connect('127.0.0.1', 2121, timeout=2)
f.login('cam1', 'cam1')
f.quit()
PY
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  /usr/bin/python3 scripts/pd-demo-feed.py --port 2121 &
  feed_pid=$!
fi
status=0
wait "$app" || status=$?
exit "$status"
