// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportCommand.h"

#include "app/DocumentSave.h"
#include "app/FieldArrangement.h"
#include "app/Interruption.h"
#include "app/OutFile.h"
#include "app/ProgressLine.h"
#include "app/SavedTable.h"
#include "app/ScriptPrograms.h"
#include "export/ExportButton.h"
#include "host/data/Session.h"
#include "host/data/TCursor.h"
#include "host/dde/UserSettings.h"
#include "host/desktop/Desktop.h"
#include "host/qt/Host.h"
#include "host/system/Text.h"
#include "host/ui/Runtime.h"
#include "shell/ExportForm.h"
#include "tables/ExportTableField.h"

#include <QFile>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

namespace app {

namespace {

using namespace host::ui;

// Message boxes of a run without a window: written out and answered at once.
class StderrMessageBoxes : public MessageBoxes {
public:
    void show(MessageKind, const std::string& title, const std::string& text) override {
        if (beforeWriting) {
            beforeWriting();
        }
        std::cerr << title << ": " << text << "\n";
        titles_.push_back(title);
    }
    bool showed(const std::string& title) const {
        return std::find(titles_.begin(), titles_.end(), title) != titles_.end();
    }

    // Takes a progress line away first.
    std::function<void()> beforeWriting;

private:
    std::vector<std::string> titles_;
};

// The run has no window on any screen: bringing the host to the front shows nothing, and the
// titles are the real ones.
class WindowlessHostWindows : public HostWindows {
public:
    explicit WindowlessHostWindows(HostWindows& real) : real_(real) {}
    void bringToTop() override {}
    std::vector<std::string> windowTitles() const override { return real_.windowTitles(); }

private:
    HostWindows& real_;
};

// Copies the file at `path` to standard output whole; gives why not.
std::string copyToStandardOutput(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return "cannot read " + path +
               " to write it to standard output: " + file.errorString().toStdString();
    }
    std::cout.flush();
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly)) {
        return "cannot write to standard output";
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            return "cannot read " + path + ": " + file.errorString().toStdString();
        }
        if (output.write(chunk) != chunk.size() || !output.flush()) {
            return "cannot write the document to standard output: " +
                   output.errorString().toStdString();
        }
    }
    return {};
}

} // namespace

int runExportCommand(const CommandLine& line, const host::data::Session& session) {
    OutFile out;
    if (!line.out.empty()) {
        out = checkOutFile(line.out, writableExtensions(host::dde::wordProcessorName(
                                         host::dde::wordProcessorInUse())));
        if (!out.problem.empty()) {
            std::cerr << "ddexport: " << out.problem << "\n";
            return 2;
        }
    }
    host::system::ProcessStarter processes(
        host::system::ProgramPlaces::ofThisProcess(session.aliases().workDir()));
    ScriptPrograms programs(processes, line.wordProcessor);
    host::system::Desktop desktop({.programs = &programs});
    StderrMessageBoxes boxes;
    host::qt::Host host(Services{.messageBoxes = &boxes, .desktop = &desktop, .session = &session});
    WindowlessHostWindows windows(host.hostWindows());
    host.runtime().setServices(Services{.hostWindows = &windows});
    tool::ExportForm form;
    // The main window stays hidden, so nothing is painted for no one to see.
    host.show(form);
    UserInput& user = host.runtime().input();

    const tool::FormObjects& objects = form.formObjects();
    Field& tableField = objects.fldExportTable;
    user.click(tableField);
    user.type(form, line.table);
    user.pressKey(form, "VK_TAB");

    // Leaving the field checked the name and filled the lists from the table.
    if (boxes.showed("Invalid Table")) {
        return 2;
    }
    const std::string table = tableField.value();
    if (host::data::isBlank(objects.txtNbrRecs.value())) {
        // The form shows no cause; a cursor of our own learns it. A database server's words
        // come from outside.
        host::data::TCursor cursor(session);
        const std::string cause =
            cursor.open(table) ? "" : ": " + host::system::shownText(cursor.openError());
        std::cerr << "ddexport: the table " << table << " cannot be opened" << cause << "\n";
        return 2;
    }
    if (line.fields) {
        const FieldArrangement arranged = arrangeFields(user, form, *line.fields, table);
        if (!arranged.problem.empty()) {
            std::cerr << "ddexport: " << arranged.problem << "\n";
            return arranged.status;
        }
    }

    tool::ExportButton& exportButton = objects.btnExport;
    Interruption interruption(exportButton);
    if (interruption.signal() != 0) {
        std::cerr << "ddexport: " << interruption.report(exportButton.lastOutcome()) << "\n";
        return interruption.exitStatus();
    }
    // The run saves its own document and waits for the outcome, with or without --out; for
    // standard output under its own name in winword's save folder, as without --out.
    DocumentSave save(out.standardOutput ? std::string() : out.path, documentTitle(table));
    exportButton.setFinalStep([&save](host::system::Dde& dde) { save.run(dde); });
    std::optional<ExportProgress> progress;
    if (line.progress || ExportProgress::standardErrorIsTerminal()) {
        progress.emplace(form, ExportProgress::standardErrorIsTerminal());
        boxes.beforeWriting = [&progress] {
            progress->interrupt();
        };
    }
    user.click(exportButton);
    if (progress) {
        progress->finish();
        boxes.beforeWriting = nullptr;
    }
    const tool::ExportOutcome& outcome = exportButton.lastOutcome();
    if (outcome.tooManyFields) {
        return 2; // its box said why; nothing was sent
    }
    if (outcome.interrupted) {
        std::cerr << "ddexport: " << interruption.report(outcome) << "\n";
        return interruption.exitStatus();
    }
    if (!outcome.documentMade && !outcome.linkError.empty()) {
        std::cerr << "ddexport: the link to WinWord could not be made: " << outcome.linkError
                  << "\n";
    }
    if (!outcome.lastRefusal.empty()) {
        std::cerr << "ddexport: the word processor refused a command: "
                  << host::system::shownText(outcome.lastRefusal) << "\n";
    }
    int status = 0;
    // Where the document went is worth knowing even when the export itself fell short.
    if (save.attempted()) {
        if (save.saved()) {
            (out.standardOutput ? std::cerr : std::cout) << save.savedPath() << "\n";
            // Our own output is checked too: header and one row per record counted, each
            // with a cell per field.
            const std::int64_t rows = std::int64_t{1} + outcome.recordsCounted;
            const std::string mismatch =
                checkSavedTable(save.savedPath(), rows, outcome.fields,
                                readBackLimits(rows, outcome.fields, save.documentBytes()));
            if (!mismatch.empty()) {
                std::cerr << "ddexport: " << mismatch << "\n";
                status = 1;
            } else if (out.standardOutput) {
                if (const std::string failure = copyToStandardOutput(save.savedPath());
                    !failure.empty()) {
                    std::cerr << "ddexport: " << failure << "\n";
                    status = 1;
                }
            }
        } else {
            std::cerr << "ddexport: " << save.problem() << "\n";
            status = 1;
        }
    }
    if (!outcome.complete()) {
        std::cerr << "ddexport: the export did not make a complete document\n";
        status = 1;
    }
    if (interruption.signal() != 0) {
        std::cerr << "ddexport: " << interruption.report(outcome) << "\n";
        return interruption.exitStatus();
    }
    return status;
}

} // namespace app
