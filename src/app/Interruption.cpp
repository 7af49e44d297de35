// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Interruption.h"

#include "export/ExportButton.h"
#include "host/system/SignalPipe.h"
#include "host/system/Text.h"

#include <csignal>
#include <cstring>

namespace app {

namespace {

// The static is set by the first call alone, so a second Interruption in the same process uses the
// handlers already in place.
bool installed() {
    static const bool done = host::system::SignalPipe::install({SIGINT, SIGTERM, SIGHUP});
    return done;
}

// sigabbrev_np gives "INT" for SIGINT, and null for a number it does not know, which is then shown
// as digits.
std::string signalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
}

} // namespace

Interruption::Interruption(tool::ExportButton& exportButton, std::function<void()> then)
    : notifier_(installed() ? host::system::SignalPipe::readEnd() : -1, QSocketNotifier::Read) {
    // The lambda holds `exportButton` by reference, so the button must outlive this object. The
    // notifier is also the connection's context, so the connection ends with it.
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_,
                     [this, &exportButton, then = std::move(then)] {
                         host::system::SignalPipe::take();
                         // Asked before interrupt(), so that it tells the state the signal found.
                         takenWhileIdle_ = !exportButton.isExporting();
                         exportButton.interrupt();
                         if (then) {
                             then();
                         }
                     });
}

int Interruption::signal() const {
    return host::system::SignalPipe::first();
}

// The order of the tests matters: a signal taken while idle is settled first because `outcome` is
// then an earlier run's, and the record counts are used once a document is known to have been
// begun.
std::string Interruption::report(const tool::ExportOutcome& outcome) const {
    std::string text = "interrupted by " + signalName(signal());
    if (takenWhileIdle_) {
        return text;
    }
    if (!outcome.interrupted) {
        return text + (outcome.documentMade ? " once the document was made" : "");
    }
    if (!outcome.documentMade) {
        return text + " before anything was sent";
    }
    text += " after record " + std::to_string(outcome.recordsSent) + " of " +
            std::to_string(outcome.recordsCounted) + ": ";
    // The link still stands here, so the last refusal gives the cause; with the link lost, the
    // next case gives the link's error.
    if (!outcome.incompleteClosed && !outcome.linkLost()) {
        return text + "winword could not keep the incomplete document (" +
               host::system::shownText(outcome.lastRefusal) + ")";
    }
    if (!outcome.incompleteClosed) {
        return text + "winword could not be told that the document is incomplete (" +
               host::system::shownText(outcome.linkError) +
               "); if it still runs, it keeps what it received as an incomplete document in "
               "its fallback folder";
    }
    if (outcome.incompleteKeptAs.empty()) {
        return text + "the document held only the header line and was dropped";
    }
    return text + "winword keeps the incomplete document as " +
           host::system::shownText(outcome.incompleteKeptAs);
}

} // namespace app
