#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree with the
# desktop's own tools: desktop-file-validate, appstreamcli, man,
# update-mime-database with xdg-mime, and bash-completion.
# Usage: check_install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
id=org.zrt770.WaveformEditor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; exit 1; }
usr=$tmp/root/usr
share=$usr/share

for f in bin/zrt770 bin/zrt770-editor \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
  share/man/man1/zrt770.1.gz share/man/man1/zrt770-editor.1.gz \
  share/bash-completion/completions/zrt770 share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=zrt770-editor %f' "$share/applications/$id.desktop" || fail "desktop entry Exec"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
  { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }

[ "$("$usr/bin/zrt770" --version)" = "zrt770 $version" ] || fail "installed zrt770 --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/zrt770-editor" --version)" = "zrt770-editor $version" ] ||
  fail "installed zrt770-editor --version"
# `plot` finds its drawing module in the installed tree.
"$usr/bin/zrt770" generate sine length=100 -o "$tmp/plotted.dat" &&
  QT_QPA_PLATFORM=offscreen "$usr/bin/zrt770" plot "$tmp/plotted.dat" -o "$tmp/plotted.png" || fail "installed zrt770 plot"
file -b "$tmp/plotted.png" | grep -q "^PNG image data" || fail "installed zrt770 plot wrote no PNG"
# Formulas, WAV files and NumPy archives find their modules there too.
"$usr/bin/zrt770" generate formula 'sin(2*pi*x)' length=100 -o "$tmp/formula.wav" &&
  "$usr/bin/zrt770" convert "$tmp/formula.wav" "$tmp/formula.npz" &&
  "$usr/bin/zrt770" info "$tmp/formula.npz" | grep -qx 'format: npz' || fail "installed zrt770 formula, WAV and .npz"

for page in zrt770 zrt770-editor; do
  warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >"$tmp/$page.txt")
  [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
  grep -q "^NAME" "$tmp/$page.txt" || fail "man -l $page gives no page"
done
# Every command and option the program has is in the manual page.
long_options() { "$usr/bin/zrt770" "$@" --help | grep -oE '^ +(-[a-z],)?--[a-z][a-z-]*' | sed 's/.*--/--/' | sort -u; }
commands=$("$usr/bin/zrt770" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF {print $1}')
for command in $commands; do
  grep -Eq "^ {7}$command( |$)" "$tmp/zrt770.txt" || fail "zrt770(1) does not describe $command"
  for option in $(long_options "$command"); do
    grep -q -- "$option" "$tmp/zrt770.txt" || fail "zrt770(1) does not mention $command $option"
  done
done

# The native file and the text data file get their types by content; any other
# .dat or .txt keeps the system's type.
cp -r /usr/share/mime "$tmp/mime"
cp "$share/mime/packages/$id.xml" "$tmp/mime/packages/"
XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime" || fail "update-mime-database"
"$usr/bin/zrt770" generate sine length=100 -o "$tmp/wave.dat" || fail "generate"
"$usr/bin/zrt770" convert "$tmp/wave.dat" "$tmp/wave.txt" || fail "convert"
# Another program's binary .dat: fixed bytes (an LCG), as random bytes now
# and then carry some other type's magic (one run in a few dozen).
LC_ALL=C awk 'BEGIN { x = 1; for (i = 0; i < 4096; i++) { x = (75 * x + 74) % 65537; printf "%c", x % 256 } }' \
  >"$tmp/random.dat"
printf 'some notes\n' >"$tmp/notes.txt"
printf 'ZRT770 ARBITRARY' >"$tmp/short.dat"
mime_type() {
  env -u XDG_CURRENT_DESKTOP -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DESKTOP_SESSION \
    XDG_DATA_HOME="$tmp/nohome" XDG_DATA_DIRS="$tmp" xdg-mime query filetype "$1"
}
for pair in wave.dat=application/x-zrt770-waveform wave.txt=text/x-zrt770-text \
  random.dat=application/octet-stream notes.txt=text/plain short.dat=text/plain; do
  file=${pair%%=*} want=${pair#*=}
  got=$(mime_type "$tmp/$file")
  [ "$got" = "$want" ] || fail "xdg-mime gives $file the type '$got', not $want"
done

for option in $("$usr/bin/zrt770-editor" --help | grep -oE '^ +--[a-z][a-z-]*' | tr -d ' '); do
  grep -q -- "$option" "$tmp/zrt770-editor.txt" || fail "zrt770-editor(1) does not mention $option"
done

# Opening the file as a GLib file manager does (from the root folder) starts
# the installed editor from its entry with the file's absolute path, and the
# editor moves to the home folder. A wrapper records what the editor was
# given and its process id, then becomes the editor (offscreen).
mkdir -p "$tmp/gio/share/applications" "$tmp/gio/bin" "$tmp/home"
cp "$share/applications/$id.desktop" "$tmp/gio/share/applications/"
update-desktop-database "$tmp/gio/share/applications" || fail "update-desktop-database"
ln -s "$tmp/mime" "$tmp/gio/share/mime"
cat >"$tmp/gio/bin/zrt770-editor" <<'WRAPPER'
#!/bin/sh
printf '%s\n' "$GIO_LAUNCHED_DESKTOP_FILE" "$@" >"$REPORT.args"
echo $$ >"$REPORT.part" && mv "$REPORT.part" "$REPORT.pid"
QT_QPA_PLATFORM=offscreen exec "$EDITOR_BIN" "$@"
WRAPPER
chmod +x "$tmp/gio/bin/zrt770-editor"
(cd / && PATH="$tmp/gio/bin:$PATH" REPORT="$tmp/launched" EDITOR_BIN="$usr/bin/zrt770-editor" HOME="$tmp/home" \
  XDG_DATA_DIRS="$tmp/gio/share" XDG_DATA_HOME="$tmp/nohome" XDG_CONFIG_HOME="$tmp/nohome" \
  gio open "$tmp/wave.dat" >/dev/null 2>&1) || fail "gio open"
for _ in $(seq 300); do [ -f "$tmp/launched.pid" ] && break; sleep 0.1; done
editor_pid=$(cat "$tmp/launched.pid" 2>/dev/null)
want=$(printf '%s\n' "$tmp/gio/share/applications/$id.desktop" "$tmp/wave.dat")
[ "$(cat "$tmp/launched.args" 2>/dev/null)" = "$want" ] ||
  fail "gio open started '$(cat "$tmp/launched.args" 2>/dev/null)', not the editor's entry with the file"
if [ -n "$editor_pid" ]; then
  for _ in $(seq 300); do
    [ "$(readlink "/proc/$editor_pid/cwd")" = "$tmp/home" ] && break
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(readlink "/proc/$editor_pid/cwd")" = "$tmp/home" ] ||
    fail "the editor started from its entry works in '$(readlink "/proc/$editor_pid/cwd")', not the home folder"
  kill "$editor_pid" 2>/dev/null
  wait "$editor_pid" 2>/dev/null
fi

# Completion: subcommands, shapes, options.
complete_words() {
  bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _zrt770 zrt770 "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$share/bash-completion/completions/zrt770" "$@" 2>/dev/null | sort | tr '\n' ' '
}
check_completion() {
  local want=$1; shift
  local got; got=$(complete_words "$@")
  [ "$got" = "$want" ] || fail "completion of '$*' gives '$got', not '$want'"
}
check_completion "convert " zrt770 co
# Each command's options, as its --help lists them.
for command in $commands; do
  check_completion "$(long_options "$command" | tr '\n' ' ')" zrt770 "$command" --
done
check_completion "exp-fall exp-rise " zrt770 generate exp
check_completion "duty= " zrt770 generate square du
check_completion "--page-width " zrt770 plot w.dat --page
check_completion "19200 " zrt770 send w.dat --baud 1

[ $failures -eq 0 ] && echo "install tree: all checks passed"
exit $((failures > 0))
