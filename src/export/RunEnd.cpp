// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RunEnd.h"

namespace tool {

// Words the closing line of a run: endOfRun picks the case, and recordsResult puts the counts into
// a phrase without a full stop, which endOfRun adds.
std::string recordsResult(int recordsSent, int recordsCounted, bool complete) {
    if (complete) {
        return "Exported " + std::to_string(recordsSent) +
               (recordsSent == 1 ? " record" : " records");
    }
    return "Export incomplete: " + std::to_string(recordsSent) + " of " +
           std::to_string(recordsCounted) + (recordsCounted == 1 ? " record" : " records") +
           " sent";
}

std::string endOfRun(const ExportOutcome& outcome, const std::string& linkFailure) {
    if (!outcome.documentMade) {
        return linkFailure.empty() ? "Export stopped." : "Export stopped. " + linkFailure;
    }
    // Counts answered lines, not records read: with 1 of 3 lines too long to send, it says 2 of 3.
    return recordsResult(outcome.recordsDelivered, outcome.recordsCounted, outcome.complete()) +
           ".";
}

} // namespace tool
