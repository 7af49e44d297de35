// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WinwordApp.h"

int main(int argc, char** argv) {
    return winword::runWinword(argc, argv);
}
