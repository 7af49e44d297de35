#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds, and runs the main job: the sample table CUSTOMER exported
# into a .docx, whose path is printed; with a display, the export form then opens on the
# sample tables.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build -DDDEXPORT_TESTS=OFF -DDDEXPORT_BENCH=OFF
samples="$top/build/samples"
mkdir -p "$top/build/documents"
out="$top/build/documents/CUSTOMER-$(date +%Y%m%d-%H%M%S).docx"
# A winword that the export starts saves its own copies here, not in the user's documents.
export WINWORD_SAVE_DIR="$top/build/documents"
"$top/build/bin/ddexport" export CUSTOMER --work "$samples" --out "$out" >/dev/null
echo "CUSTOMER exported to $out"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$top/build/bin/ddexport" --work "$samples"
fi
