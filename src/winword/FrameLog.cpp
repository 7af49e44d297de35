// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/FrameLog.h"

#include "winword/XmlText.h"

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

std::string visible(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            const std::size_t length = validUtf8Length(bytes, i);
            if (length > 0) {
                out.append(bytes.substr(i, length));
                i += length;
                continue;
            }
        }
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\n':
            out.append("\\n");
            break;
        default:
            if (c < 0x20 || c == 0x7F || c >= 0x80) {
                out.append("\\x");
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    return out;
}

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
    std::string text =
        connectionTag(connection) + " " + type + " " + visible(payload) + " -> " + answer;
    if (!note.empty()) {
        text += " (" + visible(note) + ")";
    }
    line(text);
}

void FrameLog::event(unsigned long connection, std::string_view text) {
    if (isOpen()) {
        line(connectionTag(connection) + " " + visible(text));
    }
}

void FrameLog::event(std::string_view text) {
    if (isOpen()) {
        line(visible(text));
    }
}

void FrameLog::line(const std::string& text) {
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace winword
