// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/FrameLog.h"

#include "host/system/Text.h"

#include <cerrno>
#include <cstring>

namespace winword {

namespace {

// "#N", started as a string of its own: GCC 12 at -O3 warns falsely (-Wrestrict, GCC bug
// 105329) when a literal is put in front of a temporary string.
std::string connectionTag(unsigned long connection) {
    std::string tag = "#";
    tag += std::to_string(connection);
    return tag;
}

} // namespace

FrameLog::~FrameLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool FrameLog::open(const std::string& path, std::string* error) {
    file_ = std::fopen(path.c_str(), "a");
    if (file_ == nullptr) {
        *error = "cannot open the log " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void FrameLog::frame(unsigned long connection, char type, std::string_view payload, char answer,
                     std::string_view note) {
    if (!isOpen()) {
        return;
    }
    std::string text = connectionTag(connection) + " " + type + " " +
                       host::system::visibleBytes(payload) + " -> " + answer;
    if (!note.empty()) {
        text += " (" + host::system::visibleBytes(note) + ")";
    }
    line(text);
}

void FrameLog::event(unsigned long connection, std::string_view text) {
    if (isOpen()) {
        line(connectionTag(connection) + " " + host::system::visibleBytes(text));
    }
}

void FrameLog::event(std::string_view text) {
    if (isOpen()) {
        line(host::system::visibleBytes(text));
    }
}

void FrameLog::line(const std::string& text) {
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace winword
