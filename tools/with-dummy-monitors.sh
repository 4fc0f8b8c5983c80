#!/usr/bin/env bash
# Runs a command on a private Xorg server whose one X screen has two monitors
# side by side, as most multi-monitor desktops have (Xvfb cannot make that):
# Xorg's dummy video driver, its outputs DUMMY0 and DUMMY1 set up with xrandr,
# DUMMY1 right of DUMMY0. Exports DISPLAY and LIBGL_ALWAYS_SOFTWARE=1, runs
# the command and returns its exit code.
#
#   tools/with-dummy-monitors.sh CMD ARGS...
#
# Monitor sizes: DUMMY_MONITORS="800x600 640x480" (the default), left to right.
# Works as root and as an ordinary user (Xorg itself, not its setuid wrapper),
# listens on no TCP port, waits for nothing without a bound and removes its
# server and files when it ends.
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 CMD ARGS..." >&2; exit 2; }
read -r -a monitors <<<"${DUMMY_MONITORS:-800x600 640x480}"
xorg=/usr/lib/xorg/Xorg
dummy=/usr/lib/xorg/modules/drivers/dummy_drv.so
for needed in "$xorg" "$dummy" "$(command -v xrandr || echo xrandr)"; do
    [ -e "$needed" ] || { echo "$0: $needed is missing (run tools/setup.sh)" >&2; exit 1; }
done

# The screen can hold every monitor side by side, and a little more.
width=0
height=0
for size in "${monitors[@]}"; do
    width=$((width + ${size%x*}))
    height=$(( ${size#*x} > height ? ${size#*x} : height ))
done

work=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-xorg.XXXXXX")
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# No input devices and no GPUs: nothing is probed, nothing needs udev or root.
cat >"$work/xorg.conf" <<EOF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection

Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 262144
EndSection

Section "Monitor"
    Identifier "monitor"
    HorizSync 1.0-1000.0
    VertRefresh 1.0-200.0
EndSection

Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual $((width + 256)) $((height + 256))
    EndSubSection
EndSection

Section "ServerLayout"
    Identifier "layout"
    Screen "screen"
EndSection
EOF
mkdir "$work/xorg.conf.d"

mkfifo "$work/displayfd"
"$xorg" -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
    -logfile "$work/Xorg.log" -nolisten tcp -noreset -novtswitch \
    +extension GLX +extension RANDR 3>"$work/displayfd" >/dev/null 2>&1 &
server=$!
display=""
read -r -t 30 display <"$work/displayfd" || true
if [ -z "$display" ]; then
    echo "$0: Xorg did not start; its log:" >&2
    tail -n 30 "$work/Xorg.log" >&2 2>/dev/null || true
    exit 1
fi
export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# A mode of its own for each monitor (a plain 60 Hz timing; the dummy driver
# accepts any), then the monitors left to right.
layout=()
previous=""
for index in "${!monitors[@]}"; do
    size=${monitors[$index]}
    w=${size%x*}
    h=${size#*x}
    name="blobmere-$size"
    output="DUMMY$index"
    clock=$(awk -v t=$(((w + 160) * (h + 45))) 'BEGIN { printf "%.2f", t * 60 / 1000000 }')
    timeout 20 xrandr --newmode "$name" "$clock" "$w" $((w + 16)) $((w + 112)) $((w + 160)) \
        "$h" $((h + 3)) $((h + 6)) $((h + 45)) 2>/dev/null || true
    timeout 20 xrandr --addmode "$output" "$name"
    layout+=(--output "$output" --mode "$name")
    if [ -z "$previous" ]; then layout+=(--pos 0x0); else layout+=(--right-of "$previous"); fi
    previous=$output
done
timeout 20 xrandr "${layout[@]}"

active=$(timeout 20 xrandr --listactivemonitors | sed -n 's/^Monitors: //p')
if [ "$active" != "${#monitors[@]}" ]; then
    echo "$0: xrandr made $active monitors instead of ${#monitors[@]}" >&2
    timeout 20 xrandr --listactivemonitors >&2 || true
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
