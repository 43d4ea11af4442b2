#!/usr/bin/env bash
# Starts PictureDrop with its window on a demo setup: private XDG folders under build/run/pd-demo/,
# the account "cam1" (password "cam1", uploads into build/run/pd-demo/ftp/cam1) and the server on
# 127.0.0.1:2121. Needs a display; without one it says how to get one and exits 2.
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
mkdir -p "$XDG_CONFIG_HOME/Norv/PictureDrop" "$XDG_CONFIG_HOME/Norv AG" "$demo/ftp/cam1"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$demo/run
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
config=$XDG_CONFIG_HOME/Norv/PictureDrop/Configuration.ini
[ -s "$config" ] || printf '[Camera]\r\nType=1\r\n' > "$config"
store="$XDG_CONFIG_HOME/Norv AG/PictureDrop.ini"
[ -s "$store" ] || printf '[PictureDropSettings]\nBindAddress=127.0.0.1\n' > "$store"
"$build/imagetransfer/server/picturedrop-server" -writeusers "-user:cam1:cam1:$demo/ftp/cam1:uc"

cat <<MSG
PictureDrop listens on 127.0.0.1:2121 with the account cam1 (password cam1). Upload a picture with
  curl -T picture.jpg --user cam1:cam1 ftp://127.0.0.1:2121/
and watch it on the Server Trace page (Ctrl+6). Files land in $demo/ftp/cam1.
MSG
exec "$build/imagetransfer/server/app/picturedrop" -port:2121
