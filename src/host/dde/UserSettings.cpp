// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/UserSettings.h"

#include "host/system/RegularFile.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace host::dde {

// Finds out which word processor the user chose and how long its answers may take. The choice is
// one word in a file of the settings folder: configuredWordProcessor reads it and
// wordProcessorNamed interprets it. The process-wide choice is separate state that
// useWordProcessor sets; reading the setting does not change it. The time limits depend on the
// word processor passed in, not on that state.
std::string settingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value is passed over in favour of HOME.
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/ddexport";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/ddexport";
}

std::optional<WordProcessor> wordProcessorNamed(std::string_view name) {
    if (name == "winword") {
        return WordProcessor::Winword;
    }
    if (name == "writer") {
        return WordProcessor::Writer;
    }
    return std::nullopt;
}

const char* wordProcessorName(WordProcessor wordProcessor) {
    return wordProcessor == WordProcessor::Writer ? "writer" : "winword";
}

std::string wordProcessorSettingPath() {
    return settingsFolder() + "/word-processor";
}

std::optional<WordProcessor> configuredWordProcessor(std::string* problem) {
    const std::string path = wordProcessorSettingPath();
    std::string text;
    std::string unreadable;
    // A FIFO or a device in its place is refused, never waited on or read without end.
    if (!host::system::readRegularFile(path, text, unreadable)) {
        // A missing file means no choice was made, which is no problem; one that exists but cannot
        // be read is reported. `problem` is written without a check, so it must not be null.
        if (::access(path.c_str(), F_OK) != 0) {
            return WordProcessor::Winword;
        }
        *problem = path + ": " + unreadable;
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string word;
    in >> word;
    // Only the first word counts, and a file of nothing but blanks is the same as no setting.
    if (word.empty()) {
        return WordProcessor::Winword;
    }
    if (const auto chosen = wordProcessorNamed(word)) {
        return chosen;
    }
    *problem = path + " names no word processor (winword or writer): " + word;
    return std::nullopt;
}

namespace {
std::atomic<WordProcessor> inUse{WordProcessor::Winword};
} // namespace

void useWordProcessor(WordProcessor wordProcessor) {
    inUse = wordProcessor;
}

WordProcessor wordProcessorInUse() {
    return inUse;
}

std::chrono::milliseconds answerTimeFor(WordProcessor wordProcessor) {
    using namespace std::chrono_literals;
    return wordProcessor == WordProcessor::Writer ? 120s : 5s;
}

std::chrono::milliseconds saveAnswerTimeFor(WordProcessor wordProcessor,
                                            std::uint64_t documentBytes) {
    const std::uint64_t bytesPerSecond =
        wordProcessor == WordProcessor::Writer ? 16 * 1024 : 256 * 1024;
    // The division drops the remainder: 600 KiB adds 2 s to winword's 5 s, and 37 s to Writer's
    // 120 s.
    return answerTimeFor(wordProcessor) + std::chrono::seconds(documentBytes / bytesPerSecond);
}

} // namespace host::dde
