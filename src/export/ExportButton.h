// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// btnExport: one push runs one whole export of the table named in fldExportTable, field by
// field in the order of lstSelected, into a new word-processor document that becomes a table.

#include "host/data/TCursor.h"
#include "host/desktop/Dde.h"
#include "host/ui/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace tool {

struct ExportObjects;

// What the last run achieved, for callers that report it (the headless export).
struct ExportOutcome {
    bool tooManyFields = false; // refused before anything was sent: over the column limit
    bool documentMade = false;  // the word processor accepted the new document
    bool headerRefused = false;
    int recordsSent = 0;
    int recordsRefused = 0;
    int recordsTooLong = 0; // lines over the frame limit, never sent
    // Record lines that went over and were answered: neither one too long to send nor one
    // still on its way when the link was lost.
    int recordsDelivered = 0;
    std::string firstRefusal;   // why the word processor refused the first record it refused
    bool selectionMade = false; // the inserted text was selected
    bool tableMade = false;
    int fields = 0;
    int32_t recordsCounted = 0;  // the table's record count when the run opened it
    int recordsLostValue = 0;    // records with a value the table could not give whole
    bool scanEndedEarly = false; // the cursor met a read error or a table cut short
    std::string scanError;       // why, when the table said (a lost database connection)
    // The link failed after this record, by its place in the table (-1: it held to the end).
    int linkLostAfter = -1;
    // Why the link could not be made, or was lost; empty when it held.
    std::string linkError;
    // The word processor's reason for the last command it refused, when it gave one.
    std::string lastRefusal;
    // The run was asked to stop (interrupt()) and stopped after `recordsSent` records.
    bool interrupted = false;
    // The word processor took the document of a run interrupted or read short as incomplete:
    // kept as `incompleteKeptAs`, or dropped (empty) when it held only the header. False when
    // it could not be told.
    bool incompleteClosed = false;
    std::string incompleteKeptAs;
    bool linkLost() const { return linkLostAfter >= 0; }
    bool anyRefused() const {
        return headerRefused || recordsRefused > 0 || recordsTooLong > 0 || !selectionMade ||
               !tableMade || linkLost();
    }
    // Every record counted was read, each with every value whole.
    bool tableWhole() const {
        return !scanEndedEarly && recordsSent == recordsCounted && recordsLostValue == 0;
    }
    bool complete() const { return documentMade && !interrupted && !anyRefused() && tableWhole(); }
};

class ExportButton : public host::ui::Button {
public:
    void pushButton(host::ui::Event& event) override;

    void ExportController();
    void BuildFieldList();
    // The fields' own names, as the table spells them.
    std::string aBuildHeader() const;
    // Reads the fields of ayFieldList by their positions in the table, which the run finds
    // once from the names (two names equal but for case are two fields). The line stays in a
    // buffer of the button until the next call, which reuses its room.
    const std::string& aBuildRec(const host::data::TCursor& tcC);
    bool lGetDDEChannel(const std::string& aAppTitle, const std::string& aServer,
                        host::system::Dde& ddeChannel);

    // A step of the caller's own, run in the export's conversation after the table command
    // and before the channel closes: the headless export saves its own document there.
    void setFinalStep(std::function<void(host::system::Dde&)> step) {
        finalStep_ = std::move(step);
    }

    bool isExporting() const { return exporting_; }
    // Asks the run under way to stop after the record in hand (a signal to end the program):
    // what went out is kept by the word processor as an incomplete document, never as a whole
    // one, and no box is shown.
    void interrupt() { interruptRequested_ = exporting_; }
    const ExportOutcome& lastOutcome() const { return outcome_; }

private:
    const ExportObjects& exportObjects() const;
    void runExport();
    void exportRecords(host::data::TCursor& tcC, host::system::Dde& ddeChannel, int32_t liRecs);
    // Sends one command; false when it failed. A lost link is noted with the number of
    // records that had gone through before this command.
    bool send(host::system::Dde& ddeChannel, const std::string& command, int recordsThrough);
    // Notes a lost link while records are on their way: after the last record answered.
    void noteLinkLost(host::system::Dde& ddeChannel);
    void reportRefusals();
    void progress(const std::string& text);

    std::function<void(host::system::Dde&)> finalStep_;
    // Of ayFieldList's names in the run's table, and the names there.
    std::vector<int> fieldNumbers_;
    std::vector<std::string> headerNames_;
    std::string recordLine_;
    // The records of the run whose lines were too long to send, in table order.
    std::vector<int> tooLongRecords_;
    bool exporting_ = false;
    bool interruptRequested_ = false;
    ExportOutcome outcome_;
};

} // namespace tool
