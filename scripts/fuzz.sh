#!/usr/bin/env bash
# Fuzzes one target for a while: scripts/fuzz.sh TARGET [SECONDS [LIBFUZZER OPTION...]]
# (60 seconds by default; options such as -max_len=65536 go to the fuzzer as they stand, after
# and so above the script's own).
#
# TARGET is the name of <folder>/fuzz/TARGET_fuzz.cpp. It is built with clang and libFuzzer,
# AddressSanitizer and UBSan in build/fuzz, and run on a working copy of its seeds in
# build/fuzz/runs/TARGET/corpus/, which keeps what the fuzzer adds from run to run. Each
# input may take 10 seconds and the process 2048 MB of memory. The run stops at the first
# crash, leak, time-out or running out of memory, and that input is copied into the target's
# findings/ folder as <kind>-<first 8 digits of its SHA-1>, where the test build replays it
# from then on; the script then exits 1.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS [LIBFUZZER OPTION...]]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
sources=(*/fuzz/"$target"_fuzz.cpp)
if [ ! -f "${sources[0]}" ]; then
  echo "no fuzz target $target: there is no <folder>/fuzz/${target}_fuzz.cpp" >&2
  exit 2
fi
inputs=$(dirname "${sources[0]}")/$target

scripts/setup.sh
scripts/setup.sh scripts/fuzz-packages.txt
build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j4

run=$build/runs/$target
rm -rf "$run/artifacts" "$run/tmp"
mkdir -p "$run/corpus" "$run/artifacts" "$run/tmp"
cp -n "$inputs"/corpus/* "$run/corpus/"
export QT_QPA_PLATFORM=offscreen TMPDIR=$PWD/$run/tmp UBSAN_OPTIONS=print_stacktrace=1
status=0
"$build/fuzzers/${target}_fuzz" "$run/corpus" -max_total_time="$seconds" -print_final_stats=1 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$PWD/$run/artifacts/" "$@" >"$run/log" 2>&1 || status=$?
grep -E '^#[0-9]+.*(INITED|DONE|pulse)|^Done|stat::number_of_executed_units|==ERROR|fuzz check failed|^SUMMARY' "$run/log" || true

for artifact in "$run"/artifacts/{crash,leak,timeout,oom}-*; do
  [ -f "$artifact" ] || continue
  name=$(basename "$artifact" | cut -d- -f1)-$(sha1sum "$artifact" | cut -c1-8)
  mkdir -p "$inputs/findings"
  cp "$artifact" "$inputs/findings/$name"
  echo "finding: $inputs/findings/$name (the whole report: $run/log)"
done
exit "$status"
