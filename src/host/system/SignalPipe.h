// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

namespace host::system {

// Turns signals into bytes on a pipe, so that an event loop can watch its read end and act on
// a signal between two handlers, not inside one. A second signal, once one has come, ends the
// process at once as the signal would. One for the whole process.
class SignalPipe {
public:
    // Catches the signals `caught` from now on; SIGPIPE is ignored too (a write to a closed pipe or
    // socket fails with EPIPE instead). False when the pipe cannot be made.
    static bool install(std::initializer_list<int> caught);
    // The end to watch: readable once a signal came.
    static int readEnd();
    // The signals that came since the last call, the first one of them (0: none); empties the
    // pipe.
    static int take();
    // The first signal that came since install(), 0 when none did.
    static int first();
};

} // namespace host::system
