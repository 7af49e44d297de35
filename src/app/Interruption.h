// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <string>

namespace tool {
class ExportButton;
struct ExportOutcome;
} // namespace tool

namespace app {

// The signals that ask ddexport to end (SIGINT, SIGTERM, SIGHUP), caught from the moment this
// is made: an export under way stops after the record in hand and leaves an incomplete
// document, never one that looks whole. SIGPIPE is ignored, so that a reader of standard error
// that went away ends nothing. A second signal ends the program at once.
class Interruption {
public:
    // `then` runs after the export was told (the window program quits there).
    explicit Interruption(tool::ExportButton& exportButton, std::function<void()> then = {});

    // The first signal that came, 0 when none did.
    int signal() const;
    // 128 plus the signal, as a shell gives for a program the signal ended.
    int exitStatus() const { return 128 + signal(); }
    // "interrupted by SIGINT after record 42 of 1000: ..." with where the document went; only
    // "interrupted by SIGINT" for a signal taken while no export ran (`outcome` is then an
    // earlier run's).
    std::string report(const tool::ExportOutcome& outcome) const;

private:
    QSocketNotifier notifier_;
    bool takenWhileIdle_ = false;
};

} // namespace app
