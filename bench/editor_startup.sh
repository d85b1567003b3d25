#!/usr/bin/env bash
# Times the real editor from its start until the X server maps its frame
# (Xvfb, no window manager), against a minimal Qt 6 main window with a
# six-menu menu bar, the two alternated round by round in one X server.
# The map is seen by a small X client of our own (map_wait), which listens
# for MapNotify instead of polling. Prints medians and their ratio.
# Usage: bench/editor_startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-21}
editor=$build/src/app/zrt770-editor
map_wait=$build/bench/map_wait
floor=$build/bench/minimal_frame
for p in "$editor" "$map_wait" "$floor"; do
  [ -x "$p" ] || { echo "editor_startup: $p is missing (build with -DZRT_BUILD_BENCH=ON)" >&2; exit 1; }
done
work=$(mktemp -d)
export XDG_STATE_HOME="$work/state"  # the editor's recovery folder stays in the run's folder
trap 'rm -rf "$work"' EXIT
cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
editor=$1; map_wait=$2; floor=$3; runs=$4; cd "$5"
mkdir -m 700 -p run; export XDG_RUNTIME_DIR=$PWD/run
exec 2>>programs.log  # the programs' own notes; map_wait's failures are repeated below
# One unmeasured start of each, so both find the same warm caches.
"$map_wait" "ZRT770 ARBITRARY WAVEFORM DATA" "$editor" >/dev/null
"$map_wait" "MINIMAL QT FRAME" "$floor" >/dev/null
for _ in $(seq "$runs"); do
  e=$("$map_wait" "ZRT770 ARBITRARY WAVEFORM DATA" "$editor")
  f=$("$map_wait" "MINIMAL QT FRAME" "$floor")
  echo "$e $f"
done
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/measure.sh" "$editor" "$map_wait" "$floor" "$runs" "$work" \
  > "$work/times" || { cat "$work/programs.log" >&2; exit 1; }
awk '
  { e[NR] = $1; f[NR] = $2; r[NR] = $1 / $2 }
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    n = NR
    printf "editor start to its frame'"'"'s MapNotify: median %.1f ms\n", median(e, n) / 1000
    printf "minimal Qt 6 QMainWindow with six menus:  median %.1f ms\n", median(f, n) / 1000
    printf "editor / minimal (median of per-round ratios): %.2f  (goal <= 1.25), %d rounds\n", median(r, n), n
  }' "$work/times"
