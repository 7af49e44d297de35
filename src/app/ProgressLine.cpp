// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressLine.h"

#include "export/ExportButton.h"
#include "export/RunEnd.h"
#include "host/ui/Form.h"
#include "shell/ExportForm.h"

#include <cmath>
#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string wholeNumber(double value) {
    return std::to_string(static_cast<long long>(std::llround(value)));
}

int terminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

} // namespace

ProgressLine::ProgressLine(std::FILE* out, bool inPlace, int width)
    : out_(out), inPlace_(inPlace), width_(width) {}

std::string ProgressLine::describe(const ProgressState& state, double recordsPerSecond) {
    std::string line = state.text.empty() ? std::string("Exporting") : state.text;
    if (!state.percent.empty()) {
        line += "  " + state.percent;
    }
    if (state.recordsSent > 0) {
        line += "  " + std::to_string(state.recordsSent) + " records";
        if (recordsPerSecond > 0) {
            line += "  " + wholeNumber(recordsPerSecond) + " records/s";
        }
    }
    return line;
}

double ProgressLine::rate(const ProgressState& state, Clock::time_point now) {
    if (state.recordsSent == 0) {
        return 0;
    }
    if (!firstRecordAt_) {
        firstRecordAt_ = now;
        firstRecords_ = state.recordsSent;
        return 0;
    }
    const double seconds = std::chrono::duration<double>(now - *firstRecordAt_).count();
    return seconds > 0 ? (state.recordsSent - firstRecords_) / seconds : 0;
}

void ProgressLine::show(const ProgressState& state, Clock::time_point now) {
    const double perSecond = rate(state, now);
    if (inPlace_) {
        std::string line = describe(state, perSecond);
        // A line that wraps cannot be redrawn in place.
        if (width_ > 1 && line.size() >= static_cast<std::size_t>(width_)) {
            line = trimmed(line.substr(0, static_cast<std::size_t>(width_ - 1)));
        }
        std::fprintf(out_, "\r%s\x1b[K", line.c_str());
        drawn_ = true;
    } else if (state.text != lastText_ || state.percent != lastPercent_) {
        std::fprintf(out_, "%s\n", describe(state, perSecond).c_str());
    }
    lastText_ = state.text;
    lastPercent_ = state.percent;
    std::fflush(out_);
}

void ProgressLine::interrupt() {
    if (inPlace_ && drawn_) {
        std::fputs("\r\x1b[K", out_);
        std::fflush(out_);
        drawn_ = false;
    }
}

void ProgressLine::finish(const std::string& result) {
    interrupt();
    std::fprintf(out_, "%s\n", result.c_str());
    std::fflush(out_);
}

std::string exportResult(int recordsSent, int recordsCounted, bool complete,
                         std::chrono::milliseconds elapsed) {
    const double seconds = static_cast<double>(elapsed.count()) / 1000;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    std::string result = tool::recordsResult(recordsSent, recordsCounted, complete) + " in " + time;
    if (complete && seconds > 0 && recordsSent > 0) {
        result += " (" + wholeNumber(recordsSent / seconds) + " records/s)";
    }
    return result;
}

ExportProgress::ExportProgress(tool::ExportForm& form, bool inPlace)
    : form_(form), button_(form.formObjects().btnExport), start_(ProgressLine::Clock::now()),
      line_(stderr, inPlace, inPlace ? terminalWidth() : 0) {
    const host::ui::Object* text = &form.formObjects().txtPleaseWait;
    const host::ui::Object* gauge = &form.formObjects().txtPct;
    form.setChangeListener(
        [this, text, gauge](const host::ui::Object& object, host::ui::Change change) {
            if (change != host::ui::Change::Text || (&object != text && &object != gauge) ||
                !button_.isExporting()) {
                return;
            }
            line_.show({trimmed(text->value()), trimmed(gauge->value()),
                        button_.lastOutcome().recordsSent},
                       ProgressLine::Clock::now());
        });
}

ExportProgress::~ExportProgress() {
    form_.setChangeListener({});
}

void ExportProgress::interrupt() {
    line_.interrupt();
}

void ExportProgress::finish() {
    form_.setChangeListener({});
    const tool::ExportOutcome& outcome = button_.lastOutcome();
    line_.finish(exportResult(outcome.recordsDelivered, outcome.recordsCounted, outcome.complete(),
                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                  ProgressLine::Clock::now() - start_)));
}

bool ExportProgress::standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace app
