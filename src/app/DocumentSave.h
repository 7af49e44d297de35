// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/desktop/Dde.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

// How long winword may take to answer the save of a document that holds `documentBytes` of
// text, with the word processor in use (see host::dde::saveAnswerTimeFor).
std::chrono::milliseconds saveAnswerLimit(std::uint64_t documentBytes);

// For tests: how many milliseconds winword may take to answer the save, in place of the bound
// of saveAnswerLimit, so that a test of an unanswered save waits a fraction of a second.
inline constexpr const char* kSaveAnswerLimitVariable = "DDEXPORT_SAVE_ANSWER_MS";
// Reads kSaveAnswerLimitVariable, once at the program's start: false (and the reason) when it
// is set to anything but a whole number of milliseconds, at least 1.
bool takeSaveAnswerLimitFromEnvironment(std::string* problem);

// The title that a document of `table` carries: the table's own name, without folder, alias or
// extension, and without what a WordBasic text cannot hold (double quotes, control characters).
std::string documentTitle(const std::string& table);

// Saves the export's own document as `path` (or, when it is empty, under its own name in
// winword's save folder), from inside the export's own conversation, and keeps what came of
// it: the file written, or why not and where the document went instead. The document gets
// `title` first; a word processor that cannot take it still saves.
class DocumentSave {
public:
    DocumentSave(std::string path, std::string title)
        : path_(std::move(path)), title_(std::move(title)) {}

    void run(host::system::Dde& dde);

    bool attempted() const { return attempted_; }
    bool saved() const { return saved_; }
    const std::string& savedPath() const { return savedPath_; }
    const std::string& problem() const { return problem_; }
    // The bytes of the commands that made the document, for the bounds of its read-back.
    std::uint64_t documentBytes() const { return documentBytes_; }

private:
    // Why the file that winword names as saved is not one to read back, or "".
    std::string unacceptablePlace(const std::string& answer) const;

    std::string path_;
    std::string title_;
    bool attempted_ = false;
    bool saved_ = false;
    std::string savedPath_;
    std::string problem_;
    std::uint64_t documentBytes_ = 0;
};

} // namespace app
