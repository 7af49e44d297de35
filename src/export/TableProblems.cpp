// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/TableProblems.h"

#include "host/data/BoundedFile.h"
#include "host/system/Text.h"

namespace tool {

namespace {

// Builds one report from a run's outcome: first the records that could not be read and what became
// of the unfinished document, then the records that lost a value, each part starting its own line.
// sizeText words the memo limit for the last part, in MiB only when it divides evenly: 3145728
// gives "3 MiB", 1000 gives "1000 bytes".
std::string sizeText(uint64_t bytes) {
    constexpr uint64_t mib = uint64_t{1} << 20;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB"
                            : std::to_string(bytes) + " bytes";
}

} // namespace

std::string tableProblems(const ExportOutcome& outcome) {
    std::string text;
    // The cursor never reads past the count, so only fewer records can come; a run whose link
    // was lost stopped reading on purpose.
    if (!outcome.linkLost() &&
        (outcome.scanEndedEarly || outcome.recordsSent < outcome.recordsCounted)) {
        // With 10 records counted and 7 sent, this reads "3 of the 10 records".
        text =
            std::to_string(outcome.recordsCounted - outcome.recordsSent) + " of the " +
            std::to_string(outcome.recordsCounted) + " records could not be read" +
            (outcome.scanError.empty() ? "; the table changed or is damaged."
                                       : ": " + host::system::shownText(outcome.scanError) + ".");
        // exportRecords tries the incomplete close before it asks for this text, so its result is
        // already in the outcome.
        if (outcome.incompleteClosed) {
            text += outcome.incompleteKeptAs.empty()
                        ? "\nThe document held only the header line, so WinWord dropped it."
                        : "\nWinWord keeps the records read as an incomplete document: " +
                              host::system::shownText(outcome.incompleteKeptAs) + ".";
        } else if (!outcome.lastRefusal.empty()) {
            text += "\nWinWord could not keep the records read as an incomplete document: " +
                    host::system::shownText(outcome.lastRefusal) + ".";
        }
    }
    // Stands outside the test for a lost link: values lost in records already read are still
    // reported.
    if (outcome.recordsLostValue > 0) {
        if (!text.empty()) {
            text += "\n";
        }
        text += std::to_string(outcome.recordsLostValue) + " of the " +
                std::to_string(outcome.recordsSent) +
                " records lost a value that the table could not give whole (a memo or blob "
                "over " +
                sizeText(host::data::maxMemoSize()) +
                ", or one its file does not hold); those cells are empty.";
    }
    // Left empty, it tells exportRecords to show no box after the table command.
    return text;
}

} // namespace tool
