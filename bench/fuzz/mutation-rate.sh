#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a fuzz target costs once its corpus is loaded: the executions per second of processor
# time in the mutation phase, from libFuzzer's INITED line (the corpus read and run once) to
# the end of the run. The corpus phase runs the larger inputs of the corpus, one each, and says
# little about the target.
#
#   bench/fuzz/mutation-rate.sh SECONDS FUZZER [FLAG...] [-- FUZZER [FLAG...]]...
#       Each FUZZER is a libFuzzer program (build-fuzz/bin/fuzz_TARGET, as scripts/fuzz.sh
#       builds it) with its flags (-max_len=12288 for paradox, -max_len=4096 for dbase, as
#       fuzz.sh gives them) and its corpus folders last, read and never written: new inputs go
#       to a folder of the run's own, so that every FUZZER starts from the same inputs. All
#       run at once, one process each, for SECONDS seconds; pin them with taskset to give each
#       a processor of its own. Prints, for each, the executions and processor seconds of its
#       mutation phase, their ratio, and the coverage at the end (cov: edges, ft: features).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 SECONDS FUZZER [FLAG...] [-- FUZZER [FLAG...]]..." >&2
    exit 2
fi
seconds=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
ticks=$(getconf CLK_TCK)

# Processor seconds (user and system) of a running process, in milliseconds.
cpu_ms() {
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%d", ($12 + $13) * 1000 / t }' "/proc/$1/stat"
}

# The second line of bash's times: the children's user and system time, in milliseconds.
times_ms() {
    awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t * 1000 }' "$1"
}

runs=0
start_one() { # FUZZER FLAG... CORPUS...
    runs=$((runs + 1))
    local dir=$work/$runs
    mkdir -p "$dir/new"
    printf '%s\n' "$*" >"$dir/command"
    local fuzzer=$1 flags=() folders=()
    shift
    for arg in "$@"; do
        if [[ $arg == -* ]]; then flags+=("$arg"); else folders+=("$arg"); fi
    done
    (
        # libFuzzer writes what it finds into the first folder: the run's own.
        "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
            -rss_limit_mb=2048 "${flags[@]}" "$dir/new" "${folders[@]}" >"$dir/log" 2>&1 &
        echo $! >"$dir/pid"
        status=0
        wait $! || status=$?
        times >"$dir/cpu"
        exit "$status"
    ) &
    echo $! >"$dir/shell"
}

args=()
for arg in "$@" --; do
    if [ "$arg" = -- ]; then
        [ ${#args[@]} -gt 0 ] && start_one "${args[0]}" "${args[@]:1}"
        args=()
    else
        args+=("$arg")
    fi
done

# Each run's INITED: the executions and processor time of its corpus phase.
for k in $(seq "$runs"); do
    dir=$work/$k
    until [ -s "$dir/pid" ]; do sleep 0.05; done
    pid=$(cat "$dir/pid")
    until grep -q 'INITED' "$dir/log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if ms=$(cpu_ms "$pid" 2>/dev/null); then
        echo "$ms" >"$dir/inited-cpu"
    fi
done
status=0
for k in $(seq "$runs"); do
    wait "$(cat "$work/$k/shell")" || status=$?
done

for k in $(seq "$runs"); do
    dir=$work/$k
    inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$dir/log" | head -n 1)
    total=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -n 1)
    if [ -z "$inited" ] || [ -z "$total" ] || [ ! -s "$dir/inited-cpu" ]; then
        echo "$(cat "$dir/command"): no mutation phase measured (see its log below)" >&2
        tail -n 20 "$dir/log" >&2
        status=1
        continue
    fi
    before=$(cat "$dir/inited-cpu")
    after=$(times_ms "$dir/cpu")
    executions=$((total - inited))
    cpu=$((after - before))
    echo "$(cat "$dir/command")"
    echo "  corpus phase: $inited executions, $((before / 1000)).$(printf '%03d' $((before % 1000))) s of processor time"
    echo "  mutation phase: $executions executions, $((cpu / 1000)).$(printf '%03d' $((cpu % 1000))) s of processor time," \
        "$((executions * 1000 / (cpu > 0 ? cpu : 1))) a processor second; at the end $coverage"
done
exit "$status"
