#!/usr/bin/env bash
# Runs the Wayland check on a compositor of its own: weston's X11 backend on a
# private Xvfb display (the nested output takes xdotool's pointer and keys),
# with a GNOME-like session and no QT_QPA_PLATFORM. Then starts the editor
# with Qt's Wayland plugin hidden (in a private mount namespace). Exits 77
# (skipped) with a message where no compositor can be started.
set -u
check=$1
editor=$2
skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb weston xdotool scrot; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
work=$(mktemp -d)
. "$(dirname "$0")/private_display.sh"
trap 'stop_display; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket=zrt770-wayland
# An output smaller than the frame's 1024 x 768, without weston's panel.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$work/weston.ini"

# One attempt: an X display of our own, weston's window on it, its socket up
# and its shell client started.
start_compositor() {
  start_xvfb || return 1
  weston --backend=x11-backend.so --use-pixman --width=900 --height=650 --socket=$socket \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  display_client=$!
  for _ in $(seq 300); do
    kill -0 $display_client 2>/dev/null || return 1
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q 'weston-desktop-shell' "$work/weston.log" && { sleep 1; return 0; }
    sleep 0.1
  done
  return 1
}

started=0
for _ in 1 2 3; do
  if start_compositor; then started=1; break; fi
  stop_display
done
[ $started -eq 1 ] || skip "no weston compositor could be started: $(cat "$work/xvfb.log" "$work/weston.log")"

# The pointer enters the compositor's window from outside (it follows the
# X pointer only from an enter on).
xdotool mousemove 1200 1000 sleep 0.2 mousemove 890 640 sleep 0.2 >/dev/null 2>&1

session=(env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
         WAYLAND_DISPLAY=$socket)
fail=0
cd "$work"
# No EGL driver: the windows draw into shared memory all the same, and Mesa's
# driver, unloaded at exit, would leave LeakSanitizer an unnamed module.
"${session[@]}" WAYLAND_DEBUG=client ZRT_WAYLAND_LOG="$work/protocol.log" __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null \
  "$check" 2>"$work/protocol.log" || {
  fail=1
  echo "--- the check's messages:"
  grep -v '^\[' "$work/protocol.log" | tail -n 40
}

# Without Qt's Wayland plugin: the platform plugins' folder seen through a
# private mount holds every plugin but Wayland's.
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)/platforms
mkdir "$work/platforms"
for plugin in "$plugins"/*.so; do
  case $(basename "$plugin") in libqwayland-*) ;; *) cp "$plugin" "$work/platforms/" ;; esac
done
without_plugin=(unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' hide "$work/platforms" "$plugins")
if ! "${without_plugin[@]}" true 2>/dev/null; then
  echo "NOTE: the cases without Qt's Wayland plugin were left out (no private mount namespace here)"
  exit $fail
fi
# Left to choose, the editor takes X11 (XWayland) without a word.
"${session[@]}" "${without_plugin[@]}" "$editor" >"$work/fallback.out" 2>"$work/fallback.err" &
fallback=$!
shown=0
for _ in $(seq 100); do
  xdotool search --class zrt770-editor >/dev/null 2>&1 && { shown=1; break; }
  kill -0 $fallback 2>/dev/null || break
  sleep 0.1
done
kill $fallback 2>/dev/null  # the editor itself: every step above execs the next
wait $fallback 2>/dev/null
if [ $shown -ne 1 ] || [ -s "$work/fallback.err" ]; then
  echo "without the plugin the editor did not start on X11 silently (shown: $shown): $(cat "$work/fallback.err")"
  fail=1
fi
# Asked for Wayland by name: one line, exit 1.
expected="zrt770-editor: cannot start on Wayland: Qt's Wayland platform plugin is not installed; install qt6-wayland (or unset QT_QPA_PLATFORM to use X11)"
"${session[@]}" QT_QPA_PLATFORM=wayland "${without_plugin[@]}" "$editor" >"$work/named.out" 2>"$work/named.err"
code=$?
if [ $code -ne 1 ] || [ "$(cat "$work/named.err")" != "$expected" ] || [ -s "$work/named.out" ]; then
  echo "QT_QPA_PLATFORM=wayland without the plugin: exit $code, stderr: $(cat "$work/named.err")"
  fail=1
fi
exit $fail
