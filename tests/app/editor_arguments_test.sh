#!/usr/bin/env bash
# The editor's command line: --help and --version print and exit 0 even
# without a display; an unknown option or a second FILE is a usage error;
# --recover without a record to recover says so in one line.
set -u
editor=$1
version=$2
fail=0
check() {  # what, expected status, command...
  local what=$1 want=$2
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || { echo "$what: exit $got, stderr: $(cat err.txt)"; fail=1; }
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
check "--help" 0 env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --help
head -1 out.txt | grep -qx 'Usage: zrt770-editor \[--recover | FILE\]' || { echo "--help printed: $(cat out.txt)"; fail=1; }
check "--version" 0 env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --version
[ "$(cat out.txt)" = "zrt770-editor $version" ] || { echo "--version printed: $(cat out.txt)"; fail=1; }
check "unknown option" 2 env QT_QPA_PLATFORM=offscreen "$editor" --frobnicate
grep -q "^zrt770-editor: unknown option '--frobnicate'" err.txt || { echo "unknown option: $(cat err.txt)"; fail=1; }
check "two files" 2 env QT_QPA_PLATFORM=offscreen "$editor" a.dat b.dat
check "--recover with FILE" 2 env QT_QPA_PLATFORM=offscreen "$editor" --recover a.dat
# Nothing to recover: one line and exit 1, before any window.
mkdir -m 700 "$work/run"
check "--recover, no record" 1 env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" XDG_STATE_HOME="$work/state" \
  "$editor" --recover
[ "$(wc -l <err.txt)" -eq 1 ] && grep -qx 'zrt770-editor: no unsaved work to recover' err.txt ||
  { echo "--recover without a record said: $(cat err.txt)"; fail=1; }
exit $fail
