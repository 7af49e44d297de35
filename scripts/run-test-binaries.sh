#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# run-test-binaries.sh DIR: runs every test program of the build in DIR whole, as one process
# each, which ctest (one process per suite) never does: a case that leans on what another
# left behind fails here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/${1:-build}"
failed=()
for program in "$dir"/bin/test_*; do
    # The logs of an earlier run lie beside the programs.
    [ -x "$program" ] || continue
    if ! QT_QPA_PLATFORM=offscreen "$program" --gtest_brief=1 > "$program.whole.log" 2>&1; then
        failed+=("$(basename "$program")")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed when run whole: ${failed[*]} (see bin/*.whole.log)" >&2
    exit 1
fi
echo "every test program passed run whole"
