#!/usr/bin/env bash
# The installed program's window on X11 under a window manager, as a user meets it: the icon,
# the caption and place whatever arguments it is given, a border that no drag moves or resizes,
# maximise and restore without a jump, and the place in device pixels when the layout is scaled.
# Run under with-x --wm.   installed_window_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
app=
trap '[ -z "$app" ] || kill "$app" 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

start() {  # start [ENV=VALUE...]: runs the installed program with arguments Qt would take
  env "$@" "$prefix/bin/gmvin" -title Wrong -qwindowtitle Wrong -geometry 200x100+0+0 -reverse \
    -style windows -platform offscreen >/dev/null 2>&1 &
  app=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Quendrax VIN Decoder$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "FAILED: the window did not appear"; exit 1; }
  sleep 0.3
}
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=; }

# "x,y wxh" of the client area, and the frame's top-left.
client() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x "," y " " w "x" h}'; }
frame_origin() {
  local extents left top
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
  left=${extents%%,*}
  top=$(echo "$extents" | cut -d, -f3 | tr -d ' ')
  client | awk -v l="$left" -v t="$top" '{split($1, p, ","); print p[1] - l "," p[2] - t}'
}
size() { client | cut -d' ' -f2; }
# Waits up to five seconds for COMMAND to succeed (the window manager answers in its own time).
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done; return 1; }
maximised() { xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }

start
check "caption, whatever the arguments" '"Quendrax VIN Decoder"' \
  "$(xprop -id "$window" _NET_WM_NAME | sed 's/.*= //')"
check "the program icon, 32 x 32" "Icon (32 x 32):" \
  "$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon (32 x 32):' | head -n 1)"
check "frame at 366,76" "366,76" "$(frame_origin)"
check "client area" "498x467" "$(size)"
check "no resize step a screen can hold" "yes" \
  "$(xprop -id "$window" WM_NORMAL_HINTS | grep -q 'resize increment: 30000 by 30000' && echo yes)"

# Dragging the bottom-right corner of the frame, then the bottom-left one, changes nothing.
before=$(client)
read -r x y <<<"$(client | awk '{split($1, p, ","); split($2, s, "x"); print p[1] + s[1], p[2] + s[2] + 2}')"
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + 30)) $((y + 30)) sleep 0.2 \
  mousemove $((x + 80)) $((y + 60)) sleep 0.2 mouseup 1
sleep 0.3
check "a drag of the corner leaves the window as it was" "$before" "$(client)"
xdotool mousemove $((x - 497)) "$y" mousedown 1 mousemove $((x - 560)) $((y + 60)) sleep 0.2 mouseup 1
sleep 0.3
check "a drag of the other corner too" "$before" "$(client)"

# Maximise and restore by double-clicks on the title bar: the window fills the screen, then
# comes back to its place and size.
read -r tx ty <<<"$(frame_origin | awk -F, '{print $1 + 250, $2 + 8}')"
xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
check "maximised" "yes" "$(wait_for maximised && echo yes)"
sleep 0.3
width=$(size | cut -dx -f1)
check "maximised to the screen's width" "yes" "$([ "$width" -ge 1270 ] && echo yes)"
xdotool mousemove 640 8 click --repeat 2 --delay 80 1
wait_for eval '! maximised' || true
sleep 0.3
check "restored where it was, no jump" "$before" "$(client)"
stop

# At 144 dots per inch the layout grows by half; the frame stays at 366,76 in device pixels.
start QT_FONT_DPI=144
check "frame at 366,76 at 144 dpi" "366,76" "$(frame_origin)"
check "client area at 144 dpi" "747x701" "$(size)"
stop

[ "$failures" -eq 0 ]
