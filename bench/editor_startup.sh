#!/usr/bin/env bash
# Times the real editor from its start until its frame window is mapped on
# an X server (Xvfb), over several runs, and prints the median in ms.
# Usage: bench/editor_startup.sh PATH/TO/zrt770-editor [RUNS]
set -euo pipefail
editor=$(realpath "$1")
runs=${2:-15}
command -v xdotool >/dev/null || { echo "editor_startup: xdotool is needed (apt-get install xdotool)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
editor=$1; runs=$2; cd "$3"
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$editor" >/dev/null 2>&1 &
  pid=$!
  # Poll (xdotool's own --sync waits half a second between looks).
  until xdotool search --onlyvisible --name "ZRT770 ARBITRARY WAVEFORM DATA" >/dev/null 2>&1; do
    # An editor that ended without showing its frame would be waited for forever.
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0; wait "$pid" || status=$?
      echo "editor_startup: the editor ended (status $status) before its frame was mapped" >&2; exit 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
  kill "$pid"; wait "$pid" 2>/dev/null || true
done
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/measure.sh" "$editor" "$runs" "$work" > "$work/times"
sort -n "$work/times" | awk '{a[NR]=$1} END {printf "editor start to mapped frame: median %d ms, min %d ms, max %d ms over %d runs\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
