#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz.sh TARGET SECONDS [FLAG...]: builds the libFuzzer targets with clang into build-fuzz/ and
# runs TARGET (paradox, dbase, dde_frame, wordbasic, title_list, readback_xml) for SECONDS
# seconds, starting from its seed corpus (made by code), the corpus kept in the repository
# (fuzz/corpus/) and the corpus that earlier runs grew. PROCESSES=N runs N fuzzing processes at
# once on the one corpus (each takes up what the others find); their logs are
# build-fuzz/fuzz/logs/TARGET-DATE-K.log. Inputs that crash, leak or hang land in
# build-fuzz/fuzz/artifacts/TARGET/. The last lines give the executions of all processes, in
# all, per second and per second of processor time, and the coverage (cov: edges, ft:
# features). The table targets take inputs of up to 12 KiB (Paradox: what a table with a memo in
# a 4 KiB block of its own needs) and 4 KiB (dBASE: a header and seven memo blocks of 512 bytes;
# a dBASE record can be two bytes, and each value read costs). FLAGs go to libFuzzer after the
# script's own (a later flag wins: -timeout=120 on a loaded machine, -max_len=65536). JOBS sets
# the build's parallel jobs.
#
# fuzz.sh TARGET keep: merges what the runs found into fuzz/corpus/TARGET, minimised (only inputs
# that add coverage stay), for the repository and the tests that replay it.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [FLAG...] | $0 TARGET keep" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
case $target in
paradox) limits=(-max_len=12288) ;;
dbase) limits=(-max_len=4096) ;;
dde_frame | wordbasic | title_list | readback_xml) limits=() ;;
*)
    echo "$0: unknown target $target (paradox, dbase, dde_frame, wordbasic, title_list, readback_xml)" >&2
    exit 2
    ;;
esac
mkdir -p "$build"
# Runs of several targets may start together: one builds at a time.
(
    flock 9
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DDDEXPORT_FUZZ=ON -DDDEXPORT_TESTS=OFF \
        -DDDEXPORT_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target "fuzz_$target" dd_fuzz_seeds
    fresh=$(mktemp -d "$build/seeds.XXXXXX")
    "$build/bin/dd_fuzz_seeds" "$fresh"
    mkdir -p "$build/fuzz/seeds"
    rm -rf "$build/fuzz/seeds/$target"
    mv "$fresh/$target" "$build/fuzz/seeds/$target"
    rm -rf "$fresh"
) 9>"$build/.build.lock"
corpus=$build/fuzz/corpus/$target
kept=$top/fuzz/corpus/$target
artifacts=$build/fuzz/artifacts/$target
logs=$build/fuzz/logs
mkdir -p "$corpus" "$artifacts" "$logs" "$kept"
cd "$build/fuzz"
if [ "$seconds" = keep ]; then
    merged=$(mktemp -d "$build/fuzz/merged.XXXXXX")
    "$build/bin/fuzz_$target" -merge=1 "${limits[@]}" "$merged" "$kept" "$corpus" \
        "$build/fuzz/seeds/$target"
    rm -rf "$kept"
    mv "$merged" "$kept"
    echo "$target: $(find "$kept" -type f | wc -l) inputs, $(du -sk "$kept" | cut -f1) KiB kept in fuzz/corpus/$target"
    exit 0
fi
processes=${PROCESSES:-1}
# A smaller quarantine than AddressSanitizer's 256 MiB, so that many processes fit in memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
# Each run's logs keep their start in the name, so that a later run does not overwrite them.
run=$target-$(date -u +%Y%m%d-%H%M%S)
pids=()
for k in $(seq "$processes"); do
    (
        status=0
        "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
            -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "${limits[@]}" "$@" "$corpus" \
            "$kept" "$build/fuzz/seeds/$target" >"$logs/$run-$k.log" 2>&1 || status=$?
        # The processor time the process had: on a shared machine, a rate per second of it says
        # more about the target than one per second of the clock.
        times >"$logs/$run-$k.cpu"
        exit "$status"
    ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
done
executions=0
cpu=0
for k in $(seq "$processes"); do
    tail -n 3 "$logs/$run-$k.log" | grep -v '^stat' || true
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$run-$k.log")
    executions=$((executions + ${units:-0}))
    # The second line of times: the fuzzer's user and system time ("1m2.500s 0m0.250s").
    cpu=$((cpu + $(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t * 1000 }' "$logs/$run-$k.cpu")))
done
grep -h 'DONE\|cov:' "$logs/$run-1.log" | tail -n 1
echo "$target: $executions executions by $processes processes in $seconds s ($((executions / seconds)) a second;" \
    "$((cpu / 1000)) s of processor time, $((executions * 1000 / (cpu > 0 ? cpu : 1))) a processor second)"
exit "$status"
