#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh DIR [cmake options...]: configures and builds the tree into DIR, with warnings as
# errors, for the prefix /usr as a distribution builds it, so that scripts/package.sh can make
# the package of any such build (a later -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF,
# -DCMAKE_BUILD_TYPE=... or -DCMAKE_INSTALL_PREFIX=... wins).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
# A test file's compiler takes up to 800 MB (more under the sanitizers): no more jobs than the
# free memory holds, so that a build on a small or busy machine is not ended by the OOM killer.
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
jobs=$(( available_kb / 1048576 ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
cmake --build "$top/$dir" --parallel "${DDEXPORT_BUILD_JOBS:-$jobs}"
