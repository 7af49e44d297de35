// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/FrameLog.h"

#include "host/system/Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    // A FIFO without a reader would hold the open: it is refused at once instead.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    const int flags = fd < 0 ? -1 : ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (file_ = ::fdopen(fd, "a")) == nullptr) {
        *error = "cannot open the log " + path + ": " +
                 (errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    path_ = path;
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
    const bool written = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
                         std::fflush(file_) == 0;
    if (!written) {
        const int cause = errno;
        std::clearerr(file_);
        if (!writeFailed_ && reportWriteFailure_) {
            reportWriteFailure_("cannot write the log " + path_ + ": " + std::strerror(cause) +
                                "; its lines are dropped while that lasts");
        }
        writeFailed_ = true;
    }
}

} // namespace winword
