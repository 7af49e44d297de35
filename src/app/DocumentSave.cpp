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

void DocumentSave::run(host::system::Dde& dde) {
    attempted_ = true;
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
