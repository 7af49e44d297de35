// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportButton.h"

#include "export/ExportLine.h"
#include "export/PipelineForm.h"
#include "export/RunEnd.h"
#include "export/TableProblems.h"
#include "export/WordCommands.h"
#include "host/desktop/Desktop.h"
#include "host/system/Failure.h"
#include "host/system/Text.h"
#include "indicators/Blinker.h"
#include "indicators/PercentGauge.h"

#include <vector>

namespace tool {

using namespace host::ui;

void ExportButton::pushButton(Event& event) {
    event.doDefault();
    // A hot key pushes this button without a focus move; the lists must belong to the name in
    // the field, and a refused name sends nothing.
    if (!formAs<PipelineForm>().takeInTableName(*this)) {
        return;
    }
    ExportController();
}

const ExportObjects& ExportButton::exportObjects() const {
    return formAs<PipelineForm>().exportObjects();
}

void ExportButton::progress(const std::string& text) {
    exportObjects().txtPleaseWait.setValue(text);
}

void ExportButton::ExportController() {
    // The run yields to the host twice a record; a push that arrives then (the hot key still
    // names this button) must not start a second run inside the first.
    if (exporting_) {
        return;
    }
    exporting_ = true;
    struct RunEnds {
        bool& exporting;
        ~RunEnds() { exporting = false; }
    } runEnds{exporting_};
    runExport();
}

void ExportButton::runExport() {
    outcome_ = {};
    interruptRequested_ = false;
    auto& lstSelected = exportObjects().lstSelected;
    if (lstSelected.count() == 0 ||
        (lstSelected.count() == 1 && host::data::isBlank(lstSelected.value()))) {
        msgStop("No Export Fields", "You must select at least one field to export.");
        return;
    }
    // Known before anything is sent: otherwise every record would go for a table that cannot
    // be made.
    if (lstSelected.count() > word::maxTableColumns) {
        const int over = lstSelected.count() - word::maxTableColumns;
        msgStop("Too Many Fields", "A WinWord table holds at most " +
                                       std::to_string(word::maxTableColumns) + " columns, and " +
                                       std::to_string(lstSelected.count()) +
                                       " fields are selected. Un-select " + std::to_string(over) +
                                       (over == 1 ? " field" : " fields") + " to export.");
        outcome_.tooManyFields = true;
        return;
    }

    setMouseShape(MouseWait);
    delayScreenUpdates(Yes);
    auto& gauge = exportObjects().boxPercentGauge;
    auto& blinker = exportObjects().boxBlinker;
    gauge.ShowGauge();
    blinker.Blink("start");

    // Why the link could not be made, when no box said it: only the progress text showed it.
    std::string linkFailure;
    host::data::TCursor tcC(host::system::sessionOf(*this));
    host::system::Dde ddeChannel(*this);
    if (tcC.open(exportObjects().fldExportTable.value())) {
        const int32_t liRecs = tcC.nRecords();
        if (lGetDDEChannel("Microsoft Word", "WINWORD", ddeChannel)) {
            progress("Attempting to create new WinWord document...");
            if (interruptRequested_) {
                outcome_.interrupted = true; // nothing was sent
            } else if (ddeChannel.execute(word::fileNewDefault())) {
                outcome_.documentMade = true;
                exportRecords(tcC, ddeChannel, liRecs);
            } else {
                outcome_.lastRefusal = ddeChannel.channel().lastAnswer();
                msgInfo("DDE Problem", "Unable to open new WinWord document.");
            }
        } else {
            outcome_.linkError = ddeChannel.lastError();
            linkFailure = exportObjects().txtPleaseWait.value();
        }
    }
    tcC.close();
    ddeChannel.close();

    blinker.Blink("stop");
    gauge.HideGauge();
    delayScreenUpdates(No);
    setMouseShape(MouseArrow);
    // The progress page goes without a word: a screen reader hears how the run ended.
    announce(endOfRun(outcome_, linkFailure));
}

void ExportButton::exportRecords(host::data::TCursor& tcC, host::system::Dde& ddeChannel,
                                 int32_t liRecs) {
    progress("Building header...");
    BuildFieldList();
    auto& form = formAs<PipelineForm>();
    const auto& listed = form.ayFieldList.values();
    fieldNumbers_ = host::data::fieldNumbersOf(listed, form.exportableFields(tcC));
    // The header holds the fields' own names, blank ones too.
    headerNames_.clear();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        headerNames_.push_back(fieldNumbers_[i] != 0 ? tcC.fieldName(fieldNumbers_[i]) : listed[i]);
    }
    const auto iFields = static_cast<int>(listed.size());
    outcome_.fields = iFields;
    outcome_.recordsCounted = liRecs;
    tooLongRecords_.clear();
    if (!interruptRequested_) {
        outcome_.headerRefused = !send(ddeChannel, word::insert(aBuildHeader()), 0);
    }

    progress("Sending data to WinWord");
    auto& pctGauge = exportObjects().boxPctGauge;
    // Once the link is lost nothing more can reach the document: the run stops at once.
    // An interruption stops the run after the record in hand.
    const auto goOn = [this] {
        return !outcome_.linkLost() && !interruptRequested_;
    };
    for (bool more = goOn() && tcC.first(); more && goOn(); more = tcC.next()) {
        ++outcome_.recordsSent;
        // A record line goes out without waiting for its answer; the answers are counted as
        // they come, and all of them are in before the table command.
        if (!ddeChannel.post(word::insert(aBuildRec(tcC)))) {
            if (ddeChannel.lastErrorKind() == host::dde::ChannelError::TooLong) {
                ++outcome_.recordsTooLong;
                tooLongRecords_.push_back(outcome_.recordsSent);
            } else {
                noteLinkLost(ddeChannel);
            }
        }
        if (tcC.recordLostValue()) {
            ++outcome_.recordsLostValue;
        }
        sleep();
        const double nPct = static_cast<double>(tcC.recno()) / liRecs * 100;
        pctGauge.ChangePercentGauge(nPct);
        sleep();
    }
    if (!outcome_.linkLost() && !ddeChannel.drain()) {
        noteLinkLost(ddeChannel);
    }
    outcome_.recordsDelivered = static_cast<int>(ddeChannel.posted().answered);
    outcome_.recordsRefused = static_cast<int>(ddeChannel.posted().refused);
    outcome_.firstRefusal = ddeChannel.posted().firstRefusal;
    outcome_.scanEndedEarly = tcC.endedEarly();
    outcome_.scanError = tcC.scanError();
    tcC.close();

    // Neither a run asked to stop nor a table that could not be read to its end makes a table
    // that looks whole: what went out is kept as an incomplete document.
    const bool readShort = outcome_.scanEndedEarly && !outcome_.linkLost();
    if (interruptRequested_ || readShort) {
        outcome_.interrupted = interruptRequested_;
        if (!outcome_.linkLost()) {
            // After every record line in flight is answered: what the document holds is what
            // was sent.
            outcome_.incompleteClosed =
                send(ddeChannel, word::fileCloseIncomplete(), outcome_.recordsSent);
            outcome_.incompleteKeptAs = ddeChannel.channel().lastAnswer();
        }
        ddeChannel.close();
        if (!interruptRequested_) {
            msgInfo("Error", tableProblems(outcome_));
        }
        progress("");
        return;
    }
    if (!outcome_.linkLost()) {
        progress("Creating table. This may take a minute...");
        outcome_.selectionMade =
            send(ddeChannel, word::startOfDocumentSelecting(), outcome_.recordsSent);
        outcome_.tableMade =
            send(ddeChannel, word::tableInsertTable(iFields, liRecs), outcome_.recordsSent);
    }
    if (finalStep_ && !outcome_.linkLost()) {
        finalStep_(ddeChannel);
    }
    // Closed first, so that the word processor saves the document while the box is open.
    ddeChannel.close();
    reportRefusals();
    if (const std::string problems = tableProblems(outcome_); !problems.empty()) {
        msgInfo("Error", problems);
    }
    progress("");
}

bool ExportButton::send(host::system::Dde& ddeChannel, const std::string& command,
                        int recordsThrough) {
    if (ddeChannel.execute(command)) {
        return true;
    }
    if (ddeChannel.lastErrorKind() == host::dde::ChannelError::Refused &&
        !ddeChannel.channel().lastAnswer().empty()) {
        outcome_.lastRefusal = ddeChannel.channel().lastAnswer();
    }
    if (ddeChannel.lastErrorKind() == host::dde::ChannelError::LinkLost && !outcome_.linkLost()) {
        outcome_.linkLostAfter = recordsThrough;
        outcome_.linkError = ddeChannel.lastError();
    }
    return false;
}

void ExportButton::noteLinkLost(host::system::Dde& ddeChannel) {
    if (ddeChannel.lastErrorKind() == host::dde::ChannelError::LinkLost && !outcome_.linkLost()) {
        // The records whose answers came are in the document; of the rest nothing is known.
        // The lines too long to send never went, so the answers skip their records.
        int record = static_cast<int>(ddeChannel.posted().answered);
        for (const int tooLong : tooLongRecords_) {
            if (tooLong <= record) {
                ++record;
            }
        }
        outcome_.linkLostAfter = record;
        outcome_.linkError = ddeChannel.lastError();
    }
}

// A refused command would otherwise leave the document short without a word.
void ExportButton::reportRefusals() {
    if (!outcome_.anyRefused()) {
        return;
    }
    std::vector<std::string> problems;
    if (outcome_.headerRefused && !(outcome_.linkLost() && outcome_.recordsSent == 0)) {
        problems.push_back("WinWord refused the header line.");
    }
    if (outcome_.recordsRefused > 0) {
        problems.push_back("WinWord refused " + std::to_string(outcome_.recordsRefused) +
                           " of the " + std::to_string(outcome_.recordsSent) +
                           " record lines; they are missing from the document.");
    }
    if (outcome_.recordsTooLong > 0) {
        problems.push_back(std::to_string(outcome_.recordsTooLong) + " of the " +
                           std::to_string(outcome_.recordsSent) +
                           " record lines were too long to send (over 64 MiB); they are "
                           "missing from the document.");
    }
    if (outcome_.linkLost()) {
        problems.push_back(
            (outcome_.linkLostAfter == 0
                 ? std::string("The link to WinWord was lost before the first record")
                 : "The link to WinWord was lost after record " +
                       std::to_string(outcome_.linkLostAfter)) +
            "; the document is incomplete.");
    } else {
        if (!outcome_.selectionMade) {
            problems.push_back("WinWord could not select the inserted text.");
        }
        if (!outcome_.tableMade) {
            problems.push_back("WinWord could not make the table; the text stays in the document.");
        }
    }
    std::string text = problems.front();
    for (std::size_t i = 1; i < problems.size(); ++i) {
        text += "\n" + problems[i];
    }
    msgInfo("DDE Problem", text);
}

void ExportButton::BuildFieldList() {
    progress("Building list of fields to export...");
    auto& lstSelected = exportObjects().lstSelected;
    auto& ayFieldList = formAs<PipelineForm>().ayFieldList;
    const int32_t remembered = lstSelected.selection();
    const int32_t n = lstSelected.count();
    ayFieldList.setSize(n);
    for (int32_t i = 1; i <= n; ++i) {
        lstSelected.setSelection(i);
        ayFieldList[i] = lstSelected.value();
    }
    lstSelected.setSelection(remembered);
    progress("");
}

std::string ExportButton::aBuildHeader() const {
    return exportLine(headerNames_);
}

const std::string& ExportButton::aBuildRec(const host::data::TCursor& tcC) {
    makeExportLine(recordLine_, fieldNumbers_.size(), [&](std::size_t i, std::string& line) {
        tcC.appendValue(fieldNumbers_[i], line);
    });
    return recordLine_;
}

bool ExportButton::lGetDDEChannel(const std::string& aAppTitle, const std::string& aServer,
                                  host::system::Dde& ddeChannel) {
    progress("Checking for " + aAppTitle + "...");
    sleep();
    bool lDDEopen = true;
    bool lIsAppRunning = false;
    const std::vector<std::string> ayWindows = host::system::enumWindowNames(*this);
    for (const std::string& title : ayWindows) {
        if (host::system::match(title, ".." + aAppTitle + "..")) {
            lIsAppRunning = true;
            break;
        }
    }
    if (!lIsAppRunning) {
        progress("Attempting to run " + aAppTitle + "...");
        sleep();
        try {
            lDDEopen = host::system::startProgram(*this, aServer);
        } catch (const host::system::Failure&) {
            lDDEopen = false;
            msgInfo("Error",
                    "Cannot find DDE server, " + aServer + ".\n" +
                        "You'll need to run it first, or put it on your DOS path and reboot.");
        }
        if (lDDEopen) {
            Application appPW(*this);
            appPW.bringToTop();
        }
        sleep();
    }
    if (lDDEopen) {
        progress("Attempting to open channel to " + aAppTitle + "...");
        sleep();
        lDDEopen = ddeChannel.open(aServer);
    }
    progress(lDDEopen ? "DDE link established!" : "DDE Link could not be established.");
    sleep(100);
    return lDDEopen;
}

} // namespace tool
