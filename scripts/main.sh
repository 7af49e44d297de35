#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build -DDDEXPORT_TESTS=OFF -DDDEXPORT_BENCH=OFF
exec "$top/build/bin/ddexport" "$@"
