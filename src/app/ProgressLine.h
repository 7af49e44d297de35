// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace tool {
class ExportButton;
class ExportForm;
} // namespace tool

namespace app {

// What the progress box shows at one moment, and how many records have gone.
struct ProgressState {
    std::string text;    // the box's text ("Sending data to WinWord")
    std::string percent; // the gauge's figure ("42%"), empty before it moves
    int recordsSent = 0;
};

// The export's progress on one line: the box's text and gauge, the records sent and their
// rate. On a terminal the line is redrawn in place, cut to the terminal's width; elsewhere
// (a log file) a line is written whenever the text or the gauge changes.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // `width`: the terminal's columns (0 when `inPlace` is false).
    ProgressLine(std::FILE* out, bool inPlace, int width);

    void show(const ProgressState& state, Clock::time_point now);
    // Takes the line away, so that other output starts at the left edge; the next show
    // draws it again.
    void interrupt();
    // Ends the line with `result`.
    void finish(const std::string& result);

    // "Sending data to WinWord  42%  4200 records  1234 records/s"
    static std::string describe(const ProgressState& state, double recordsPerSecond);

private:
    double rate(const ProgressState& state, Clock::time_point now);

    std::FILE* out_;
    bool inPlace_;
    int width_;
    bool drawn_ = false;
    std::string lastText_;
    std::string lastPercent_;
    // The rate counts from the first record seen.
    std::optional<Clock::time_point> firstRecordAt_;
    int firstRecords_ = 0;
};

// Shows the progress of one push of Export on standard error: the line follows the form's
// progress box, drawn again whenever its text or its gauge changes.
class ExportProgress {
public:
    // `inPlace`: standard error is a terminal.
    ExportProgress(tool::ExportForm& form, bool inPlace);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    void interrupt();
    // Ends the line with what the export achieved.
    void finish();

    // True when standard error is a terminal.
    static bool standardErrorIsTerminal();

private:
    tool::ExportForm& form_;
    const tool::ExportButton& button_;
    ProgressLine::Clock::time_point start_;
    ProgressLine line_;
};

// "Exported 4200 records in 3.4 s (1235 records/s)", or what fell short.
std::string exportResult(int recordsSent, int recordsCounted, bool complete,
                         std::chrono::milliseconds elapsed);

} // namespace app
