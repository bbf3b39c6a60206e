#!/usr/bin/env bash
# The long runs of the reliability tests: thousands of kills mid-play and many more random
# sessions than CI runs, built with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (the dev preset). Usage:
#   scripts/soak.sh                      # 2000 kills, 40000 random sessions
#   SL_CRASH_KILLS=10000 SL_RANDOM_SESSIONS=200000 SL_RANDOM_ACTIONS=60 scripts/soak.sh
#   SL_SOAK_PRESET=release scripts/soak.sh   # faster, without the sanitizers
# Other knobs: SL_CRASH_SERIES (kills per save directory, 50 here: later in the game saves are
# rarer and each kill takes longer), SL_CRASH_SEED (other kill moments), SL_RANDOM_SEED=N (one
# session only).
# A failing random session prints its seed and leaves random-play-SEED/ (its script and the save
# it started from) in build/PRESET/soak/, ready for `second-look --headless --script`.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SL_SOAK_PRESET:-dev}
export SL_CRASH_KILLS=${SL_CRASH_KILLS:-2000}
export SL_CRASH_SERIES=${SL_CRASH_SERIES:-50}
export SL_RANDOM_SESSIONS=${SL_RANDOM_SESSIONS:-40000}
export SL_RANDOM_ACTIONS=${SL_RANDOM_ACTIONS:-30}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target reliability_tests second-look
bin=$PWD/build/$preset/tests/reliability_tests
work=build/$preset/soak
mkdir -p "$work"
cd "$work"

status=0
echo "== crash safety: $SL_CRASH_KILLS kills"
"$bin" --gtest_filter='CrashSafety.*' || status=1

# The random sessions are dealt out over eight shards; run them side by side.
jobs=${SL_SOAK_JOBS:-$(nproc)}
echo "== random play: $SL_RANDOM_SESSIONS sessions of $SL_RANDOM_ACTIONS actions, $jobs at a time"
pids=()
for shard in 0 1 2 3 4 5 6 7; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  "$bin" --gtest_filter="Shard/RandomPlay.InvariantsHoldAfterEveryFrame/$shard" >"random-$shard.log" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "shard $i failed:"; grep -v '^\[' "random-$i.log" | head -n 80
  fi
  grep '^random play' "random-$i.log" || true
done

echo "== bad input, interoperability, links and paths"
"$bin" --gtest_filter='BadSave.*:BadContent.*:Interop.*:Links.*:Paths.*:RandomPlayTrace.*' | grep -E '^\[  (PASSED|FAILED|SKIPPED)' || status=1
exit $status
