#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz.sh TARGET SECONDS [FLAG...]: builds the libFuzzer targets with clang into build-fuzz/ and runs
# TARGET (paradox, dbase, dde_frame, wordbasic, title_list, readback_xml) for SECONDS seconds, starting from
# its seed corpus (made by code) and the corpus that earlier runs grew. Inputs that crash, leak
# or hang land in build-fuzz/fuzz/artifacts/TARGET/. The last lines give the executions
# (stat::number_of_executed_units) and the coverage (cov: edges, ft: features).
# FLAGs go to libFuzzer after the script's own (a later flag wins: -timeout=120 on a loaded
# machine). JOBS sets the build's parallel jobs (default: all processors).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [FLAG...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
case $target in
paradox | dbase | dde_frame | wordbasic | title_list | readback_xml) ;;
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
artifacts=$build/fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
cd "$build/fuzz"
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$@" "$corpus" "$build/fuzz/seeds/$target"
