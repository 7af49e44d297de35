// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winword {

// The whole program: comes up listening on the WINWORD socket before anything else, serves
// until it is closed or sent SIGTERM, SIGINT or SIGHUP, then saves what is unsaved.
int runWinword(int argc, char** argv);

} // namespace winword
