#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh DIR [cmake options...]: configures and builds the tree into DIR, with warnings as
# errors (a later -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF or -DCMAKE_BUILD_TYPE=... wins).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
cmake --build "$top/$dir" --parallel "$(nproc)"
