# Sourced by the tests that run on an X display of their own: a private
# Xvfb of 1280 x 1024 and the one program that runs on it (a window manager,
# a compositor; its pid in display_client), both ended by stop_display.
# Needs $work, a scratch folder.
xvfb=""
display_client=""
stop_display() {
  [ -n "$display_client" ] && kill "$display_client" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  display_client=""
  xvfb=""
}

# Starts Xvfb on a display number it picks itself (other servers may start
# at the same time) and exports DISPLAY; fails when the server ends before
# it takes connections.
start_xvfb() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  # Xvfb writes the number and a newline once it takes connections: a
  # number read before its newline may be cut short.
  for _ in $(seq 300); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; kill -0 $xvfb 2>/dev/null || return 1; sleep 0.1; done
  [ "$(wc -l <"$work/display")" -ge 1 ] && kill -0 $xvfb 2>/dev/null || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
}
