// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DocumentSave.h"

#include "export/WordCommands.h"
#include "host/dde/UserSettings.h"
#include "host/system/TestBound.h"
#include "host/system/Text.h"
#include "host/system/WinwordFolders.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace app {

namespace {

// Compares the folders after resolving symbolic links and "..", so two spellings of one folder
// match. canonical() fails for a folder that does not exist; with the error code it does not
// throw, and the answer is false.
bool sameFolder(const std::filesystem::path& a, const std::string& b) {
    std::error_code failure;
    const auto canonicalA = std::filesystem::canonical(a, failure);
    if (failure || b.empty()) {
        return false;
    }
    const auto canonicalB = std::filesystem::canonical(b, failure);
    return !failure && canonicalA == canonicalB;
}

} // namespace

// Returns an empty string when the place is accepted, else the reason, worded to follow the path
// in the message that run() builds.
std::string DocumentSave::unacceptablePlace(const std::string& answer) const {
    // The answer comes from a peer: only the file asked for, or a file of winword's own in one
    // of its folders, is opened.
    if (!path_.empty()) {
        // A path that was asked for must come back byte for byte; the folder checks below are only
        // for a name winword chose.
        return answer == path_ ? "" : "not the file asked for (" + path_ + ")";
    }
    const std::filesystem::path path(answer);
    // Printed as the one line of standard output, for a script to read.
    if (!path.is_absolute() || path.lexically_normal() != path || path.extension() != ".docx" ||
        host::system::holdsAControlCharacter(answer)) {
        return "which is no plain absolute path of a .docx file";
    }
    if (!sameFolder(path.parent_path(), host::system::winwordDefaultSaveFolder()) &&
        !sameFolder(path.parent_path(), host::system::winwordFallbackFolder())) {
        return "outside winword's save folder as ddexport knows it (" +
               host::system::winwordDefaultSaveFolder() + ") and its fallback folder; set " +
               host::system::kWinwordSaveFolderVariable +
               " to the folder winword saves in, or give --out";
    }
    // lstat does not follow a symbolic link, so a link is refused even when it leads to a regular
    // file, as is a name that does not exist.
    struct stat info {};
    if (::lstat(answer.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "which is no regular file";
    }
    return {};
}

namespace {

// Set by takeSaveAnswerLimitFromEnvironment; while it is empty, saveAnswerLimit works the time out
// from the document's size.
std::optional<std::int64_t> givenSaveAnswerLimit; // milliseconds

// "5 s", or "0.3 s" for a bound of no whole seconds.
std::string secondsText(std::chrono::milliseconds time) {
    if (time.count() % 1000 == 0) {
        return std::to_string(time.count() / 1000) + " s";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000);
    return text;
}

} // namespace

std::chrono::milliseconds saveAnswerLimit(std::uint64_t documentBytes) {
    if (givenSaveAnswerLimit) {
        return std::chrono::milliseconds(*givenSaveAnswerLimit);
    }
    return host::dde::saveAnswerTimeFor(host::dde::wordProcessorInUse(), documentBytes);
}

bool takeSaveAnswerLimitFromEnvironment(std::string* problem) {
    return host::system::testBoundFromEnvironment(kSaveAnswerLimitVariable, "milliseconds",
                                                  givenSaveAnswerLimit, problem);
}

// The table's file name without folder, alias or last extension: ":WORK:ORDERS.DB" gives "ORDERS".
// With no separator, npos + 1 wraps to 0 and the whole name is kept. A dot in first place is not
// taken as an extension.
std::string documentTitle(const std::string& table) {
    std::string name = table.substr(table.find_last_of("/:") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // count as below 0x20 and be erased.
    std::erase_if(
        name, [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return name;
}

void DocumentSave::run(host::system::Dde& dde) {
    attempted_ = true;
    // The result is not looked at: a title that winword refuses does not keep the document from
    // being saved.
    if (!title_.empty()) {
        dde.execute(tool::word::fileSummaryInfo(title_));
    }
    host::dde::Channel& channel = dde.channel();
    // Kept so that the longer or shorter limit holds for the save alone; it is put back right
    // after it.
    const auto usual = channel.answerTimeout();
    const auto limit = saveAnswerLimit(dde.bytesExecuted());
    channel.setAnswerTimeout(limit);
    documentBytes_ = dde.bytesExecuted();
    const auto asked = std::chrono::steady_clock::now();
    saved_ = dde.execute(path_.empty() ? tool::word::fileSave() : tool::word::fileSaveAs(path_));
    // Silence and a broken link can both leave no answer and a closed channel; the time passed is
    // what tells them apart in the messages below.
    const bool outlasted = std::chrono::steady_clock::now() - asked >= limit;
    channel.setAnswerTimeout(usual);
    if (saved_) {
        // An accepted save without an answer counts as saved under the path asked for. If none was
        // asked for, the answer stays empty and unacceptablePlace refuses it as no absolute path.
        const std::string answer = channel.lastAnswer().empty() ? path_ : channel.lastAnswer();
        if (const std::string why = unacceptablePlace(answer); !why.empty()) {
            // Taken back, so that savedPath_ is only set for a place that was accepted.
            saved_ = false;
            problem_ = "winword says it saved the document as " + host::system::shownText(answer) +
                       ", " + why + "; it is not read back";
        } else {
            savedPath_ = answer;
        }
    } else if (!channel.lastAnswer().empty()) {
        problem_ =
            "winword did not save the document: " + host::system::shownText(channel.lastAnswer());
    } else if (channel.isOpen()) {
        problem_ = "winword refused to save the document";
    } else if (outlasted) {
        problem_ = "winword gave no answer to the save of the document within " +
                   secondsText(limit) + " (" + channel.lastError() +
                   "); it may still be saved, or be found in winword's fallback folder";
    } else {
        problem_ = "the link to winword broke before it answered the save (" + channel.lastError() +
                   "): winword most likely ended, and the document was " + "not saved";
    }
}

} // namespace app
