// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace winword {

// The --log file: one line for every frame received with its answer, and one for every
// connection event and save.
class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    // Who hears, once, that a line could not be written (a full disk): the lines after it are
    // tried and dropped as well when they fail, without another word.
    void setWriteFailureReport(std::function<void(const std::string&)> report) {
        reportWriteFailure_ = std::move(report);
    }

    void frame(unsigned long connection, char type, std::string_view payload, char answer,
               std::string_view note = {});
    void event(unsigned long connection, std::string_view text);
    void event(std::string_view text);

private:
    void line(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::function<void(const std::string&)> reportWriteFailure_;
    bool writeFailed_ = false;
};

} // namespace winword
