#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds, and runs every test: once in a normal build and once
# under the address and undefined-behaviour sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/check-format.sh"
jobs=$(nproc)
"$top/scripts/build.sh" build -DDDEXPORT_TESTS=ON -DDDEXPORT_BENCH=ON
(cd "$top/build" && ctest --output-on-failure --parallel "$jobs")
"$top/scripts/run-test-binaries.sh" build
# The Debian package: what it installs, its size, and lintian on it (fails on an error or a warning).
"$top/scripts/package.sh" build
# A Release build (-O3) must build clean with warnings as errors too.
"$top/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DDDEXPORT_TESTS=ON \
    -DDDEXPORT_BENCH=ON
"$top/scripts/build.sh" build-asan -DDDEXPORT_SANITIZE=ON -DDDEXPORT_TESTS=ON -DDDEXPORT_BENCH=OFF
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --parallel "$jobs")
