#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh [DIR]: makes the Debian package of the build in DIR (default build) with CPack:
# ddexport_VERSION_ARCH.deb with stripped programs and ddexport-dbgsym_VERSION_ARCH.ddeb with
# their debug symbols; lists what the package installs, gives its size, and checks both with
# lintian, which fails on an error or a warning. The build must be configured for the prefix
# /usr, as scripts/build.sh does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/${1:-build}"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$dir/CMakeCache.txt")
if [ "$prefix" != /usr ]; then
    echo "$0: $dir is configured for the prefix $prefix; a package installs under /usr" >&2
    exit 2
fi
rm -f "$dir"/ddexport_*.deb "$dir"/ddexport-dbgsym_*.ddeb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/ddexport_*.deb)
dbgsym=$(ls "$dir"/ddexport-dbgsym_*.ddeb)

# CPack (3.25) lists the debug package's files in its md5sums by their paths in CPack's staging
# folder, marks them executable and gives the package no documentation folder: list them as
# installed, make them plain files, and make its folder a link to the main package's (which it
# depends on), as Debian's own debug packages do.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -R "$dbgsym" "$root"
find "$root/usr/lib/debug" -type f -exec chmod 0644 {} +
if grep -q '  /' "$root/DEBIAN/md5sums"; then
    (cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
fi
if [ ! -e "$root/usr/share/doc/ddexport-dbgsym" ]; then
    mkdir -p "$root/usr/share/doc"
    ln -s ddexport "$root/usr/share/doc/ddexport-dbgsym"
fi
dpkg-deb --root-owner-group -Zgzip -b "$root" "$dbgsym" >/dev/null
echo "$deb:"
dpkg-deb -c "$deb"
for package in "$deb" "$dbgsym"; do
    printf '%s: %s bytes, %s KiB installed\n' "$(basename "$package")" "$(stat -c %s "$package")" \
        "$(dpkg-deb -f "$package" Installed-Size)"
done
# The one warning left is for a package entering Debian: its first change-log entry should
# close the request to package it (an ITP bug), which only a Debian upload has.
lintian --fail-on error,warning --info --suppress-tags initial-upload-closes-no-bugs \
    "$deb" "$dbgsym"
echo "lintian: no error and no warning"
