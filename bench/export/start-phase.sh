#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The start of `ddexport export`: from its exec to its connect to winword, and when it opened
# the table in that time, from strace's timestamps (only those calls are traced, so the run
# is barely slowed). With more than one build, their runs take turns, so that the figures of
# one run of this script compare.
#
#   bench/export/start-phase.sh DIR RUNS BIN...
#       DIR holds BIG.DB (bench_export write DIR N); each BIN is a build's bin/ folder with
#       ddexport and winword. Prints each run, and each build's median as a ratio of the
#       first one's. Needs strace.
set -euo pipefail
dir=$(realpath "$1")
runs=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

one_run() { # BIN N: prints "START OPENS..."
    local bin=$1 n=$2
    local runtime="$work/run-$n"
    mkdir -m 700 -p "$runtime" "$work/save"
    XDG_RUNTIME_DIR=$runtime "$bin/winword" --headless --save-dir "$work/save" &
    local winword=$!
    for _ in $(seq 500); do
        [ -S "$runtime/dde/WINWORD" ] && break
        sleep 0.02
    done
    XDG_RUNTIME_DIR=$runtime strace -f --seccomp-bpf -ttt -e trace=execve,openat,connect \
        -o "$work/trace" "$bin/ddexport" export BIG --work "$dir" --out "$work/out.docx" \
        >/dev/null 2>&1 || echo "ddexport failed" >&2
    kill "$winword"
    wait "$winword" 2>/dev/null || true
    rm -rf "$work/out.docx" "$work/save"
    awk '$2 ~ /^[0-9.]+$/ {
            if (t0 == "" && $3 ~ /^execve/) t0 = $2
            if ($3 ~ /^openat/ && /BIG\.DB/ && !/= -1/) opens = opens sprintf(" %.3f", $2 - t0)
            if ($3 ~ /^connect/ && /WINWORD/ && /= 0$/) { printf "%.3f%s\n", $2 - t0, opens; exit }
         }' "$work/trace"
}

declare -A starts
for n in $(seq "$runs"); do
    for bin in "$@"; do
        line=$(one_run "$bin" "$n")
        echo "$bin run $n: start to the link ${line%% *} s; BIG.DB opened at ${line#* } s"
        starts[$bin]+="${line%% *} "
    done
done
first=
for bin in "$@"; do
    median=$(tr ' ' '\n' <<<"${starts[$bin]}" | grep . | sort -n |
        awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    first=${first:-$median}
    echo "$bin: median start to the link $median s, $(awk -v m="$median" -v f="$first" \
        'BEGIN {printf "%.2f", m / f}')x the first build's"
done
