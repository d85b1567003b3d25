#!/usr/bin/env bash
# Fault figures of the saving path, measured on the real programs:
#  - kill -9 at random moments of a `convert` over a previous file, for a
#    file of one link (renamed into place) and a hard-linked one (written in
#    place): how often the target was not the old or the new file whole, how
#    many temporaries a killed save left, and how many the next save left;
#  - pairs of `plot` runs into one name at once: broken results, failures;
#  - the editor started with odd settings files (offscreen): still running
#    after its start, and its peak memory.
# Usage: bench/save_faults.sh BUILD_DIR [RUNS]   (BUILD_DIR e.g. build/release)
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-300}
tool="$build/src/cli/zrt770"
editor="$build/src/app/zrt770-editor"
work=$(mktemp -d)
export XDG_STATE_HOME="$work/state"  # the editor's recovery folder stays in the run's folder
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

"$tool" generate sine length=131072 -o a.dat
"$tool" generate square length=131072 -o b.dat

kill_runs() {  # $1: target, $2: "link" to hard-link it first
  local target=$1 broken=0 left=0 after=0 i delay
  cp a.dat "$target"
  [ "${2:-}" = link ] && ln -f "$target" "$target.twin"
  for ((i = 0; i < runs; i++)); do
    local src=a.dat
    ((i % 2)) && src=b.dat
    "$tool" convert "$src" "$target" &
    delay=$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.4f", rand() * 0.012 }')
    sleep "$delay"
    kill -9 $! 2>/dev/null
    wait $! 2>/dev/null
    cmp -s "$target" a.dat || cmp -s "$target" b.dat || broken=$((broken + 1))
    left=$((left + $(find . -maxdepth 1 -name ".$target.tmp-*" | wc -l)))
    "$tool" convert a.dat "$target"  # the next save removes stale temporaries
    after=$((after + $(find . -maxdepth 1 -name ".$target.tmp-*" | wc -l)))
  done
  echo "kill -9 ($target${2:+, hard-linked}): $runs runs, $broken targets not whole, $left temporaries left by the killed saves, $after left after the next save"
}
kill_runs single.dat
kill_runs linked.dat link

"$tool" generate dc ampl=0% length=1000 -o low.dat
pairs=45 broken=0 failed=0
"$tool" plot low.dat -o low.png && "$tool" plot a.dat -o a.png
for ((i = 0; i < pairs; i++)); do
  "$tool" plot low.dat -o same.png & p1=$!
  "$tool" plot a.dat -o same.png & p2=$!
  wait $p1 || failed=$((failed + 1))
  wait $p2 || failed=$((failed + 1))
  cmp -s same.png low.png || cmp -s same.png a.png || broken=$((broken + 1))
done
echo "two plots into one name: $pairs pairs, $broken broken results, $failed failed runs"

# The editor under Xvfb: each settings file in turn, the frame window looked
# for (10 s at most), its peak memory read, then File > Exit and OK.
cat >editor.sh <<'INNER'
editor=$1
start_editor() {  # $1: what the settings file is
  $editor >/dev/null 2>&1 &
  local pid=$! wid="" i
  for ((i = 0; i < 200; i++)); do
    wid=$(xdotool search --onlyvisible --name "ZRT770 ARBITRARY WAVEFORM DATA" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  local peak
  peak=$(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status" 2>/dev/null)
  if [ -n "$wid" ]; then
    xdotool windowfocus --sync "$wid" key alt+f sleep 0.3 key x sleep 0.5 key Return 2>/dev/null
    for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "editor with a settings file that is $1: $([ -n "$wid" ] && echo "window shown" || echo "NO WINDOW"), peak ${peak:-?} MiB"
}
rm -rf ZRT770.ini; mkdir ZRT770.ini; start_editor "a folder"
rm -rf ZRT770.ini; mkfifo ZRT770.ini; start_editor "a named pipe without a writer"
rm -rf ZRT770.ini; ln -s /dev/zero ZRT770.ini; start_editor "a link to /dev/zero"
rm -rf ZRT770.ini; truncate -s 256M ZRT770.ini; start_editor "a 256 MB file"
# A writable file is rewritten at Exit (this shows that Exit was reached) ...
rm -rf ZRT770.ini; printf 'Com Port :3\r\n' >ZRT770.ini; start_editor "writable, one line"
echo "  ... after Exit it holds $(wc -l <ZRT770.ini) lines"
# ... one the user may not write is not.
printf 'Com Port :3\r\nBaudrate :2\r\nToolbar :1\r\nStatusBar :1\r\n' >ZRT770.ini
before=$(md5sum <ZRT770.ini)
chmod 000 ZRT770.ini
if [ "$(id -u)" = 0 ]; then
  chmod 777 .
  cp "$XAUTHORITY" xauth && chmod 644 xauth
  export XAUTHORITY=$PWD/xauth
  editor="setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=$PWD $editor"
  start_editor "mode 000, root's, the editor run as nobody"
else
  start_editor "mode 000"
fi
chmod 600 ZRT770.ini
echo "  ... after Exit it is $([ "$(md5sum <ZRT770.ini)" = "$before" ] && echo unchanged || echo CHANGED)"
INNER
if [ -x "$editor" ] && command -v xdotool >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x800x24" bash editor.sh "$editor"
fi
