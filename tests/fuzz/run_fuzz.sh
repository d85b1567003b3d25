#!/bin/sh
# run_fuzz.sh TARGET SECONDS CORPUS WORK: runs the libFuzzer program TARGET
# for SECONDS on its seed corpus CORPUS (new inputs go to WORK), then prints
# one line of its final coverage, also kept in WORK.coverage. Exits with
# the fuzzer's status; on a finding (a crash, a broken property, an input
# that runs over 60 s) the end of its log follows.
set -u
target=$1 seconds=$2 corpus=$3 work=$4
name=$(basename "$target")
log="$work.log"
mkdir -p "$work"
"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=60 -print_final_stats=1 \
  -artifact_prefix="$work." \
  "$work" "$corpus" >"$log" 2>&1
status=$?
# libFuzzer's last status line (#runs ... cov: N ft: N corp: N/Nb ...).
last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
figure() { echo "$last" | sed -n "s/.* $1: \([0-9]*\).*/\1/p"; }
runs=$(echo "$last" | sed -n 's/^#\([0-9]*\).*/\1/p')
corpus_size=$(echo "$last" | sed -n 's/.* corp: \([0-9]*\).*/\1/p')
new=$(sed -n 's/^stat::new_units_added: *//p' "$log")
if [ $status -eq 0 ]; then outcome="no finding"; else
  outcome="FINDING (exit $status, input $(ls "$work".crash-* "$work".timeout-* "$work".oom-* 2>/dev/null | tail -n 1), log $log)"
fi
line=$(printf 'fuzz %-22s cov %5s  ft %6s  corpus %5s  new %5s  runs %9s in %ss: %s' "$name" \
  "$(figure cov)" "$(figure ft)" "$corpus_size" "${new:-?}" "$runs" "$seconds" "$outcome")
echo "$line" | tee "$work.coverage"
[ $status -eq 0 ] || tail -n 60 "$log"
exit $status
