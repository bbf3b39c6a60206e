#!/usr/bin/env bash
# Builds the libFuzzer programs and runs each for SECONDS (default 600), seeded from
# fuzz/corpus/TARGET. A crashing input is written to fuzz/regressions/ (commit it: the unit
# tests replay every file there). Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# SL_FUZZ_SEED=N fixes libFuzzer's random seed, so a short run repeats itself.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(ini save grid tables script)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
mkdir -p fuzz/regressions
status=0
for t in "${targets[@]}"; do
  work=build/fuzz-corpus/$t
  mkdir -p "$work"
  echo "== fuzz_$t for ${secs}s"
  # The save and INI readers take files up to 1 MiB and call anything larger damage: their
  # inputs reach one byte beyond that (libFuzzer's own limit would stay at a few kilobytes).
  max_len=()
  [[ $t == ini || $t == save ]] && max_len=(-max_len=1048577)
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "build/fuzz/fuzz/fuzz_$t" ${SL_FUZZ_SEED:+-seed="$SL_FUZZ_SEED"} -max_total_time="$secs" "${max_len[@]}" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="fuzz/regressions/$t-" "$work" "fuzz/corpus/$t" 2>"build/fuzz-$t.log"; then
    echo "fuzz_$t found a failing input:"; tail -n 40 "build/fuzz-$t.log"; status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec' "build/fuzz-$t.log" | sed 's/^/   /'
done
exit $status
