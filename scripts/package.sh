#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh [DIR]: makes the Debian package of the build in DIR (default build) with CPack
# and lists what it installs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/${1:-build}"
(cd "$dir" && cpack -G DEB >/dev/null)
for deb in "$dir"/ddexport_*.deb; do
    echo "$deb:"
    dpkg-deb -c "$deb"
done
