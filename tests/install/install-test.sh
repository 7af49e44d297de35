#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# install-test.sh BUILD_DIR PRIVATE_LIBDIR APP_ID: installs the build into a temporary prefix,
# checks the layout, and exports the installed sample table CUSTOMER with the installed
# ddexport, which must start the installed winword, as a script on a machine without a display
# would.
set -euo pipefail
build=$1
private_libdir=$2
app_id=$3
work=$(mktemp -d)
winword_pid=
# Whether a process has ended: winword is not our child, and once it ends it stays a zombie
# until its new parent reaps it, which an init may do only seconds later.
ended() {
    ! kill -0 "$1" 2>/dev/null || [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" = Z ]
}
cleanup() {
    if [ -n "$winword_pid" ] && kill -TERM "$winword_pid" 2>/dev/null; then
        for _ in $(seq 100); do ended "$winword_pid" && break; sleep 0.1; done
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/ddexport bin/winword "$private_libdir/libcursors.so" \
            share/applications/ddexport.desktop share/applications/winword.desktop \
            "share/metainfo/$app_id.metainfo.xml" \
            share/icons/hicolor/scalable/apps/ddexport.svg \
            share/icons/hicolor/scalable/apps/winword.svg \
            share/man/man1/ddexport.1.gz share/man/man1/winword.1.gz \
            share/doc/ddexport/README.md share/doc/ddexport/winword.md \
            share/doc/ddexport/copyright share/doc/ddexport/changelog.Debian.gz \
            share/ddexport/samples/CUSTOMER.DB; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done

mkdir -m 700 "$work/runtime" "$work/documents"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
          XDG_RUNTIME_DIR="$work/runtime" WINWORD_SAVE_DIR="$work/documents" \
          "$prefix/bin/ddexport" export CUSTOMER --work "$prefix/share/ddexport/samples" \
          --out "$work/customer.docx") || fail "the installed ddexport export failed"
[ "$out" = "$work/customer.docx" ] || fail "it printed '$out', not the saved file's path"
[ -s "$work/customer.docx" ] || fail "no document was saved"

# The winword that served the export is the installed one, and it is still ours to end.
for proc in /proc/[0-9]*; do
    if [ "$(readlink "$proc/exe" 2>/dev/null)" = "$prefix/bin/winword" ]; then
        winword_pid=${proc#/proc/}
    fi
done
[ -n "$winword_pid" ] || fail "the installed winword did not run"
echo "installed ddexport exported CUSTOMER through the installed winword (pid $winword_pid)"
