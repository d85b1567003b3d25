#!/usr/bin/env bash
# Times the real zrt770 program as a whole process against anchors measured
# in the same run: /bin/true (starting any program), cat of the same bytes,
# and copy_rename (a C program doing the saving path's read, write of a
# temporary and rename without converting). Commands are alternated round
# by round; each figure is a median of per-round ratios, so a slower or
# busier moment of the machine hits both sides of a ratio alike.
# The files live on a memory file system where there is one (/dev/shm), so
# that the disk's flush time does not hide the program's own time.
# Usage: bench/cli_runs.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-200}
tool=$build/src/cli/zrt770
copy_rename=$build/bench/copy_rename
base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/zrt770_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tool" generate noise length=131072 -o full.dat
"$tool" convert full.dat full.txt
"$tool" convert full.dat full.wav
"$tool" convert full.dat full.npy
# An oscilloscope-like CSV: a time column and 17-digit numbers, 131072 rows.
awk 'BEGIN { srand(7); print "time (s),voltage (V)";
             for (i = 0; i < 131072; i++) printf "%.17g,%.17g\n", i / 1e6, (rand() * 2 - 1) * 7.5 }' > full.csv

# name -> command, in the order of the report
names=(true version cat_dat copy_dat to_text cat_txt copy_txt to_native cat_csv csv cat_wav wav cat_npy npy spectrum measure)
cmd_true() { /bin/true; }
cmd_version() { "$tool" --version >/dev/null; }
cmd_cat_dat() { cat full.dat >copy.dat; }
cmd_copy_dat() { "$copy_rename" full.dat copy.dat; }
cmd_to_text() { "$tool" convert full.dat out.txt; }
cmd_cat_txt() { cat full.txt >copy.txt; }
cmd_copy_txt() { "$copy_rename" full.txt copy.txt; }
cmd_to_native() { "$tool" convert full.txt out.dat; }
cmd_cat_csv() { cat full.csv >copy.csv; }
cmd_csv() { "$tool" convert full.csv out_csv.dat 2>/dev/null; }
cmd_cat_wav() { cat full.wav >copy.wav; }
cmd_wav() { "$tool" convert full.wav out_wav.dat; }
cmd_cat_npy() { cat full.npy >copy.npy; }
cmd_npy() { "$tool" convert full.npy out_npy.dat; }
cmd_spectrum() { "$tool" spectrum full.dat -o spectrum.csv; }
cmd_measure() { "$tool" measure full.dat >/dev/null; }

for n in "${names[@]}"; do "cmd_$n"; done  # warm the caches once
for _ in $(seq "$rounds"); do
  line=""
  for n in "${names[@]}"; do
    start=${EPOCHREALTIME/./}
    "cmd_$n"
    end=${EPOCHREALTIME/./}
    line+="$((end - start)) "
  done
  echo "$line"
done > times

awk -v rounds="$rounds" -v base="$base" '
  BEGIN { split("true version cat_dat copy_dat to_text cat_txt copy_txt to_native cat_csv csv cat_wav wav cat_npy npy spectrum measure", names, " ")
          for (i in names) col[names[i]] = i }
  { for (i = 1; i <= NF; i++) t[NR, i] = $i }
  function median(a, n,   i, j, x) {
    for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function med(name,   r, a) { for (r = 1; r <= NR; r++) a[r] = t[r, col[name]]; return median(a, NR) / 1000 }
  function ratio(name, anchor,   r, a) { for (r = 1; r <= NR; r++) a[r] = t[r, col[name]] / t[r, col[anchor]]; return median(a, NR) }
  function row(label, name, anchor, anchor_label, goal) {
    printf "  %-34s %7.2f ms = %5.2f x %s", label, med(name), ratio(name, anchor), anchor_label
    if (goal != "") printf "  (goal <= %s)", goal
    printf "\n"
  }
  END {
    printf "zrt770 as a whole process, %d rounds, files in %s (131072 samples; medians of per-round ratios)\n", NR, base
    printf "  %-34s %7.2f ms\n", "/bin/true:", med("true")
    row("zrt770 --version:", "version", "true", "/bin/true", "2")
    row("convert native -> text:", "to_text", "cat_dat", "cat of the native file", "2")
    row("", "to_text", "copy_dat", "copy_rename of it", "")
    row("convert text -> native:", "to_native", "cat_txt", "cat of the text file", "2")
    row("", "to_native", "copy_txt", "copy_rename of it", "")
    row("convert CSV (17 digits) -> native:", "csv", "cat_csv", "cat of the CSV file", "")
    printf "  %-34s %7.2f ms  (goal <= 10 ms)\n", "", med("csv")
    row("convert WAV -> native:", "wav", "cat_wav", "cat of the WAV file", "2")
    row("convert NumPy -> native:", "npy", "cat_npy", "cat of the NumPy file", "2")
    row("spectrum native -> CSV:", "spectrum", "cat_dat", "cat of the native file", "")
    printf "  %-34s %7.2f ms  (goal <= 30 ms)\n", "", med("spectrum")
    row("measure of the full waveform:", "measure", "cat_dat", "cat of the native file", "")
    printf "  anchors: cat native %.2f ms, text %.2f ms, CSV %.2f ms, WAV %.2f ms, NumPy %.2f ms; copy_rename native %.2f ms, text %.2f ms\n",
      med("cat_dat"), med("cat_txt"), med("cat_csv"), med("cat_wav"), med("cat_npy"), med("copy_dat"), med("copy_txt")
  }' times
