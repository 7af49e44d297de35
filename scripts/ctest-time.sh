#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# ctest-time.sh OLD_BUILD NEW_BUILD [ROUNDS] [PARALLEL]: runs the tests of two build trees one
# after the other, in turns, ROUNDS times (2 unless told), each with ctest --parallel PARALLEL (4
# unless told): once every test of each tree, once only the tests of the suites that both trees
# have (a test's suite is its name up to the first dot: a tree may run a suite's cases as one
# test or as one test each). Prints each run's wall time, then the median of each and the new tree's time as a
# ratio of the old one's. The machine's load moves every figure: compare only figures of one
# run of this script.
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
rounds=${3:-2}
parallel=${4:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "NUMBER NAME" of each test of a tree.
listed() { ctest --test-dir "$1" -N 2>/dev/null | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p'; }
listed "$old" >"$work/old.list"
listed "$new" >"$work/new.list"
suites() { cut -d' ' -f2 "$1" | cut -d. -f1 | sort -u; }
comm -12 <(suites "$work/old.list") <(suites "$work/new.list") >"$work/common"
# ctest's -I form: 0,0,0 then the numbers of the tests to run.
numbers() { awk 'NR == FNR { keep[$1]; next } { split($2, part, "."); if (part[1] in keep) print $1 }' \
    "$work/common" "$1" | paste -sd, | sed 's/^/0,0,0,/'; }
echo "tests: old $(wc -l <"$work/old.list"), new $(wc -l <"$work/new.list"), suites in both $(wc -l <"$work/common")"

# Runs one ctest and appends its wall time to the file named by its label.
run() {
    local label=$1 dir=$2; shift 2
    local log="$work/$label.log"
    ctest --test-dir "$dir" --parallel "$parallel" "$@" >"$log" 2>&1 || true
    local wall failed
    wall=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec$/\1/p' "$log")
    failed=$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' "$log")
    echo "$wall" >>"$work/$label"
    printf '%-12s %8s s  %s failed\n' "$label" "$wall" "${failed:-?}"
}
for round in $(seq "$rounds"); do
    echo "round $round"
    # Turns swap each round, so that neither tree always runs first.
    if [ $((round % 2)) = 1 ]; then order="old new"; else order="new old"; fi
    for tree in $order; do
        dir=$old; [ "$tree" = new ] && dir=$new
        run "$tree-all" "$dir"
        run "$tree-common" "$dir" -I "$(numbers "$work/$tree.list")"
    done
done

median() { sort -n "$work/$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for set in all common; do
    o=$(median "old-$set") n=$(median "new-$set")
    awk -v set="$set" -v o="$o" -v n="$n" \
        'BEGIN { printf "%-7s median old %6.1f s, new %6.1f s, new/old %.2f\n", set, o, n, n / o }'
done
