#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, running and testing ddexport needs.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev
    pxlib-dev libshp-dev libzip-dev zlib1g-dev libdeflate-dev
    libpq-dev libsqlite3-dev postgresql-15 postgresql-client-15
    libgtest-dev libgmock-dev libbenchmark-dev
    pandoc libreoffice-writer libreoffice-dev python3-docx python3-uno libreoffice-base-drivers
    poppler-utils xvfb xauth clang-format file
    fonts-liberation2 fonts-dejavu-core
    dbus at-spi2-core python3-pyatspi xdotool openbox x11-utils
    clang libclang-rt-dev
    lintian appstream desktop-file-utils man-db
)
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
