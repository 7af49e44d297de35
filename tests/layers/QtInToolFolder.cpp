// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with the include paths of the export form's library, which must not reach Qt: the
// build of this file is expected to fail on the include below.
#include <QString>

int main() {
    return QString().size();
}
