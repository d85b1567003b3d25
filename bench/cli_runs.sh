#!/usr/bin/env bash
# Times the real zrt770 program as a whole process, over many runs, against
# cat reading and writing the same files, and prints medians and ratios.
# The files live on a memory file system where there is one (/dev/shm), so
# that the disk's flush time (the saving path syncs every file it writes)
# does not hide the program's own time.
# Usage: bench/cli_runs.sh PATH/TO/zrt770 [RUNS]
set -euo pipefail
tool=$(realpath "$1")
runs=${2:-200}
base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/zrt770_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tool" generate noise length=131072 -o full.dat
"$tool" convert full.dat full.txt

# Median wall time in microseconds of `runs` runs of the command.
median_us() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    end=${EPOCHREALTIME/./}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

ms() { awk -v us="$1" 'BEGIN {printf "%.2f ms", us / 1000}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

cat_copy() { cat "$1" >"$2"; }

nothing=$(median_us /bin/true)
version=$(median_us "$tool" --version)
to_text=$(median_us "$tool" convert full.dat out.txt)
to_native=$(median_us "$tool" convert full.txt out.dat)
spectrum_csv=$(median_us "$tool" spectrum full.dat -o spectrum.csv)
measure_all=$(median_us "$tool" measure full.dat)
cat_native=$(median_us cat_copy full.dat copy.dat)
cat_text=$(median_us cat_copy full.txt copy.txt)

echo "zrt770 as a whole process, median of $runs runs, files in $base (full length: 131072 samples)"
echo "  /bin/true (the cost of starting any program):   $(ms "$nothing")"
echo "  zrt770 --version:                               $(ms "$version")"
echo "  convert native -> text:                         $(ms "$to_text")  = $(ratio "$to_text" "$cat_native") x cat of the native file"
echo "  convert text -> native:                         $(ms "$to_native")  = $(ratio "$to_native" "$cat_text") x cat of the text file"
echo "  spectrum of the full waveform -> CSV:           $(ms "$spectrum_csv")"
echo "  measure of the full waveform:                   $(ms "$measure_all")"
echo "  cat native file (512 KiB) to a new file:        $(ms "$cat_native")"
echo "  cat text file (1.0 MiB) to a new file:          $(ms "$cat_text")"
