#!/usr/bin/env bash
# Reads the Debian package back with dpkg-deb: its control fields, the
# dependencies dpkg-shlibdeps computed, its contents, that no file in it holds
# a path of the machine that built it; then lintian.
# Usage: check_deb.sh DEB VERSION SOURCE_DIR
set -uo pipefail
deb=$1 version=$2 source=$3
id=org.zrt770.WaveformEditor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zrt770 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | sed -n 2p | grep -q . || fail "no long description"
# libqt6gui6 brings the X11 and offscreen platform plugins on Debian.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libzip4 libmatio11 libsndfile1 \
  libmuparser2v5 libfftw3-double3; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$tmp/contents"
modules=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zrt770
for f in usr/bin/zrt770 usr/bin/zrt770-editor $modules/zrt770-plot.so $modules/zrt770-mat.so $modules/zrt770-zip.so \
  $modules/zrt770-formula.so $modules/zrt770-sndfile.so $modules/zrt770-fftw.so usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
  usr/share/man/man1/zrt770.1.gz usr/share/man/man1/zrt770-editor.1.gz \
  usr/share/bash-completion/completions/zrt770 usr/share/doc/zrt770/changelog.gz usr/share/doc/zrt770/copyright; do
  grep -qx "./$f" "$tmp/contents" || fail "the package lacks /$f"
done
grep -v '^\./usr/' "$tmp/contents" | grep -q . && fail "files outside /usr: $(grep -v '^\./usr/' "$tmp/contents")"

dpkg-deb --extract "$deb" "$tmp/root"
for f in "$tmp"/root/usr/share/man/man1/*.gz; do gunzip "$f"; done
hits=$(grep -rlF "$source" "$tmp/root")
[ -z "$hits" ] || fail "build paths in: $hits"
file "$tmp/root/usr/bin/zrt770" | grep -q ', stripped' || fail "zrt770 is not stripped"

# The copyright file: Debian's machine-readable format, the project's licence.
copyright=$tmp/root/usr/share/doc/zrt770/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file does not name GPL-3+"
cmp -s "$source/data/debian/copyright" "$copyright" || fail "the installed copyright file differs from data/debian/copyright"

# The MATLAB file module: the installed tool finds it in its library folder,
# and says so plainly when it is missing or of another version.
tool=$tmp/root/usr/bin/zrt770
module=$tmp/root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zrt770/zrt770-mat.so
if "$tool" generate sine length=100 -o "$tmp/w.mat" 2>"$tmp/mat.err" && "$tool" info "$tmp/w.mat" | grep -qx 'format: mat'; then
  mv "$module" "$tmp/zrt770-mat.so.kept"
  said=$("$tool" info "$tmp/w.mat" 2>&1)
  [[ $said == "zrt770: $tmp/w.mat: cannot find the MATLAB file module zrt770-mat.so "* ]] ||
    fail "without its module .mat files are refused so: $said"
  printf 'struct t { int version; void *a, *b, *c; };\nstatic const struct t table = {2, 0, 0, 0};\n%s\n' \
    'const struct t *zrt770_mat_entry(int v) { (void)v; return &table; }' | cc -shared -fPIC -x c - -o "$module"
  said=$("$tool" info "$tmp/w.mat" 2>&1)
  [[ $said == *"zrt770-mat.so is of version 2, this program needs 1" ]] ||
    fail "a module of another version is refused so: $said"
else
  fail "the installed zrt770 cannot write and read a .mat file: $(cat "$tmp/mat.err")"
fi

# Debian's own package checker (its copyright-format checks included).
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
  { grep -v '^running with root' "$tmp/lintian.log" >&2; fail "lintian"; }

[ $failures -eq 0 ] && echo "package $deb: all checks passed"
exit $((failures > 0))
