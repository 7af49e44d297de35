#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# spdx-header.sh [--check]: lists the project's source files that lack the licence lines in
# their first lines, or (without --check) puts the lines there.
set -euo pipefail
cd "$(dirname "$0")/.."
holder="SPDX-FileCopyrightText: 2026 the ddexport developers"
licence="SPDX-License-Identifier: GPL-3.0-or-later"
check=${1:-}
missing=0
while IFS= read -r file; do
    [ -f "$file" ] || continue
    head -n 4 "$file" | grep -q "SPDX-License-Identifier:" && continue
    if [ "$check" = --check ]; then
        echo "no licence line: $file" >&2
        missing=1
        continue
    fi
    case "$file" in
        *.cpp | *.h) comment="//" ;;
        *.1.in) comment='.\"' ;;
        *) comment="#" ;;
    esac
    tmp=$(mktemp)
    if head -n 1 "$file" | grep -q '^#!'; then
        { head -n 1 "$file"; printf '%s %s\n%s %s\n' "$comment" "$holder" "$comment" "$licence"
          tail -n +2 "$file"; } >"$tmp"
    else
        { printf '%s %s\n%s %s\n' "$comment" "$holder" "$comment" "$licence"; cat "$file"; } >"$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
    '*.1.in' .ci/run)
exit "$missing"
