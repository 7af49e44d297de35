// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DocumentSave.h"

#include "export/WordCommands.h"

namespace app {

std::chrono::milliseconds saveAnswerLimit(std::uint64_t documentBytes) {
    using namespace std::chrono_literals;
    constexpr std::uint64_t bytesPerSecond = 256 * 1024;
    return 5s + std::chrono::seconds(documentBytes / bytesPerSecond);
}

std::string documentTitle(const std::string& table) {
    std::string name = table.substr(table.find_last_of("/:") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    std::erase_if(
        name, [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return name;
}

void DocumentSave::run(host::system::Dde& dde) {
    attempted_ = true;
    if (!title_.empty()) {
        dde.execute(tool::word::fileSummaryInfo(title_));
    }
    host::dde::Channel& channel = dde.channel();
    const auto usual = channel.answerTimeout();
    const auto limit = saveAnswerLimit(dde.bytesExecuted());
    channel.setAnswerTimeout(limit);
    saved_ = dde.execute(path_.empty() ? tool::word::fileSave() : tool::word::fileSaveAs(path_));
    channel.setAnswerTimeout(usual);
    if (saved_) {
        savedPath_ = channel.lastAnswer().empty() ? path_ : channel.lastAnswer();
    } else if (!channel.lastAnswer().empty()) {
        problem_ = "winword did not save the document: " + channel.lastAnswer();
    } else if (channel.isOpen()) {
        problem_ = "winword refused to save the document";
    } else {
        problem_ = "winword gave no answer to the save of the document within " +
                   std::to_string(limit.count() / 1000) + " s (" + channel.lastError() +
                   "); it may still be saved, or be found in winword's fallback folder";
    }
}

} // namespace app
